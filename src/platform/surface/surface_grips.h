#pragma once
// The grips of a box (a layer's displayed box or the selection), shared by painting and hit tests.
// Order: the corners top-left, top-right, bottom-right, bottom-left, then the edge middles top,
// right, bottom, left.
#include "platform/surface/drawing_surface.h"

#include <QPointF>
#include <QPolygonF>

#include <array>

class QPainter;

namespace orvo {

enum class Grip { TopLeft, TopRight, BottomRight, BottomLeft, Top, Right, Bottom, Left };

// Corners only (rotation) or corners and edge middles (resize, selection).
enum class GripSet { Corners = 4, All = 8 };

// The grip positions of a four-cornered polygon given in the order top-left, top-right,
// bottom-right, bottom-left.
std::array<QPointF, 8> gripPoints(const QPolygonF& box);

// The grip of `set` under `pos`, or -1. A grip catches the mouse a pixel beyond its drawn size.
int gripAt(const QPolygonF& box, GripSet set, const GripStyle& style, QPointF pos);

void drawGrips(QPainter& painter, const QPolygonF& box, GripSet set, const GripStyle& style);

// How far painting reaches beyond a box with grips of `style`.
inline int gripReach(const GripStyle& style) { return style.size + 2; }

// Which edges of a box a grip moves.
struct GripEdges {
    bool left = false, top = false, right = false, bottom = false;
};
GripEdges gripEdges(Grip grip);

} // namespace orvo
