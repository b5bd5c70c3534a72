/*
 * Computes where a layer's box and picture land in the widget, and keeps rectangles inside a
 * picture. boxToWidget is the base: pictureToWidget puts the scaling in front of it, boxPolygon
 * and boxBounds map the box through it, and positionKeeping solves it for the position. The
 * functions keep no state; callers pass the displayed size and margin.
 */
#include "platform/surface/surface_geometry.h"

#include <algorithm>
#include <cmath>

namespace orvo {

// A 600 pixel picture in an 800 pixel widget gets 100 on the left; a 900 pixel one gets 0, not
// -50.
QPoint surfaceMargin(QSize widgetSize, QSize pictureSize)
{
    if (pictureSize.isEmpty())
        return {0, 0}; // no background yet: the surface-picture space starts at the widget's corner
    return {std::max(0, (widgetSize.width() - pictureSize.width()) / 2),
            std::max(0, (widgetSize.height() - pictureSize.height()) / 2)};
}

QSize displayedSize(const Layer& layer, bool isBackground)
{
    if (isBackground)
        return {layer.bitmap.width(), layer.bitmap.height()};
    return {layer.displayWidth(), layer.displayHeight()};
}

namespace {

QPointF rotationCentre(const Layer& layer, QSize displayed)
{
    // The centre is a fraction of the displayed box, so it keeps its relative place when the layer
    // is resized: 0.5 of 200 is 100.
    return {layer.RotateCenterX * displayed.width(), layer.RotateCenterY * displayed.height()};
}

} // namespace

// QTransform applies the last call first: a point is moved to the rotation centre, turned, moved
// back, and then offset by the origin.
QTransform boxToWidget(const Layer& layer, QSize displayed, QPoint margin)
{
    const QPointF origin(margin.x() + layer.PosX, margin.y() + layer.PosY);
    QTransform t;
    t.translate(origin.x(), origin.y());
    if (layer.Rotate != 0.0) {
        const QPointF c = rotationCentre(layer, displayed);
        t.translate(c.x(), c.y());
        t.rotate(-layer.Rotate); // y points down: a negative angle turns counter-clockwise on screen
        t.translate(-c.x(), -c.y());
    }
    return t;
}

QTransform pictureToWidget(const Layer& layer, QSize displayed, QPoint margin)
{
    const int w = layer.bitmap.width();
    const int h = layer.bitmap.height();
    QTransform scale;
    if (w > 0 && h > 0)
        scale.scale(double(displayed.width()) / w, double(displayed.height()) / h);
    // The left factor acts first, so picture pixels become box pixels before any turning. With an
    // empty picture the scale stays the identity, which avoids dividing by zero.
    return scale * boxToWidget(layer, displayed, margin);
}

QPolygonF boxPolygon(const Layer& layer, QSize displayed, QPoint margin)
{
    return boxToWidget(layer, displayed, margin).map(QPolygonF(QRectF(QPointF(0, 0), QSizeF(displayed))));
}

QRect boxBounds(const Layer& layer, QSize displayed, QPoint margin)
{
    const QRectF r = boxPolygon(layer, displayed, margin).boundingRect();
    const int left = int(std::floor(r.left()));
    const int top = int(std::floor(r.top()));
    // QRect's corner is inclusive, hence the -1: a box from 10 to 20 covers pixels 10 to 19.
    return QRect(QPoint(left, top), QPoint(int(std::ceil(r.right())) - 1, int(std::ceil(r.bottom())) - 1));
}

// Finds the position that puts boxPoint at widgetPos. Position is a pure shift, so the distance
// from where the point lands at position 0 is the answer: from (30, 40) to (50, 45) gives (20, 5),
// rounded to whole pixels.
QPoint positionKeeping(const Layer& layer, QSize displayed, QPoint margin, QPointF boxPoint, QPointF widgetPos)
{
    Layer probe = layer;
    probe.PosX = 0;
    probe.PosY = 0;
    const QPointF at = boxToWidget(probe, displayed, margin).map(boxPoint);
    const QPointF shift = widgetPos - at;
    return {int(std::lround(shift.x())), int(std::lround(shift.y()))};
}

QRect clippedToPicture(const QRect& rect, QSize picture)
{
    const QRect inside = rect.normalized().intersected(QRect(QPoint(0, 0), picture));
    return inside.isEmpty() ? QRect() : inside;
}

QRect movedInsidePicture(const QRect& rect, QSize picture)
{
    QRect r = rect.normalized();
    // Cutting the size first keeps the upper limits below from going negative, which std::clamp
    // does not allow. In a picture 100 wide, a rectangle 30 wide at 90 stops at 70.
    r.setSize(r.size().boundedTo(picture));
    r.moveLeft(std::clamp(r.left(), 0, picture.width() - r.width()));
    r.moveTop(std::clamp(r.top(), 0, picture.height() - r.height()));
    return r;
}

} // namespace orvo
