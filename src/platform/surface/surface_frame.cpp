/*
 * Draws a polygon outline that clears the pen's colour bits from the pixels beneath.
 * MaskedOutline::draw first decides whether it can write the device's pixels itself, otherwise it
 * hands the outline to Qt's raster operation. On the direct path markedPixels supplies device
 * positions, from the last outline if nothing that shapes it changed, and draw combines those the
 * clips allow. Clips are applied after the lookup, so the kept positions serve repaints of
 * different regions.
 */
#include "platform/surface/surface_frame.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace orvo {

namespace {

// True when marks drawn on a separate picture fall where Qt would put them and a plain AND gives
// its result: an opaque solid pen, no antialiasing, at most scaling, and a whole-pixel offset. The
// two formats accepted keep a pixel in one 32-bit word, which the masking in draw relies on.
bool drawsAsQtWould(const QPainter& painter, const QImage* device, const QPen& pen)
{
    const QTransform toDevice = painter.deviceTransform();
    return device && !device->isNull() &&
           (device->format() == QImage::Format_RGB32 || device->format() == QImage::Format_ARGB32_Premultiplied) &&
           pen.color().alpha() == 255 && pen.brush().style() == Qt::SolidPattern &&
           !painter.testRenderHint(QPainter::Antialiasing) && toDevice.type() <= QTransform::TxScale &&
           toDevice.dx() == std::floor(toDevice.dx()) && toDevice.dy() == std::floor(toDevice.dy());
}

} // namespace

void MaskedOutline::draw(QPainter& painter, const QPolygonF& polygon, const QPen& pen)
{
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* target = engine ? engine->paintDevice() : nullptr;
    QImage* device = target && target->devType() == QInternal::Image ? static_cast<QImage*>(target) : nullptr;
    const QTransform toDevice = painter.deviceTransform();
    const QPolygonF onDevice = toDevice.map(polygon);
    // Every pixel the pen touches lies this near an edge (square caps and bevel joins included).
    const int reach = int(std::ceil(std::max<qreal>(pen.widthF(), 1.0) * std::max(toDevice.m11(), toDevice.m22()))) + 2;
    const QRect bounds = onDevice.boundingRect().toAlignedRect().adjusted(-reach, -reach, reach, reach);
    // Where Qt would cut the outline at the device's edge, it is left to Qt: the dots might fall
    // otherwise.
    if (!drawsAsQtWould(painter, device, pen) || !device->rect().contains(bounds)) {
        painter.save();
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.setCompositionMode(QPainter::RasterOp_NotSourceAndDestination);
        painter.drawPolygon(polygon);
        painter.restore();
        return;
    }

    // What the painter may touch: the system clip (the region being painted) and its own clip.
    QRegion allowed(device->rect());
    // An empty system clip means that none is set; intersecting with it would forbid every pixel.
    if (!engine->systemClip().isEmpty())
        allowed &= engine->systemClip();
    // The painter's clip is in its logical coordinates, hence the mapping to device pixels.
    if (painter.hasClipping())
        allowed &= toDevice.map(painter.clipRegion());
    // When the clips cover the whole bounds, the region test for each pixel is skipped.
    const bool allAllowed = (QRegion(bounds) - allowed).isEmpty();
    // A pen of (0, 255, 0) gives 0xffff00ff, which turns white into magenta. The alpha byte stays
    // as it was, and as AND never raises a channel, premultiplied colours stay within their alpha.
    const std::uint32_t keep = ~pen.color().rgba() | 0xff000000u;
    // The bits once: each scanLine() of a picture that may be written checks whether to detach.
    uchar* const deviceBits = device->bits();
    const std::size_t stride = std::size_t(device->bytesPerLine());
    for (const QPoint& p : markedPixels(painter, polygon, pen, bounds, reach)) {
        if (allAllowed || allowed.contains(p))
            reinterpret_cast<std::uint32_t*>(deviceBits + std::size_t(p.y()) * stride)[p.x()] &= keep;
    }
}

// Returns device positions, valid until the next call with another outline. Bounds and reach are
// not compared because they follow from the polygon, transform and pen.
const std::vector<QPoint>& MaskedOutline::markedPixels(const QPainter& painter, const QPolygonF& polygon,
                                                        const QPen& pen, const QRect& bounds, int reach)
{
    QPen marker = pen;
    marker.setColor(Qt::black);
    const QTransform toDevice = painter.deviceTransform();
    if (m_marked.polygon == polygon && m_marked.toDevice == toDevice && m_marked.pen == marker &&
        m_marked.hints == painter.renderHints())
        return m_marked.pixels;
    // Replaces the key and empties the pixel list together, so old positions never mix with the
    // new outline's.
    m_marked = {polygon, toDevice, marker, painter.renderHints(), {}};

    // The picture only grows, and a smaller outline uses its top left part. It needs no fill
    // between outlines because the search below clears what was drawn.
    if (m_marks.width() < bounds.width() || m_marks.height() < bounds.height()) {
        m_marks = QImage(std::max(m_marks.width(), bounds.width()), std::max(m_marks.height(), bounds.height()),
                         QImage::Format_ARGB32_Premultiplied);
        m_marks.fill(Qt::transparent);
    }
    {
        // The painter lives in its own block so that it has finished before the marks are read.
        QPainter mark(&m_marks);
        mark.setRenderHints(painter.renderHints());
        // The extra shift comes after the device transform and puts the top left of bounds at (0,
        // 0) of the marks.
        mark.setTransform(toDevice * QTransform::fromTranslate(-bounds.x(), -bounds.y()));
        mark.setPen(marker);
        mark.setBrush(Qt::NoBrush);
        mark.drawPolygon(polygon);
    }
    // The marks are looked for near the edges only.
    const QPolygonF onDevice = toDevice.map(polygon);
    QRegion nearEdges;
    for (int i = 0; i < onDevice.size(); ++i) {
        const QPointF a = onDevice[i];
        // The modulo joins the last point to the first, as drawPolygon closes the outline.
        const QPointF b = onDevice[(i + 1) % onDevice.size()];
        nearEdges += QRectF(a, b).normalized().toAlignedRect().adjusted(-reach, -reach, reach, reach);
    }
    nearEdges &= bounds;
    uchar* const markBits = m_marks.bits();
    const std::size_t stride = std::size_t(m_marks.bytesPerLine());
    for (const QRect& area : nearEdges) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            // Shifted back by bounds.x() so that the device's x indexes the row directly.
            auto* const marks =
                reinterpret_cast<std::uint32_t*>(markBits + std::size_t(y - bounds.y()) * stride) - bounds.x();
            for (int x = area.left(); x <= area.right(); ++x) {
                // Opaque black is 0xff000000, so a marked pixel differs from the transparent 0.
                if (marks[x] == 0)
                    continue;
                marks[x] = 0;
                m_marked.pixels.emplace_back(x, y);
            }
        }
    }
    return m_marked.pixels;
}

} // namespace orvo
