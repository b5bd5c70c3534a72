/*
 * Paints directly on the four-byte pixels of a bitmap: fill overwrites them in parallel bands of
 * rows, while roundCorners clears only the alpha byte of pixels beyond the corner ellipses, on the
 * calling thread. Both leave an empty bitmap alone.
 */
#include "image/fill.h"

#include "image/parallel.h"

#include <algorithm>
#include <cstring>

namespace orvo {

void fill(Bitmap& bitmap, Color color, std::uint8_t alpha)
{
    if (bitmap.isEmpty())
        return;
    const std::uint8_t px[4] = {colorRed(color), colorGreen(color), colorBlue(color),
                                bitmap.hasAlpha() ? alpha : std::uint8_t(255)};
    std::uint8_t* bits = bitmap.bits();
    const int w = bitmap.width();
    detail::parallelRows(bitmap.height(), w, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint8_t* row = bits + std::size_t(y) * std::size_t(w) * 4;
            for (int x = 0; x < w; ++x)
                std::memcpy(row + std::size_t(x) * 4, px, 4);
        }
    });
}

void roundCorners(Bitmap& bitmap, int rx, int ry)
{
    if (bitmap.isEmpty() || rx <= 0 || ry <= 0)
        return;
    const int w = bitmap.width(), h = bitmap.height();
    const double a = std::min(double(rx), w / 2.0);
    const double b = std::min(double(ry), h / 2.0);
    bitmap.setHasAlpha(true);
    // Distance of a pixel centre into a corner square, measured from that corner's ellipse centre.
    auto outside = [&](double cx, double cy) {
        // Offsets are scaled by the radii, so the ellipse becomes the unit circle. With w = h = 4
        // and radii 2, pixel (0, 0) gives 0.75 twice, sum 1.125, outside; pixel (1, 0) gives 0.25
        // and 0.75, sum 0.625, inside.
        const double dx = cx < a ? (a - cx) / a : (cx > w - a ? (cx - (w - a)) / a : 0.0);
        const double dy = cy < b ? (b - cy) / b : (cy > h - b ? (cy - (h - b)) / b : 0.0);
        return dx > 0 && dy > 0 && dx * dx + dy * dy > 1.0;
    };
    for (int y = 0; y < h; ++y) {
        const double cy = y + 0.5;
        // Between the corner bands dy is 0, so no pixel of the row can be outside.
        if (cy >= b && cy <= h - b)
            continue;
        std::uint8_t* row = bitmap.scanLine(y);
        for (int x = 0; x < w; ++x)
            if (outside(x + 0.5, cy))
                row[std::size_t(x) * 4 + 3] = 0;
    }
}

} // namespace orvo
