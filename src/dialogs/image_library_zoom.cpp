/*
 * Computes where a picture sits in a view as a zoom and an offset, holding no state of its own.
 * Fitting, zooming and moving each work out a candidate placement and hand it to ClampPlacement
 * last, so one function enforces the centring and edge rules.
 */
#include "dialogs/image_library_zoom.h"

#include <algorithm>

namespace orvo {

namespace {

double clampAxis(double offset, double viewLength, double shownLength)
{
    // Past this test the lower bound is negative, so the bounds given to clamp are in order. In a
    // view of 100, a picture shown 40 long starts at 30, and one shown 300 long may start from
    // -200 to 0.
    if (shownLength <= viewLength)
        return (viewLength - shownLength) / 2;
    return std::clamp(offset, viewLength - shownLength, 0.0);
}

} // namespace

Placement FitPlacement(QSize view, QSize picture)
{
    if (picture.isEmpty() || view.isEmpty())
        return {};
    const double zoom = std::clamp(std::min(double(view.width()) / picture.width(), double(view.height()) / picture.height()),
                                   kMinZoom, kMaxZoom);
    return ClampPlacement({zoom, {}}, view, picture);
}

Placement ClampPlacement(Placement placement, QSize view, QSize picture)
{
    placement.offset.setX(clampAxis(placement.offset.x(), view.width(), picture.width() * placement.zoom));
    placement.offset.setY(clampAxis(placement.offset.y(), view.height(), picture.height() * placement.zoom));
    return placement;
}

Placement ZoomAround(const Placement& placement, QPointF mouse, double factor, QSize view, QSize picture)
{
    const QPointF under = PicturePoint(placement, mouse);
    Placement zoomed;
    zoomed.zoom = std::clamp(placement.zoom * factor, kMinZoom, kMaxZoom);
    // Solves under * zoom + offset = mouse for the offset: mouse 50, offset 0 and zoom 1 going to
    // 2 give -50.
    zoomed.offset = mouse - under * zoomed.zoom;
    return ClampPlacement(zoomed, view, picture);
}

Placement MoveBy(const Placement& placement, QPointF delta, QSize view, QSize picture)
{
    return ClampPlacement({placement.zoom, placement.offset + delta}, view, picture);
}

QPointF PicturePoint(const Placement& placement, QPointF at) { return (at - placement.offset) / placement.zoom; }

} // namespace orvo
