#include "workplace/work_state.h"

namespace orvo {

bool sameLayer(const Layer& a, const Layer& b) { return a.sameRecord(b) && a.bitmap == b.bitmap; }

bool sameLayer(const SurfaceLayer& a, const SurfaceLayer& b)
{
    return a.Grouped == b.Grouped && sameLayer(a.record(), b.record());
}

namespace {

template <typename T, typename Same>
bool sameList(const std::vector<T>& a, const std::vector<T>& b, Same same)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!same(a[i], b[i]))
            return false;
    return true;
}

} // namespace

bool sameWork(const WorkState& a, const WorkState& b)
{
    // While the view is shown, the layers on the surface are the work; the view's own copies of
    // them are brought up to date only when the surface is copied back (Save, the wizard), so they
    // are compared only where no surface layer stands for them. The view's object bytes are always
    // compared: what is kept only there (and not on the surface) must not slip past the history.
    const int shownLayers = int(a.layers.size());
    const bool shown = a.view != nullptr;
    const auto onSurface = [&](int index) { return shown && index >= 1 && index <= shownLayers; };
    const auto sameSurfaceLayer = [](const SurfaceLayer& x, const SurfaceLayer& y) { return sameLayer(x, y); };
    const auto sameTooth = [&](const ToothWork& x, const ToothWork& y) {
        return x.active == y.active && x.layerIndex == y.layerIndex && x.initialRect == y.initialRect &&
               (onSurface(x.layerIndex) || sameLayer(x.layer, y.layer));
    };
    const auto sameContour = [](const ContourWork& x, const ContourWork& y) {
        return x.active == y.active && x.color == y.color && x.lineSize == y.lineSize;
    };
    return a.view == b.view && a.overlay == b.overlay && a.calibrationLayer == b.calibrationLayer &&
           a.grouping == b.grouping && a.objects == b.objects && a.fixedAngle == b.fixedAngle &&
           a.transparency == b.transparency && a.imageLayerIndex == b.imageLayerIndex &&
           a.axesLayerIndex == b.axesLayerIndex && a.cropRect == b.cropRect && a.cropped == b.cropped &&
           a.contourColor == b.contourColor &&
           a.objectStream == b.objectStream &&
           (onSurface(a.imageLayerIndex) || sameLayer(a.imageLayer, b.imageLayer)) &&
           (onSurface(a.axesLayerIndex) || sameLayer(a.axesLayer, b.axesLayer)) &&
           sameList(a.layers, b.layers, sameSurfaceLayer) && sameList(a.teeth, b.teeth, sameTooth) &&
           sameList(a.contours, b.contours, sameContour);
}

} // namespace orvo
