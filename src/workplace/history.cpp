// Workplace: the work state the edit history keeps for each edit (edit_history.h) — captured from
// the screen's layers, the view and the session, and put back through the workplace's own paths.
#include "workplace/workplace.h"

#include "model/orvo_contour.h"
#include "model/orvo_custom_view.h"
#include "model/orvo_tooth.h"
#include "workplace/locked_screen_update.h"
#include "workplace/workplace_screen.h"

#include <algorithm>

namespace orvo {

namespace {

// What a surface layer of the view shows: a tooth (by its number), the photo or the reference
// lines; none for the background, the calibration layer or no layer of the view.
struct ShownLayer {
    enum Kind { None, Tooth, Photo, Axes } kind = None;
    int tooth = 0;
};

ShownLayer shownAt(const TOrvoCustomView* view, int index)
{
    if (!view || index < 1)
        return {};
    for (int i = 0; i < view->ToothCount(); ++i)
        if (view->Teeth(i)->Active() && view->Teeth(i)->LayerIndex() == index)
            return {ShownLayer::Tooth, view->Teeth(i)->ToothIndex()};
    if (view->ImageLayerIndex() == index)
        return {ShownLayer::Photo};
    if (view->AxesLayerIndex() == index)
        return {ShownLayer::Axes};
    return {};
}

// The surface index of what `shown` names in the view as it is now, -1 when it is not there.
int indexOf(const TOrvoCustomView* view, const ShownLayer& shown)
{
    switch (shown.kind) {
    case ShownLayer::None: break;
    case ShownLayer::Tooth: {
        const TOrvoTooth* tooth = view->GetTeethByIndex(shown.tooth);
        return tooth && tooth->Active() ? tooth->LayerIndex() : -1;
    }
    case ShownLayer::Photo: return view->ImageLayerIndex();
    case ShownLayer::Axes: return view->AxesLayerIndex();
    }
    return -1;
}

} // namespace

WorkState Workplace::CaptureWork() const
{
    WorkState s;
    s.view = m_view;
    s.overlay = m_overlay;
    s.layers.reserve(std::size_t(m_screen.layerCount() - 1));
    for (int i = 1; i < m_screen.layerCount(); ++i)
        s.layers.push_back(m_screen.layer(i));
    s.calibrationLayer = CurrentLayer() != nullptr;
    s.grouping = m_screen.layersGrouping();
    s.objects = m_screen.saveObjects();
    if (const TOrvoCustomView* view = m_view) {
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
    s.cropRect = m_crop;
    s.cropped = m_cropped;
    s.screen.currentTooth = m_tooth;
    s.contourColor = m_contourColor;

    ScreenWork& screen = s.screen;
    screen.currentLayer = m_screen.currentLayer();
    screen.interaction = m_screen.mouseInteraction();
    screen.layerState = m_panel.LayerState();
    screen.selectionLayer = m_screen.selectionLayer();
    screen.selection = m_screen.selection();
    screen.lastSelection = m_lastSelection;
    m_panel.SaveControls(screen);
    return s;
}

void Workplace::RestoreWork(const WorkState& s)
{
    // The marker the note window was opened on may not exist in the state put back.
    m_panel.CloseAnnotationWindow();
    LockedScreenUpdate locked(m_screen);
    // The layer the user has selected is the user's, not the step's: a tooth put back keeps its
    // grips. Only a step that leaves the view or the mode, or takes the layer away, brings back
    // the selection it was made with.
    const bool sameScreen = s.view == m_view && s.overlay == m_overlay && m_view;
    const int selectedNow = m_screen.currentLayer();
    const ShownLayer selected = shownAt(m_view, selectedNow);

    // Where the work was: its view and its mode, through the paths the wizard takes.
    if (s.view != m_view) {
        SaveLayersToView();
        m_panel.ShowView(s.view);
    }
    if (s.overlay != m_overlay)
        m_panel.SetOverlayMode(s.overlay);

    // The view's own values; the contour setters rebuild the contour pictures they change.
    if (TOrvoCustomView* view = m_view) {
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
    m_crop = s.cropRect;
    m_cropped = s.cropped;
    m_contourColor = s.contourColor;
    // The contour buttons, the colour button, the sliders and the tooth picker follow the view.
    if (m_view)
        m_panel.ShowContourStates();
    m_panel.CurrentContourChanged();

    // The screen last, so that nothing above re-renders it afterwards.
    while (m_screen.layerCount() - 1 > int(s.layers.size()))
        m_screen.removeLayer(m_screen.layerCount() - 1);
    while (m_screen.layerCount() - 1 < int(s.layers.size()))
        m_screen.addLayer();
    for (std::size_t i = 0; i < s.layers.size(); ++i)
        m_screen.layer(int(i) + 1) = s.layers[i];
    SetCalibrationLayerShown(s.calibrationLayer);
    m_screen.setLayersGrouping(s.grouping);
    if (m_screen.saveObjects() != s.objects) {
        if (s.objects.empty())
            m_screen.removeAllObjects();
        else
            m_screen.loadObjects(s.objects);
    }
    m_panel.SetLayerState(s.screen.layerState);
    m_screen.setMouseInteraction(s.screen.interaction);
    if (s.screen.selectionLayer >= 1 && s.screen.selectionLayer < m_screen.layerCount() && !s.screen.selection.isEmpty()) {
        m_screen.setCurrentLayer(s.screen.selectionLayer);
        m_screen.setSelection(s.screen.selection);
    } else {
        m_screen.deselect();
    }
    int current = s.screen.currentLayer;
    if (sameScreen && s.overlay) {
        const int kept = selected.kind == ShownLayer::None ? (selectedNow == 0 ? 0 : -1) : indexOf(m_view, selected);
        if (kept >= 0 && kept < m_screen.layerCount())
            current = kept;
    }
    m_screen.setCurrentLayer(std::clamp(current, 0, m_screen.layerCount() - 1));

    m_tooth = s.screen.currentTooth;
    m_lastSelection = s.screen.lastSelection;
    m_panel.RestoreControls(s.screen);
    m_screen.updateSurface();
    m_panel.UpdateToothPicker();
    m_panel.Recompose();
}

} // namespace orvo
