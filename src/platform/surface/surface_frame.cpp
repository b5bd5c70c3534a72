#include "platform/surface/surface_frame.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace orvo {

namespace {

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

    if (m_marks.width() < bounds.width() || m_marks.height() < bounds.height()) {
        m_marks = QImage(std::max(m_marks.width(), bounds.width()), std::max(m_marks.height(), bounds.height()),
                         QImage::Format_ARGB32_Premultiplied);
        m_marks.fill(Qt::transparent);
    }
    {
        QPainter mark(&m_marks);
        mark.setRenderHints(painter.renderHints());
        mark.setTransform(toDevice * QTransform::fromTranslate(-bounds.x(), -bounds.y()));
        QPen marker = pen;
        marker.setColor(Qt::black);
        mark.setPen(marker);
        mark.setBrush(Qt::NoBrush);
        mark.drawPolygon(polygon);
    }

    // What the painter may touch: the system clip (the region being painted) and its own clip.
    QRegion allowed(device->rect());
    if (!engine->systemClip().isEmpty())
        allowed &= engine->systemClip();
    if (painter.hasClipping())
        allowed &= toDevice.map(painter.clipRegion());
    // The marks are looked for near the edges only.
    QRegion nearEdges;
    for (int i = 0; i < onDevice.size(); ++i) {
        const QPointF a = onDevice[i];
        const QPointF b = onDevice[(i + 1) % onDevice.size()];
        nearEdges += QRectF(a, b).normalized().toAlignedRect().adjusted(-reach, -reach, reach, reach);
    }
    nearEdges &= bounds;
    const std::uint32_t keep = ~pen.color().rgba() | 0xff000000u;
    // The bits once: each scanLine() of a picture that may be written checks whether to detach.
    uchar* const markBits = m_marks.bits();
    uchar* const deviceBits = device->bits();
    const auto rowOf = [](uchar* bits, const QImage& image, int y) {
        return reinterpret_cast<std::uint32_t*>(bits + std::size_t(y) * std::size_t(image.bytesPerLine()));
    };
    for (const QRect& area : nearEdges) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            std::uint32_t* const marks = rowOf(markBits, m_marks, y - bounds.y()) - bounds.x();
            std::uint32_t* const out = rowOf(deviceBits, *device, y);
            for (int x = area.left(); x <= area.right(); ++x) {
                if (marks[x] == 0)
                    continue;
                marks[x] = 0;
                if (allowed.contains(QPoint(x, y)))
                    out[x] &= keep;
            }
        }
    }
}

} // namespace orvo
