#pragma once
// What the workplace asks of the screen — no more. Two narrow ports instead of the drawing surface
// and the panel themselves:
//
// - LayerScreen: the layers shown, the current one, the selection on them and the mouse's job.
//   The tool bar hands over the main window's drawing surface through it
//   (toolbar/surface_layer_screen.h); a test may hand over anything that keeps layers.
// - WorkplacePanel: what the operations tell the windows when the work has changed (the mode, the
//   current contour, the group buttons, the pickers), and the one value of the panel they read.
#include "platform/surface/surface_layer.h"
#include "workplace/work_state.h"
#include "platform/surface/drawing_surface.h" // MouseInteraction

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class QWidget;

namespace orvo {

class TOrvoCustomView;

class LayerScreen {
public:
    virtual ~LayerScreen() = default;

    // Layer 0 is the background and always there; the work's layers are 1 and up.
    virtual int layerCount() const = 0;
    virtual SurfaceLayer& layer(int index) = 0;
    virtual int addLayer() = 0;
    virtual int insertLayer(int index) = 0;
    virtual void removeLayer(int index) = 0;
    virtual int currentLayer() const = 0;
    virtual void setCurrentLayer(int index) = 0;
    // The surface's size and where its picture lies in it (surface-picture pixels).
    virtual QSize size() const = 0;
    virtual QPoint margin() const = 0;
    virtual MouseInteraction mouseInteraction() const = 0;
    virtual void setMouseInteraction(MouseInteraction mode) = 0;
    virtual bool layersGrouping() const = 0;
    virtual void setLayersGrouping(bool on) = 0;
    // The selection on the layer it was drawn on (x, y, width, height; -1 and empty for none).
    virtual int selectionLayer() const = 0;
    virtual QRect selection() const = 0;
    virtual void setSelection(const QRect& rect) = 0;
    virtual void deselect() = 0;
    // The markers' bytes, for the view to keep, and putting them back.
    virtual std::vector<std::uint8_t> saveObjects() const = 0;
    virtual void loadObjects(std::span<const std::uint8_t> bytes) = 0;
    virtual void removeAllObjects() = 0;
    // The view's scale, millimetres per surface-picture pixel (the surface keeps it with the markers).
    virtual std::optional<double> mmPerPixel() const = 0;
    virtual void setMmPerPixel(std::optional<double> scale) = 0;
    // The user clicks the two ends of a line; `drawn` is told them (surface-picture pixels).
    virtual void beginMeasureLine(std::function<void(QPointF from, QPointF to)> drawn) = 0;
    // Asked at every paint for the labels over the layers; empty: no readout.
    virtual void setReadoutSource(std::function<std::vector<ReadoutLabel>()> source) = 0;
    // Repaints (once per locked batch).
    virtual void updateSurface() = 0;
    virtual void lockUpdate() = 0;
    virtual void unlockUpdate() = 0;
};

class WorkplacePanel {
public:
    virtual ~WorkplacePanel() = default;

    // The transparency new layers are drawn with (the slider's position).
    virtual int LayerTransparency() const = 0;
    // The main window drops every layer but the background.
    virtual void ClearScreenLayers() = 0;
    // The main window's layer state (which mouse job the arrow keys and clicks have), and putting
    // it back: the surface's mouse job follows it.
    virtual int LayerState() const = 0;
    virtual void SetLayerState(int state) = 0;
    void RestoreLayerState() { SetLayerState(LayerState()); }
    // Another view (or none) shown, with its buttons, pictures and markers.
    virtual void ShowView(TOrvoCustomView* view) = 0;
    // The view buttons show which of the current view's contours are on.
    virtual void ShowContourStates() = 0;
    // The note window closes (its marker may be gone).
    virtual void CloseAnnotationWindow() = 0;
    // The tooth picker shows the current view's teeth again.
    virtual void UpdateToothPicker() = 0;
    // The controls' states an undo step puts back as they were (they cannot yet be derived).
    virtual void SaveControls(ScreenWork& screen) const = 0;
    virtual void RestoreControls(const ScreenWork& screen) = 0;
    // Set-up mode (false) or overlay mode (true), with all the windows do on the switch.
    virtual void SetOverlayMode(bool overlay) = 0;
    // The group buttons take the place of Ok and Apply.
    virtual void ShowGroupButtons() = 0;
    virtual void EnableGroup(bool enabled) = 0;
    virtual void EnableUnGroup(bool enabled) = 0;
    // The current contour was chosen again: colour button, sliders, tooth picker follow.
    virtual void CurrentContourChanged() = 0;
    // The tooth picker opens or closes as the mode and the contours say.
    virtual void ToothSelectionChanged() = 0;
    // Locked, the main window is drawn as a whole at `transparency` / 255 instead of its layers.
    virtual void BlendWindow(int transparency) = 0;
    // The panel's look is composed again.
    virtual void Recompose() = 0;
    // Locked: the keys and clicks belong to the program beneath.
    virtual bool Locked() const = 0;
    // The window the workplace's questions and messages belong to.
    virtual QWidget* DialogOwner() const = 0;
    // Runs `edit` as one step of the project's history.
    virtual void RecordEdit(const QString& label, const std::function<void()>& edit) = 0;
};

} // namespace orvo
