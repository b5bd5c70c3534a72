/*
 * Clips the stretched rectangle to the target, works out the source column of each visible target
 * column once, then has a pixel kernel blend row by row. The rows are split into slices that share
 * the column table read-only and write separate target rows.
 */
#include "image/merge.h"

#include "image/parallel.h"
#include "image/pixel_kernels.h"

#include <algorithm>
#include <vector>

namespace orvo {

void mergeWithAlpha(Bitmap& target, const Bitmap& source, int x, int y, int width, int height)
{
    if (target.isEmpty() || source.isEmpty() || width <= 0 || height <= 0)
        return;
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    // The sum is formed in 64 bits because x + width may exceed an int.
    const int x1 = int(std::min<std::int64_t>(target.width(), std::int64_t(x) + width));
    const int y1 = int(std::min<std::int64_t>(target.height(), std::int64_t(y) + height));
    if (x0 >= x1 || y0 >= y1)
        return;
    // Nearest sampling of the source stretched to width x height: (trunc(i * sw / width), ...).
    std::vector<int> xs(std::size_t(x1 - x0));
    // Counting from x, not x0, keeps the sampling right when the left part is clipped. Two source
    // columns stretched to width 4 at x = -1 leave columns 0, 1, 1.
    for (int tx = x0; tx < x1; ++tx)
        xs[std::size_t(tx - x0)] = int(std::int64_t(tx - x) * source.width() / width);
    const bool sourceAlpha = source.hasAlpha();
    const bool targetAlpha = target.hasAlpha();
    std::uint8_t* bits = target.bits();
    const std::size_t stride = std::size_t(target.bytesPerLine());
    const detail::PixelKernels& kernels = detail::pixelKernels();
    detail::parallelSlices(std::size_t(y1 - y0), 64, [&](std::size_t begin, std::size_t end) {
        for (int ty = y0 + int(begin); ty < y0 + int(end); ++ty) {
            const int sy = int(std::int64_t(ty - y) * source.height() / height);
            const auto* src = reinterpret_cast<const std::uint32_t*>(source.constScanLine(sy));
            auto* dst = reinterpret_cast<std::uint32_t*>(bits + std::size_t(ty) * stride) + x0;
            kernels.mergeRow(src, xs.data(), dst, xs.size(), sourceAlpha, targetAlpha);
        }
    });
}

void mergeWithAlpha(Bitmap& target, const Bitmap& source, int x, int y)
{
    mergeWithAlpha(target, source, x, y, source.width(), source.height());
}

} // namespace orvo
