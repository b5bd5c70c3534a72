/*
 * Works out the eight grip positions of a four-cornered box in gripPoints and lets hit testing and
 * painting walk the same array, so an index names the same grip in both. The numeric value of the
 * GripSet is the loop bound: 4 stops after the corners, 8 goes on to the edge middles.
 */
#include "platform/surface/surface_grips.h"

#include <QPainter>

#include <cmath>

namespace orvo {

std::array<QPointF, 8> gripPoints(const QPolygonF& box)
{
    // value() gives a default point for a missing corner, so an empty polygon puts all grips at
    // the origin instead of reading out of range.
    const QPointF tl = box.value(0), tr = box.value(1), br = box.value(2), bl = box.value(3);
    return {tl, tr, br, bl, (tl + tr) / 2, (tr + br) / 2, (br + bl) / 2, (bl + tl) / 2};
}

int gripAt(const QPolygonF& box, GripSet set, const GripStyle& style, QPointF pos)
{
    const auto points = gripPoints(box);
    const double reach = style.size + 1;
    // The first match wins, so a corner beats an edge middle where the grips of a small box
    // overlap.
    for (int i = 0; i < int(set); ++i) {
        const QPointF d = pos - points[std::size_t(i)];
        if (std::abs(d.x()) <= reach && std::abs(d.y()) <= reach)
            return i;
    }
    return -1;
}

void drawGrips(QPainter& painter, const QPolygonF& box, GripSet set, const GripStyle& style)
{
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(QPen(style.pen, 1));
    painter.setBrush(style.brush);
    const auto points = gripPoints(box);
    const int s = style.size;
    for (int i = 0; i < int(set); ++i) {
        const QPoint c = points[std::size_t(i)].toPoint();
        const QRect r(c.x() - s, c.y() - s, 2 * s, 2 * s);
        if (style.shape == GripShape::Circle)
            painter.drawEllipse(r);
        else
            painter.drawRect(r);
    }
    painter.restore();
}

GripEdges gripEdges(Grip grip)
{
    switch (grip) {
    case Grip::TopLeft: return {true, true, false, false};
    case Grip::TopRight: return {false, true, true, false};
    case Grip::BottomRight: return {false, false, true, true};
    case Grip::BottomLeft: return {true, false, false, true};
    case Grip::Top: return {false, true, false, false};
    case Grip::Right: return {false, false, true, false};
    case Grip::Bottom: return {false, false, false, true};
    case Grip::Left: return {true, false, false, false};
    }
    return {};
}

} // namespace orvo
