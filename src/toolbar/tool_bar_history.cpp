// TfmToolBar: undo and redo. The history (edit_history.h) keeps, for each edit, the work state
// before and after it; this file captures that state from the surface, the view and the tool bar,
// puts a state back through the tool bar's own paths, and binds the keys and the mouse drags.
#include "toolbar/tool_bar.h"

#include "model/orvo_contour.h"
#include "model/orvo_custom_view.h"
#include "model/orvo_tooth.h"
#include "model/orvo_views.h"
#include "platform/desktop/event_guard.h"
#include "platform/surface/drawing_surface.h"
#include "platform/widgets/skin_button.h"
#include "workplace/edit_history.h"

#include <QKeySequence>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcut>

#include <algorithm>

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

EditHistory* TfmToolBar::MakeHistory()
{
    EditHistory::Hooks hooks;
    hooks.capture = [this] { return CaptureWork(); };
    hooks.restore = [this](const WorkState& state) { RestoreWork(state); };
    // Locked, the keys and the mouse belong to the program beneath; what changes then (the
    // transparency slider blends the whole window) is not an edit of the plan.
    hooks.recording = [this] { return !m_main.TransparentWnd(); };
    hooks.setSaved = [this](bool saved) {
        if (m_work.Project())
            m_work.Project()->SetIsSaved(saved);
    };
    return new EditHistory(std::move(hooks), this);
}

void TfmToolBar::RecordEdit(const QString& label, const std::function<void()>& edit) { FHistory->record(label, edit); }

bool TfmToolBar::HistoryAvailable() const { return !m_main.TransparentWnd() && !IsWizardPageVisible(); }

void TfmToolBar::Undo()
{
    if (HistoryAvailable())
        FHistory->undo();
}

void TfmToolBar::Redo()
{
    if (HistoryAvailable())
        FHistory->redo();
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
            FHistory->beginGesture();
        }));
        connect(surface, &DrawingSurface::layerNotify, this, [this](int, LayerEvent event) {
            if (FHistory->inGesture() && event != LayerEvent::ielSelected)
                m_gestureEvent = event;
        });
        connect(surface, &DrawingSurface::mouseReleased, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint) {
            if (button == Qt::LeftButton)
                FHistory->endGesture(gestureLabel(m_gestureEvent));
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

// ---- the work state ---------------------------------------------------------------------------------

WorkState TfmToolBar::CaptureWork() const
{
    WorkState s;
    DrawingSurface* surface = workArea();
    s.view = m_work.CurrentView();
    s.overlay = m_work.OverlayMode();
    s.layers.reserve(std::size_t(surface->layerCount() - 1));
    for (int i = 1; i < surface->layerCount(); ++i)
        s.layers.push_back(surface->layer(i));
    s.calibrationLayer = m_work.CurrentLayer() != nullptr;
    s.grouping = surface->layersGrouping();
    s.objects = surface->saveObjects();
    if (const TOrvoCustomView* view = m_work.CurrentView()) {
        s.fixedAngle = view->FixedAngle();
        s.transparency = view->Transparency();
        s.imageLayerIndex = view->ImageLayerIndex();
        s.axesLayerIndex = view->AxesLayerIndex();
        s.imageLayer = view->ImageLayer();
        s.axesLayer = view->AxesLayer();
        s.objectStream = view->ObjectStream();
        for (int i = 0; i < view->ToothCount(); ++i) {
            const TOrvoTooth* tooth = view->Teeth(i);
            s.teeth.push_back({tooth->Active(), tooth->LayerIndex(), tooth->Layer(), tooth->InitialRect()});
        }
        for (TOrvoContourType type : kAllContourTypes) {
            const TOrvoContour* contour = view->Contours(type);
            s.contours.push_back({contour->Active(), contour->Color(), contour->LineSize()});
        }
    }
    s.cropRect = m_work.CropRect();
    s.cropped = m_work.Cropped();
    s.screen.currentTooth = m_work.CurrentTooth();
    s.contourColor = m_work.ContourColor();

    ScreenWork& screen = s.screen;
    screen.currentLayer = surface->currentLayer();
    screen.interaction = surface->mouseInteraction();
    screen.layerState = m_main.LayerState();
    screen.selectionLayer = surface->selectionLayer();
    screen.selection = surface->selection();
    screen.lastSelection = m_work.LastSelection();
    screen.groupEnabled = btnGroup->isEnabled();
    screen.unGroupEnabled = btnUnGroup->isEnabled();
    screen.nextEnabled = btnNext->isEnabled();
    screen.colorPictures = {btnColor->picture(SkinButton::PicNormal), btnColor->picture(SkinButton::PicMouseOver),
                            btnColor->picture(SkinButton::PicDown)};
    return s;
}

void TfmToolBar::RestoreWork(const WorkState& s)
{
    DrawingSurface* surface = workArea();
    // The marker the note window was opened on may not exist in the state put back.
    m_main.CloseAnnotationWindow();
    surface->lockUpdate();
    struct Unlock {
        DrawingSurface* surface;
        ~Unlock() { surface->unlockUpdate(); }
    } unlock{surface};

    // Where the work was: its view and its mode, through the paths the wizard takes.
    if (s.view != m_work.CurrentView()) {
        m_work.SaveLayersToView();
        SetCurrentView(s.view);
    }
    if (s.overlay != m_work.OverlayMode())
        SetTransparentForm(s.overlay);

    // The view's own values; the contour setters rebuild the contour pictures they change.
    if (TOrvoCustomView* view = m_work.CurrentView()) {
        for (std::size_t i = 0; i < s.contours.size() && i < kAllContourTypes.size(); ++i) {
            TOrvoContour* contour = view->Contours(kAllContourTypes[i]);
            contour->SetColor(s.contours[i].color);
            contour->SetLineSize(s.contours[i].lineSize);
            contour->SetActive(s.contours[i].active);
        }
        for (int i = 0; i < view->ToothCount() && std::size_t(i) < s.teeth.size(); ++i) {
            TOrvoTooth* tooth = view->Teeth(i);
            const ToothWork& work = s.teeth[std::size_t(i)];
            if (tooth->Active() != work.active)
                tooth->SetActive(work.active);
            tooth->SetLayerIndex(work.layerIndex);
            tooth->SetLayer(work.layer);
            tooth->SetInitialRect(work.initialRect);
        }
        view->SetFixedAngle(s.fixedAngle);
        view->SetTransparency(s.transparency);
        view->SetImageLayerIndex(s.imageLayerIndex);
        view->SetAxesLayerIndex(s.axesLayerIndex);
        view->SetImageLayer(s.imageLayer);
        view->SetAxesLayer(s.axesLayer);
        view->ObjectStream() = s.objectStream;
    }
    m_work.SetCrop(s.cropRect, s.cropped);
    m_work.SetContourColor(s.contourColor);
    // The contour buttons, the colour button, the sliders and the tooth picker follow the view.
    if (m_work.CurrentView())
        ShowContourStates();
    UpdateCurrentContour();

    // The surface last, so that nothing above re-renders it afterwards.
    while (surface->layerCount() - 1 > int(s.layers.size()))
        surface->removeLayer(surface->layerCount() - 1);
    while (surface->layerCount() - 1 < int(s.layers.size()))
        surface->addLayer();
    for (std::size_t i = 0; i < s.layers.size(); ++i)
        surface->layer(int(i) + 1) = s.layers[i];
    m_work.SetCalibrationLayerShown(s.calibrationLayer);
    surface->setLayersGrouping(s.grouping);
    if (surface->saveObjects() != s.objects) {
        if (s.objects.empty())
            surface->removeAllObjects();
        else
            surface->loadObjects(s.objects);
    }
    m_main.SetLayerState(s.screen.layerState);
    surface->setMouseInteraction(s.screen.interaction);
    if (s.screen.selectionLayer >= 1 && s.screen.selectionLayer < surface->layerCount() && !s.screen.selection.isEmpty()) {
        surface->setCurrentLayer(s.screen.selectionLayer);
        surface->setSelection(s.screen.selection);
    } else {
        surface->deselect();
    }
    surface->setCurrentLayer(std::clamp(s.screen.currentLayer, 0, surface->layerCount() - 1));

    m_work.SetCurrentTooth(s.screen.currentTooth);
    m_work.SetLastSelection(s.screen.lastSelection);
    btnGroup->setEnabled(s.screen.groupEnabled);
    btnUnGroup->setEnabled(s.screen.unGroupEnabled);
    btnNext->setEnabled(s.screen.nextEnabled);
    btnColor->setPicture(SkinButton::PicNormal, s.screen.colorPictures[0]);
    btnColor->setPicture(SkinButton::PicMouseOver, s.screen.colorPictures[1]);
    btnColor->setPicture(SkinButton::PicDown, s.screen.colorPictures[2]);
    surface->updateSurface();
    m_main.UpdateTooth();
    UpdateLayeredWindow();
}

} // namespace orvo
