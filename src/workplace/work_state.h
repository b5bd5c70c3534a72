#pragma once
// orvo::WorkState — what an undoable edit can change, exactly: the shown view's surface layers
// and markers (the markers as the surface's object bytes, which also carry whatever else the
// surface keeps in them), the view's stored layers, teeth and contour settings, and the tool
// bar's calibration values. Two states are the same work when sameWork() says so; the rest
// (current layer, selection, mouse mode, button states) is only put back on the screen.
#include "image/color.h"
#include "model/layer.h"
#include "image/rect.h"
#include "platform/surface/drawing_surface.h"
#include "platform/surface/surface_layer.h"

#include <QImage>
#include <QRect>

#include <array>
#include <cstdint>
#include <vector>

namespace orvo {

class TOrvoCustomView;

struct ToothWork {
    bool active = false;
    int layerIndex = -1;
    Layer layer;
    Rect initialRect;
};

struct ContourWork {
    bool active = false;
    Color color = 0;
    int lineSize = 0;
};

// What the screen showed besides the work: put back, never compared.
struct ScreenWork {
    int currentLayer = 0;
    MouseInteraction interaction = MouseInteraction::None;
    int layerState = 0;
    int currentTooth = -1; // the tooth picked for calibration
    int selectionLayer = -1;
    QRect selection;
    QRect lastSelection;
    bool groupEnabled = false;
    bool unGroupEnabled = false;
    bool nextEnabled = false;
    std::array<QImage, 3> colorPictures; // normal, mouse over, down
};

struct WorkState {
    TOrvoCustomView* view = nullptr;
    bool overlay = false;

    // Surface layers from index 1 up (the background is the window's, not the work's).
    std::vector<SurfaceLayer> layers;
    // Layer 1 is the calibration layer.
    bool calibrationLayer = false;
    bool grouping = false;
    std::vector<std::uint8_t> objects;

    // The view's own values.
    int fixedAngle = 0;
    int transparency = 255;
    int imageLayerIndex = -1;
    int axesLayerIndex = -1;
    Layer imageLayer;
    Layer axesLayer;
    std::vector<std::uint8_t> objectStream;
    std::vector<ToothWork> teeth;
    std::vector<ContourWork> contours;

    // The tool bar's.
    Rect cropRect;
    bool cropped = false;
    Color contourColor = 0;

    ScreenWork screen;
};

// Layers equal in record, picture and grouping.
bool sameLayer(const SurfaceLayer& a, const SurfaceLayer& b);
bool sameLayer(const Layer& a, const Layer& b);
// The same work: everything but `screen`.
bool sameWork(const WorkState& a, const WorkState& b);

} // namespace orvo
