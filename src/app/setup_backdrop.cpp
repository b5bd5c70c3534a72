/*
 * Fills the space around the set-up background with the colours of its edge pixels.
 * PaintSetUpBackdrop checks the mode and layer 0, works out where the picture lies on the surface,
 * and hands over to PaintEdgeExtension. That one measures the gap on each side, then paints four
 * side bands and four corners, skipping empty ones.
 */
#include "app/setup_backdrop.h"

#include "app/main_window.h"
#include "image/qt/qimage_convert.h"
#include "platform/surface/drawing_surface.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <algorithm>

namespace orvo {

void PaintEdgeExtension(QPainter& painter, const QImage& picture, QPoint at, QSize area)
{
    if (picture.isNull())
        return;
    const QRect inside(at, picture.size());
    const QRect whole(QPoint(0, 0), area);
    if (inside.contains(whole))
        return;
    const int w = picture.width();
    const int h = picture.height();
    // Bands beyond the picture's sides and corners, as far as the area reaches.
    const int leftWidth = std::max(0, inside.left());
    // A picture reaching past the area gives a negative gap, cut to 0. With 1920 × 1040 at (320,
    // 180) in 2560 × 1400, the right band is 2560 - 320 - 1920 = 320 wide and the bottom one 180
    // high.
    const int rightWidth = std::max(0, area.width() - inside.left() - w);
    const int topHeight = std::max(0, inside.top());
    const int bottomHeight = std::max(0, area.height() - inside.top() - h);

    painter.save();
    // Source mode replaces what is beneath, alpha included, instead of blending with it.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // A one-pixel row or column stretched across a band repeats it pixel for pixel.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    auto stretch = [&](const QRect& target, const QRect& source) {
        if (!target.isEmpty())
            painter.drawImage(target, picture, source);
    };
    stretch(QRect(inside.left(), 0, w, topHeight), QRect(0, 0, w, 1));
    // QRect's bottom() and right() are the last row and column inside, so the band begins one
    // further on.
    stretch(QRect(inside.left(), inside.bottom() + 1, w, bottomHeight), QRect(0, h - 1, w, 1));
    stretch(QRect(0, inside.top(), leftWidth, h), QRect(0, 0, 1, h));
    stretch(QRect(inside.right() + 1, inside.top(), rightWidth, h), QRect(w - 1, 0, 1, h));
    auto corner = [&](const QRect& target, int x, int y) {
        if (!target.isEmpty())
            painter.fillRect(target, picture.pixelColor(x, y));
    };
    corner(QRect(0, 0, leftWidth, topHeight), 0, 0);
    corner(QRect(inside.right() + 1, 0, rightWidth, topHeight), w - 1, 0);
    corner(QRect(0, inside.bottom() + 1, leftWidth, bottomHeight), 0, h - 1);
    corner(QRect(inside.right() + 1, inside.bottom() + 1, rightWidth, bottomHeight), w - 1, h - 1);
    painter.restore();
}

void PaintSetUpBackdrop(QPainter& painter, const TfmMain& main)
{
    if (main.TransparentForm() || main.TransparentWnd())
        return;
    const DrawingSurface& surface = *main.workArea;
    const SurfaceLayer& background = surface.layer(0);
    if (!background.Visible || background.bitmap.isEmpty())
        return;
    // The layer's position counts from the surface's margin, while the painter's area starts at
    // (0, 0), so both are added.
    const QPoint at = surface.margin() + QPoint(background.PosX, background.PosY);
    PaintEdgeExtension(painter, toQImage(background.bitmap), at, surface.size());
}

} // namespace orvo
