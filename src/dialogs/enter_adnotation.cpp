#include "dialogs/enter_adnotation.h"

#include "dialogs/enter_adnotation_design.h"
#include "dialogs/enter_adnotation_text.h"
#include "platform/surface/drawing_surface.h"

#include <QApplication>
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
    memAdnotation->installEventFilter(this);
    // Presses anywhere in the program are watched, so a click elsewhere keeps the note before
    // that click does anything of its own.
    qApp->installEventFilter(this);
    hide();
}

void TfmEnterAdnotation::Execute(int hObj)
{
    DrawingSurface* surface = m_main.WorkArea();
    if (!surface->hasObject(hObj))
        return;
    if (isVisible() && hObj != m_fObj)
        keepTypedText();
    m_fObj = hObj;
    const VectorObject& object = surface->object(hObj);
    memAdnotation->setPlainText(AnnotationLines(object.text).join(QLatin1Char('\n')));
    // Typing goes on after the text already there.
    memAdnotation->moveCursor(QTextCursor::End);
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

bool TfmEnterAdnotation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == memAdnotation && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        btnCancelClick();
        return true;
    }
    // A press passes the filter once for each widget it is offered to; keeping the text is the
    // same however often it runs.
    if (event->type() == QEvent::MouseButtonPress && isVisible()) {
        auto* pressed = qobject_cast<QWidget*>(watched);
        if (pressed && pressed != this && !isAncestorOf(pressed))
            keepTypedText();
    }
    return QWidget::eventFilter(watched, event);
}

void TfmEnterAdnotation::keepTypedText()
{
    DrawingSurface* surface = m_main.WorkArea();
    if (!surface->hasObject(m_fObj))
        return;
    // Compared as the window shows the marker's text, so an untouched note changes nothing.
    const QStringList typed = LinesOfPlainText(memAdnotation->toPlainText());
    if (typed != AnnotationLines(surface->object(m_fObj).text))
        storeTypedText();
}

void TfmEnterAdnotation::storeTypedText()
{
    DrawingSurface* surface = m_main.WorkArea();
    if (!surface->hasObject(m_fObj))
        return;
    m_main.RecordEdit(tr("Edit a marker"), [&] {
        surface->object(m_fObj).text = AnnotationText(LinesOfPlainText(memAdnotation->toPlainText()));
        surface->updateSurface();
    });
}

void TfmEnterAdnotation::btnOkClick()
{
    storeTypedText();
    hide();
}

void TfmEnterAdnotation::btnDeleteClick()
{
    DrawingSurface* surface = m_main.WorkArea();
    if (surface->hasObject(m_fObj)) {
        m_main.RecordEdit(tr("Delete a marker"), [&] {
            surface->removeObject(m_fObj);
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
