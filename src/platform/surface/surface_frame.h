#pragma once
// The dotted frame of a layer, drawn with a raster operation (the pixels beneath AND NOT the pen).
// Qt blends such an operation one pixel at a time through its general routine, about a tenth of a
// microsecond for every pixel of the frame. Here Qt only finds the pixels, drawing the same
// outline with the same pen, by its fast routine, into a picture of marks; the marked pixels are
// combined straight into the device's 32-bit pixels. Where the device or the painter's state does
// not allow that, Qt draws.
// The marked pixels of the last outline are kept: a repaint that draws the same frame again (the
// layer has not moved, as while the selection's dashes walk) only combines them.
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QTransform>

#include <vector>

namespace orvo {

class MaskedOutline {
public:
    void draw(QPainter& painter, const QPolygonF& polygon, const QPen& pen);

private:
    // The device pixels the pen marks for one outline, wherever a clip allows them.
    struct Marked {
        QPolygonF polygon;
        QTransform toDevice;
        QPen pen; // in black: its colour decides what the marks do, not where they are
        QPainter::RenderHints hints;
        std::vector<QPoint> pixels;
    };
    const std::vector<QPoint>& markedPixels(const QPainter& painter, const QPolygonF& polygon, const QPen& pen,
                                            const QRect& bounds, int reach);

    // Transparent but for the marks of the outline being drawn, which are cleared as they are read.
    QImage m_marks;
    Marked m_marked;
};

} // namespace orvo
