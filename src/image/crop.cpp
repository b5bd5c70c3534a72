#include "image/crop.h"

#include "image/parallel.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <mutex>

namespace orvo {

namespace {

Rect clipped(const Bitmap& bitmap, const Rect& r)
{
    return Rect{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, bitmap.width()),
                std::min(r.bottom, bitmap.height())};
}

} // namespace

Bitmap cropped(const Bitmap& bitmap, const Rect& r)
{
    const Rect c = clipped(bitmap, r);
    if (c.isEmpty()) {
        Bitmap empty;
        empty.setHasAlpha(bitmap.hasAlpha());
        return empty;
    }
    if (c == Rect{0, 0, bitmap.width(), bitmap.height()})
        return bitmap;
    Bitmap out(c.width(), c.height(), bitmap.hasAlpha(), Bitmap::Init::Uninitialized);
    for (int y = 0; y < c.height(); ++y)
        std::memcpy(out.scanLine(y), bitmap.constScanLine(c.top + y) + std::size_t(c.left) * 4,
                    std::size_t(out.bytesPerLine()));
    return out;
}

void crop(Bitmap& bitmap, const Rect& r)
{
    bitmap = cropped(bitmap, r);
}

Color dominantColor(const Bitmap& bitmap)
{
    if (bitmap.isEmpty())
        return 0;
    // Exact counting in three passes that stay in cache: the pixels are sorted by blue value
    // (keeping only red and green, two bytes each), then each blue value's pixels are counted
    // in a table of 65,536 counters. Chunks and bands are fixed, so threads do not change the
    // answer.
    const std::size_t pixelCount = std::size_t(bitmap.width()) * std::size_t(bitmap.height());
    const std::uint8_t* pixels = bitmap.constBits();
    const std::size_t chunkCount = std::min<std::size_t>(64, (pixelCount + 65535) / 65536);
    const std::size_t chunkSize = (pixelCount + chunkCount - 1) / chunkCount;
    using BlueCounts = std::array<std::size_t, 256>;

    std::vector<BlueCounts> perChunk(chunkCount, BlueCounts{});
    detail::parallelSlices(chunkCount, 1, [&](std::size_t c, std::size_t) {
        for (std::size_t i = c * chunkSize, end = std::min(pixelCount, i + chunkSize); i < end; ++i)
            ++perChunk[c][pixels[i * 4 + 2]];
    });
    // Where each chunk writes its pixels of each blue value, and where each blue value starts.
    std::vector<BlueCounts> writeAt(chunkCount);
    std::array<std::size_t, 257> bandStart{};
    for (std::size_t blue = 0, at = 0; blue < 256; ++blue) {
        bandStart[blue] = at;
        for (std::size_t c = 0; c < chunkCount; ++c) {
            writeAt[c][blue] = at;
            at += perChunk[c][blue];
        }
        bandStart[blue + 1] = at;
    }
    const auto redGreen = std::make_unique_for_overwrite<std::uint16_t[]>(pixelCount);
    detail::parallelSlices(chunkCount, 1, [&](std::size_t c, std::size_t) {
        BlueCounts& at = writeAt[c];
        for (std::size_t i = c * chunkSize, end = std::min(pixelCount, i + chunkSize); i < end; ++i) {
            const std::uint8_t* p = pixels + i * 4;
            redGreen[at[p[2]]++] = std::uint16_t(p[0] | (p[1] << 8));
        }
    });

    std::mutex bestMutex;
    std::uint32_t bestCount = 0;
    Color best = 0;
    // A small picture is counted on this thread: starting workers, each with its own table,
    // would cost more than the counting.
    const std::size_t bluesPerSlice = pixelCount < (std::size_t(1) << 20) ? 256 : 16;
    detail::parallelSlices(256, bluesPerSlice, [&](std::size_t blueBegin, std::size_t blueEnd) {
        // The table is cleared once; after each band only the counters it touched are reset,
        // so a band costs its pixels, not the table's size.
        std::vector<std::uint32_t> counts(65536, 0);
        for (std::size_t blue = blueBegin; blue < blueEnd; ++blue) {
            const std::size_t begin = bandStart[blue], end = bandStart[blue + 1];
            if (begin == end)
                continue;
            // The most frequent red-green pair, the lower one on a tie (within one blue value
            // the lower pair is the lower Color): every pair that ends with the top count
            // reached it at some point and was compared then.
            std::uint32_t top = 0;
            std::uint16_t topPair = 0;
            for (std::size_t i = begin; i < end; ++i) {
                const std::uint16_t pair = redGreen[i];
                const std::uint32_t count = ++counts[pair];
                if (count > top || (count == top && pair < topPair))
                    top = count, topPair = pair;
            }
            for (std::size_t i = begin; i < end; ++i)
                counts[redGreen[i]] = 0;
            const Color color = Color(topPair) | Color(blue << 16);
            std::lock_guard lock(bestMutex);
            if (top > bestCount || (top == bestCount && color < best))
                bestCount = top, best = color;
        }
    });
    return best;
}

Rect autoCropRect(const Bitmap& bitmap, Color background, int tolerance)
{
    const int w = bitmap.width(), h = bitmap.height();
    const Rect whole{0, 0, w, h};
    if (bitmap.isEmpty())
        return whole;
    const int br = colorRed(background), bg = colorGreen(background), bb = colorBlue(background);
    auto isBackground = [&](const std::uint8_t* p) {
        return std::abs(p[0] - br) <= tolerance && std::abs(p[1] - bg) <= tolerance && std::abs(p[2] - bb) <= tolerance;
    };
    std::mutex boundsMutex;
    Rect bounds{w, h, 0, 0}; // grows as content is found; stays inverted when there is none
    detail::parallelRows(h, w, [&](int begin, int end) {
        Rect local{w, h, 0, 0};
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* row = bitmap.constScanLine(y);
            int left = 0;
            while (left < w && isBackground(row + std::size_t(left) * 4))
                ++left;
            if (left == w)
                continue;
            int right = w - 1;
            while (isBackground(row + std::size_t(right) * 4))
                --right;
            local = Rect{std::min(local.left, left), std::min(local.top, y), std::max(local.right, right + 1),
                         std::max(local.bottom, y + 1)};
        }
        std::lock_guard lock(boundsMutex);
        bounds = Rect{std::min(bounds.left, local.left), std::min(bounds.top, local.top),
                      std::max(bounds.right, local.right), std::max(bounds.bottom, local.bottom)};
    });
    return bounds.isEmpty() ? whole : bounds;
}

} // namespace orvo
