// TfmToolBar: undo and redo. The history (edit_history.h) keeps, for each edit, the work state
// before and after it, which the workplace captures and puts back (workplace/history.cpp); this
// file makes the history, binds the keys and the mouse drags, and lends the workplace the panel's
// controls that a step puts back.
#include "toolbar/tool_bar.h"

#include "model/orvo_custom_view.h"
#include "model/orvo_views.h"
#include "platform/desktop/event_guard.h"
#include "platform/surface/drawing_surface.h"
#include "platform/widgets/skin_button.h"
#include "workplace/edit_history.h"

#include <QKeySequence>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcut>


namespace orvo {

namespace {

// The left button pressed on the surface starts a drag; the surface's release signal ends it,
// after the surface has made its last change of the drag.
class SurfacePressWatch : public QObject {
public:
    SurfacePressWatch(QObject* parent, std::function<void()> pressed) : QObject(parent), m_pressed(std::move(pressed)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_pressed();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_pressed;
};

QString gestureLabel(LayerEvent event)
{
    switch (event) {
    case LayerEvent::ielMoving:
    case LayerEvent::ielMoved: return QObject::tr("Move");
    case LayerEvent::ielResizing:
    case LayerEvent::ielResized: return QObject::tr("Resize");
    case LayerEvent::ielRotating:
    case LayerEvent::ielRotated: return QObject::tr("Turn");
    case LayerEvent::ielSelected: break;
    }
    return QObject::tr("Edit on the surface");
}

} // namespace

void TfmToolBar::RecordEdit(const QString& label, const std::function<void()>& edit) { m_work.History().record(label, edit); }

bool TfmToolBar::HistoryAvailable() const { return !m_main.TransparentWnd() && !IsWizardPageVisible(); }

void TfmToolBar::Undo()
{
    if (HistoryAvailable())
        m_work.History().undo();
}

void TfmToolBar::Redo()
{
    if (HistoryAvailable())
        m_work.History().redo();
}

bool TfmToolBar::installHistory()
{
    DrawingSurface* surface = workArea();
    if (surface) {
        surface->installEventFilter(new SurfacePressWatch(this, [this, surface] {
            // The clicks of a measuring line are the surface's own: their releases never come.
            if (surface->isMeasuring())
                return;
            m_gestureEvent = LayerEvent::ielSelected;
            m_work.History().beginGesture();
        }));
        connect(surface, &DrawingSurface::layerNotify, this, [this](int, LayerEvent event) {
            if (m_work.History().inGesture() && event != LayerEvent::ielSelected)
                m_gestureEvent = event;
        });
        connect(surface, &DrawingSurface::mouseReleased, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint) {
            if (button == Qt::LeftButton)
                m_work.History().endGesture(gestureLabel(m_gestureEvent));
        });
    }
    // Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo, on the tool bar and on the main window. A text
    // box with the focus (the note of a marker) keeps these keys for its own text.
    const auto bind = [this](QWidget* window) {
        const struct {
            QKeyCombination keys;
            void (TfmToolBar::*action)();
        } keys[] = {
            {QKeyCombination(Qt::ControlModifier, Qt::Key_Z), &TfmToolBar::Undo},
            {QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z), &TfmToolBar::Redo},
            {QKeyCombination(Qt::ControlModifier, Qt::Key_Y), &TfmToolBar::Redo},
        };
        for (const auto& key : keys) {
            auto* shortcut = new QShortcut(QKeySequence(key.keys), window);
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, [this, action = key.action] { runGuarded(this, [&] { (this->*action)(); }); });
        }
    };
    bind(this);
    if (QWidget* mainWindow = m_main.MainWindow())
        bind(mainWindow);
    return true;
}

// ---- what an undo step puts back on the panel ----------------------------------------------------

void TfmToolBar::SaveControls(ScreenWork& screen) const
{
    screen.groupEnabled = btnGroup->isEnabled();
    screen.unGroupEnabled = btnUnGroup->isEnabled();
    screen.nextEnabled = btnNext->isEnabled();
    screen.colorPictures = {btnColor->picture(SkinButton::PicNormal), btnColor->picture(SkinButton::PicMouseOver),
                            btnColor->picture(SkinButton::PicDown)};
}

void TfmToolBar::RestoreControls(const ScreenWork& screen)
{
    btnGroup->setEnabled(screen.groupEnabled);
    btnUnGroup->setEnabled(screen.unGroupEnabled);
    btnNext->setEnabled(screen.nextEnabled);
    btnColor->setPicture(SkinButton::PicNormal, screen.colorPictures[0]);
    btnColor->setPicture(SkinButton::PicMouseOver, screen.colorPictures[1]);
    btnColor->setPicture(SkinButton::PicDown, screen.colorPictures[2]);
}

} // namespace orvo
