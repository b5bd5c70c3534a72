#include "dialogs/enter_adnotation.h"

#include "dialogs/enter_adnotation_design.h"
#include "dialogs/enter_adnotation_text.h"
#include "platform/surface/drawing_surface.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolButton>

namespace orvo {

namespace {

QWidget* makeControl(const ControlRow& row, QWidget* parent)
{
    if (row.tag == kAnnotationTextBox) {
        auto* memo = new QPlainTextEdit(parent);
        memo->setFrameShape(QFrame::NoFrame);
        memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        return memo;
    }
    if (row.tag == kAnnotationFlatButton) {
        auto* button = new QToolButton(parent);
        button->setText(QString::fromUtf8(row.caption.data(), qsizetype(row.caption.size())));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus); // the text box keeps the focus, as with speed buttons
        return button;
    }
    return nullptr;
}

} // namespace

TfmEnterAdnotation::TfmEnterAdnotation(PickerWindowHost& mainWindow)
    : QWidget(mainWindow.MainWindow()), m_main(mainWindow)
{
    setObjectName(QStringLiteral("fmEnterAdnotation"));
    setWindowTitle(QStringLiteral("fmEnterAdnotation"));
    resize(kEnterAdnotationWidth, kEnterAdnotationHeight);
    BuildOptions options;
    options.scale = false;
    options.skin = false;
    options.custom = makeControl;
    const FormControls controls = BuildForm(this, EnterAdnotationDesign(), options);
    memAdnotation = controls.get<QPlainTextEdit>("memAdnotation");
    btnOk = controls.get<QAbstractButton>("btnOk");
    btnCancel = controls.get<QAbstractButton>("btnCancel");
    btnDelete = controls.get<QAbstractButton>("btnDelete");
    connect(btnOk, &QAbstractButton::clicked, this, &TfmEnterAdnotation::btnOkClick);
    connect(btnCancel, &QAbstractButton::clicked, this, &TfmEnterAdnotation::btnCancelClick);
    connect(btnDelete, &QAbstractButton::clicked, this, &TfmEnterAdnotation::btnDeleteClick);
    hide();
}

void TfmEnterAdnotation::Execute(int hObj)
{
    DrawingSurface* surface = m_main.WorkArea();
    if (!surface->hasObject(hObj))
        return;
    m_fObj = hObj;
    const VectorObject& object = surface->object(hObj);
    memAdnotation->setPlainText(AnnotationLines(object.text).join(QLatin1Char('\n')));
    // The marker's box is in surface-picture pixels; the window sits on the main window, where
    // the surface's picture may be centred.
    const QPoint marker = surface->mapTo(parentWidget(), surface->surfaceToWidget(QPoint(object.left, object.top)));
    move(AnnotationWindowPlace(marker, size()));
    show();
    raise();
}

void TfmEnterAdnotation::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    memAdnotation->setFocus();
}

// The keys typed into the note are the note's: their releases must not reach the main window,
// where arrows move layers and A and R change the view.
void TfmEnterAdnotation::keyReleaseEvent(QKeyEvent* event) { event->accept(); }

void TfmEnterAdnotation::btnOkClick()
{
    DrawingSurface* surface = m_main.WorkArea();
    if (surface->hasObject(m_fObj)) {
        m_main.RecordEdit(tr("Edit a marker"), [&] {
            surface->object(m_fObj).text = AnnotationText(LinesOfPlainText(memAdnotation->toPlainText()));
            surface->updateSurface();
            m_main.SetWorkAreaModified();
        });
    }
    hide();
}

void TfmEnterAdnotation::btnDeleteClick()
{
    DrawingSurface* surface = m_main.WorkArea();
    if (surface->hasObject(m_fObj)) {
        m_main.RecordEdit(tr("Delete a marker"), [&] {
            surface->removeObject(m_fObj);
            m_main.SetWorkAreaModified();
        });
    }
    hide();
}

void TfmEnterAdnotation::btnCancelClick() { hide(); }

void TfmEnterAdnotation::paintEvent(QPaintEvent*)
{
    m_main.PaintSeeThrough(this);
    // A white rounded box with a red border; its corners let the picture beneath show.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 0, 0), 3));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 10, 10);
}

} // namespace orvo
