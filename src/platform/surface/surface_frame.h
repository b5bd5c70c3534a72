#pragma once
// The dotted frame of a layer, drawn with a raster operation (the pixels beneath AND NOT the pen).
// Qt blends such an operation one pixel at a time through its general routine, about a tenth of a
// microsecond for every pixel of the frame. Here Qt only finds the pixels, drawing the same
// outline with the same pen, by its fast routine, into a picture of marks; the marked pixels are
// combined straight into the device's 32-bit pixels. Where the device or the painter's state does
// not allow that, Qt draws.
#include <QImage>
#include <QPen>
#include <QPolygonF>

class QPainter;

namespace orvo {

class MaskedOutline {
public:
    void draw(QPainter& painter, const QPolygonF& polygon, const QPen& pen);

private:
    // Transparent but for the marks of the outline being drawn, which are cleared as they are read.
    QImage m_marks;
};

} // namespace orvo
