/*
 * Cuts rectangles out of bitmaps, finds the most frequent colour, and finds the box that remains
 * once a border of background colour is taken away. Rectangles are half-open: right and bottom are
 * one past the last pixel. The two searches split their work among workers, which gather results
 * in locals and merge them under a mutex, so the outcome does not depend on which worker finishes
 * first.
 */
#include "platform/image/crop.h"

#include "platform/image/parallel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace orvo {

namespace {

// A rectangle wholly outside comes back inverted: on a picture 100 wide, 150..200 becomes left
// 150, right 100. Callers must test isEmpty() before using its size.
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
        // Even an empty result keeps the alpha flag of its source.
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
    // One counter per colour, indexed by the Color value. Each worker owns one band of blue
    // values, so the counters need no locking and the bands are scanned in value order.
    constexpr std::size_t kColors = std::size_t(1) << 24;
    struct Free {
        void operator()(std::uint32_t* p) const { std::free(p); }
    };
    // 2^24 counters of 4 bytes take 64 MiB whatever the picture's size; calloc supplies them
    // already zeroed.
    std::unique_ptr<std::uint32_t[], Free> counts(static_cast<std::uint32_t*>(std::calloc(kColors, 4)));
    if (!counts)
        throw std::bad_alloc();
    const std::uint8_t* pixels = bitmap.constBits();
    const std::size_t pixelCount = std::size_t(bitmap.width()) * std::size_t(bitmap.height());
    // Each slice reads the whole picture, so below 1,048,576 pixels all 256 blues are asked for as
    // one slice. Larger pictures use slices of 16 blues.
    const std::size_t bluesPerBand = pixelCount < (1u << 20) ? 256 : 16;
    std::mutex bestMutex;
    std::uint32_t bestCount = 0;
    Color best = 0;
    detail::parallelSlices(256, bluesPerBand, [&](std::size_t blueBegin, std::size_t blueEnd) {
        for (std::size_t i = 0; i < pixelCount; ++i) {
            const std::uint8_t* p = pixels + i * 4;
            if (p[2] >= blueBegin && p[2] < blueEnd)
                ++counts[makeColor(p[0], p[1], p[2])];
        }
        std::uint32_t bandCount = 0;
        Color bandBest = 0;
        // Blue is the top byte of the index: blues 16 to 31 cover counters 0x100000 to 0x1FFFFF.
        // The strict compare keeps the lowest colour among equals.
        for (std::size_t c = blueBegin << 16; c < (blueEnd << 16); ++c)
            if (counts[c] > bandCount)
                bandCount = counts[c], bandBest = Color(c);
        std::lock_guard lock(bestMutex);
        // The lower Color value also wins a tie between bands: if 0x000010 and 0x200000 both occur
        // 50 times, the answer is 0x000010 in whatever order the bands finish.
        if (bandCount > bestCount || (bandCount == bestCount && bandCount > 0 && bandBest < best))
            bestCount = bandCount, best = bandBest;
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
        // The tolerance applies to each channel separately and alpha is ignored: against 250 with
        // tolerance 5, 245 is background and 244 is not.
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
            // Needs no lower limit: the scan from the left stopped at a content pixel, so this one
            // stops there at the latest.
            while (isBackground(row + std::size_t(right) * 4))
                --right;
            // Adding 1 makes the edges exclusive: content in columns 3 to 6 gives left 3, right 7.
            local = Rect{std::min(local.left, left), std::min(local.top, y), std::max(local.right, right + 1),
                         std::max(local.bottom, y + 1)};
        }
        std::lock_guard lock(boundsMutex);
        // A worker that met only background still holds the inverted rectangle, which leaves the
        // minima and maxima unchanged.
        bounds = Rect{std::min(bounds.left, local.left), std::min(bounds.top, local.top),
                      std::max(bounds.right, local.right), std::max(bounds.bottom, local.bottom)};
    });
    // A picture that is all background is kept whole, not cropped to nothing.
    return bounds.isEmpty() ? whole : bounds;
}

} // namespace orvo
