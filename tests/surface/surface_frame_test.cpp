// The dotted frame combined into the device's pixels by the surface itself touches exactly the
// pixels, with exactly the values, Qt's own drawing with the raster operation gives.
#include "platform/surface/surface_frame.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace orvo {
namespace {

QImage canvas(QImage::Format format)
{
    QImage image(160, 120, format);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = format == QImage::Format_RGB32 ? 255 : 128 + (x + y) % 128;
            image.setPixel(x, y, qPremultiply(qRgba((x * 7) & 255, (y * 5) & 255, (x ^ y) & 255, alpha)));
        }
    return image;
}

// "none", or how many pixels differ and the first of them.
std::string difference(const QImage& a, const QImage& b)
{
    int count = 0;
    QString first;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0)
                first = QString(" first at %1,%2: %3 instead of %4").arg(x).arg(y).arg(a.pixel(x, y), 8, 16).arg(b.pixel(x, y), 8, 16);
    return count == 0 ? "none" : std::to_string(count) + first.toStdString();
}

struct Case {
    const char* name;
    QPolygonF outline;
    QColor color;
    int width;
    std::function<void(QPainter&)> state; // transform, clip
    QImage::Format format = QImage::Format_ARGB32_Premultiplied;
};

TEST(SurfaceFrame, MaskedOutlineEqualsQtsRasterOperation)
{
    const QPolygonF box(QRectF(20, 15, 101, 70));
    QTransform turn;
    turn.translate(80, 60).rotate(25).translate(-40, -30);
    const Case cases[] = {
        {"box", box, QColor(0, 255, 0), 1, [](QPainter&) {}},
        {"box without alpha", box, QColor(0, 255, 0), 1, [](QPainter&) {}, QImage::Format_RGB32},
        // The same outline again: the marks kept for it, combined with another colour and clip.
        {"box in another colour", box, QColor(200, 40, 0), 1, [](QPainter&) {}},
        {"box clipped", box, QColor(200, 40, 0), 1, [](QPainter& p) { p.setClipRect(QRect(0, 0, 70, 50)); }},
        {"odd corners", QPolygonF(QRectF(7, 9, 33, 17)), QColor(10, 200, 90), 1, [](QPainter&) {}},
        {"turned", turn.map(QPolygonF(QRectF(0, 0, 80, 60))), QColor(0, 255, 0), 1, [](QPainter&) {}},
        {"wide pen", box, QColor(255, 0, 255), 3, [](QPainter&) {}},
        {"moved", box, QColor(0, 255, 0), 1, [](QPainter& p) { p.translate(5, 7); }},
        {"clipped", box, QColor(0, 255, 0), 1,
         [](QPainter& p) { p.setClipRegion(QRegion(0, 0, 60, 120) + QRegion(90, 40, 70, 20)); }},
        {"scaled", QPolygonF(QRectF(10, 10, 50, 40)), QColor(0, 255, 0), 1, [](QPainter& p) { p.scale(2, 2); }},
        {"cut by the edge", QPolygonF(QRectF(-10, 30, 100, 40)), QColor(0, 255, 0), 1, [](QPainter&) {}},
    };
    MaskedOutline outline;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPen pen(c.color, c.width, Qt::DotLine);
        QImage expected = canvas(c.format);
        {
            QPainter painter(&expected);
            c.state(painter);
            painter.setPen(pen);
            painter.setCompositionMode(QPainter::RasterOp_NotSourceAndDestination);
            painter.drawPolygon(c.outline);
        }
        // Twice with one outline drawer: the marks of the first leave nothing behind, and the
        // second draws from the kept ones.
        for (int round = 0; round < 2; ++round) {
            QImage drawn = canvas(c.format);
            {
                QPainter painter(&drawn);
                c.state(painter);
                outline.draw(painter, c.outline, pen);
            }
            ASSERT_NE(expected, canvas(c.format)) << "the frame shows";
            EXPECT_EQ(difference(drawn, expected), "none") << "round " << round;
        }
    }
}

} // namespace
} // namespace orvo
