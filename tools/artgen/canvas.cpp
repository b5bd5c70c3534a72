/*
 * Supplies the surfaces, fonts and shared drawing steps that the picture code builds on. The size
 * in real pixels comes from one global scale, read at the moment a picture is created; a
 * DrawingScale object changes it while it lives and then puts the earlier value back. Later
 * drawing needs no knowledge of the scale, because the picture carries it as its device pixel
 * ratio. Fonts are loaded on first use and kept for the rest of the run.
 */
#include "canvas.h"

#include <QFontDatabase>

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {
// Shared by the whole program; at 1, design pixels and real pixels are the same.
int g_drawingScale = 1;
} // namespace

int drawingScale() { return g_drawingScale; }

// The old value is saved before it is overwritten, so nested scopes unwind correctly. The factor
// must be at least 1, because image sizes are multiplied by it.
DrawingScale::DrawingScale(int factor) : m_previous(g_drawingScale) { g_drawingScale = factor; }

DrawingScale::~DrawingScale() { g_drawingScale = m_previous; }

QImage newPicture(int width, int height, const QColor& fill)
{
    const int scale = g_drawingScale;
    QImage image(width * scale, height * scale, QImage::Format_ARGB32_Premultiplied);
    // A painter on the picture works in design pixels; the real pixels are `scale` times finer.
    if (scale != 1)
        image.setDevicePixelRatio(scale);
    // A new QImage holds undefined pixels, so the fill is needed even for a transparent picture.
    // At scale 2 a 1920 × 1040 picture has 3840 × 2080 pixels here.
    image.fill(fill);
    return image;
}

// Render hints belong to the painter, not to the picture, so a second painter on the same picture
// needs this call again.
void prepare(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
}

namespace {
QString artFamily(bool bold)
{
    // Runs once, on the first call, which needs a running QGuiApplication. When the file cannot be
    // loaded the id is -1, and a generic family name takes its place.
    static const QString regular = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        return families.isEmpty() ? QStringLiteral("Sans Serif") : families.first();
    }();
    // Has to come after the regular family, which is its fallback when the bold file cannot be
    // loaded.
    static const QString boldFamily = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"));
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        return families.isEmpty() ? regular : families.first();
    }();
    return bold ? boldFamily : regular;
}
} // namespace

QFont artFont(int pixelSize, bool bold)
{
    QFont font(artFamily(bold));
    font.setPixelSize(pixelSize);
    // The family name alone does not select a weight, so the bold flag is set as well.
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

void drawCenteredText(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
                      const QColor& color)
{
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
}

QColor mix(const QColor& a, const QColor& b, double t)
{
    // Nothing limits the result, so t must stay within 0 to 1. A channel going from 16 to 255 at t
    // = 0.65 gives 16 + 155.35, rounded to 171.
    auto lerp = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

QImage greyedOut(const QImage& picture)
{
    // Straight alpha is needed here: in premultiplied form a half-transparent pixel holds darkened
    // colours, and its grey would come out wrong.
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            const double luma = 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p);
            // Black becomes 115 and white stays 255, so dark parts lose most of their contrast. An
            // alpha of 255 becomes 153 in the next step.
            const int g = std::clamp(int(std::lround(luma * 0.55 + 255 * 0.45)), 0, 255);
            line[x] = qRgba(g, g, g, int(std::lround(qAlpha(p) * 0.6)));
        }
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace artgen

namespace artgen {

void casedStroke(QPainter& painter, const QPainterPath& path, const QColor& color, double width)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // A faint line gets a faint casing.
    painter.setPen(QPen(QColor(0x10, 0x20, 0x38, int(190 * color.alphaF())), width + 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    // The colour goes on after the casing, which would otherwise hide it, and leaves 0.8 pixel of
    // casing visible on either side.
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    painter.restore();
}

void casedLine(QPainter& painter, const QPointF& from, const QPointF& to, const QColor& color, double width)
{
    QPainterPath path(from);
    path.lineTo(to);
    casedStroke(painter, path, color, width);
}

} // namespace artgen
