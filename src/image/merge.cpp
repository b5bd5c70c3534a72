#include "image/merge.h"

#include "image/parallel.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvo {

namespace {

// Source over target for one pixel; the opaque and transparent cases give what the general
// formula gives, without the arithmetic.
inline void blendPixel(std::uint8_t* d, const std::uint8_t* s, int sa, int da, bool keepTargetOpaque)
{
    if (sa == 255) {
        d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = 255;
        return;
    }
    if (sa == 0) {
        if (da == 0)
            d[0] = s[0], d[1] = s[1], d[2] = s[2];
        return;
    }
    const double as = sa / 255.0, ad = da / 255.0;
    const double ar = as + ad * (1.0 - as);
    for (int c = 0; c < 3; ++c)
        d[c] = std::uint8_t(std::clamp(std::nearbyint((s[c] * as + d[c] * ad * (1.0 - as)) / ar), 0.0, 255.0));
    d[3] = keepTargetOpaque ? 255 : std::uint8_t(std::nearbyint(ar * 255.0));
}

} // namespace

void mergeWithAlpha(Bitmap& target, const Bitmap& source, int x, int y, int width, int height)
{
    if (target.isEmpty() || source.isEmpty() || width <= 0 || height <= 0)
        return;
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = int(std::min<std::int64_t>(target.width(), std::int64_t(x) + width));
    const int y1 = int(std::min<std::int64_t>(target.height(), std::int64_t(y) + height));
    if (x0 >= x1 || y0 >= y1)
        return;
    // Nearest sampling of the source stretched to width x height: (trunc(i * sw / width), ...).
    std::vector<int> xs(std::size_t(x1 - x0));
    for (int tx = x0; tx < x1; ++tx)
        xs[std::size_t(tx - x0)] = int(std::int64_t(tx - x) * source.width() / width);
    const bool sourceAlpha = source.hasAlpha();
    const bool targetAlpha = target.hasAlpha();
    std::uint8_t* bits = target.bits();
    const std::size_t stride = std::size_t(target.bytesPerLine());
    detail::parallelSlices(std::size_t(y1 - y0), 64, [&](std::size_t begin, std::size_t end) {
        for (int ty = y0 + int(begin); ty < y0 + int(end); ++ty) {
            const int sy = int(std::int64_t(ty - y) * source.height() / height);
            const std::uint8_t* src = source.constScanLine(sy);
            std::uint8_t* dst = bits + std::size_t(ty) * stride;
            for (int tx = x0; tx < x1; ++tx) {
                const std::uint8_t* s = src + std::size_t(xs[std::size_t(tx - x0)]) * 4;
                std::uint8_t* d = dst + std::size_t(tx) * 4;
                blendPixel(d, s, sourceAlpha ? s[3] : 255, targetAlpha ? d[3] : 255, !targetAlpha);
            }
        }
    });
}

void mergeWithAlpha(Bitmap& target, const Bitmap& source, int x, int y)
{
    mergeWithAlpha(target, source, x, y, source.width(), source.height());
}

} // namespace orvo
