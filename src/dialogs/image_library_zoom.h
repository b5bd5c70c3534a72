#pragma once
// Where the library's preview draws its picture: the zoom and the place of the picture's
// top-left corner in the view. Plain arithmetic, no window.
//
// A picture smaller than the view (along one axis) is centred along it; a larger one may be moved
// only as far as its edges reach the view's, so no empty band opens beside it.
#include <QPointF>
#include <QSize>

namespace orvo {

struct Placement {
    double zoom = 1.0;
    QPointF offset; // view position of the picture's top-left corner
    bool operator==(const Placement&) const = default;
};

inline constexpr double kMinZoom = 0.02;
inline constexpr double kMaxZoom = 16.0;
// One wheel notch zooms by this factor.
inline constexpr double kWheelZoomStep = 1.25;

// The whole picture in the view, as large as fits, centred.
Placement FitPlacement(QSize view, QSize picture);
// The placement kept inside the rules above.
Placement ClampPlacement(Placement placement, QSize view, QSize picture);
// Zoomed by `factor` (limited to kMinZoom..kMaxZoom) so that the picture point under `mouse`
// stays under it, as far as the rules above allow.
Placement ZoomAround(const Placement& placement, QPointF mouse, double factor, QSize view, QSize picture);
// Moved by `delta` view pixels.
Placement MoveBy(const Placement& placement, QPointF delta, QSize view, QSize picture);
// The picture point under view position `at`.
QPointF PicturePoint(const Placement& placement, QPointF at);

} // namespace orvo
