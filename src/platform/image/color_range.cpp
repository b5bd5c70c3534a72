/*
 * Recolours or makes transparent the pixels whose red, green and blue all lie within a per-channel
 * range, inclusive at both ends. The public functions turn the range into a Bounds, capture it in
 * a small lambda and let mapPixels() run that lambda over the rows, in place or from one bitmap
 * into another. The range tests ignore alpha: the transparency step replaces only the alpha byte,
 * the cast only the three colour bytes. Empty bitmaps come back untouched.
 */
#include "platform/image/color_range.h"

#include "platform/image/parallel.h"

#include <bit>
#include <cstring>

namespace orvo {

namespace {

static_assert(std::endian::native == std::endian::little, "pixels are read as 0xAABBGGRR words");

// A range as unsigned offsets, so that each channel test is one subtraction and one compare;
// kept in locals so that the compiler need not reload it after every pixel written.
struct Bounds {
    // The offsets must stay declared before the spans: members are initialised in declaration
    // order, and each span is computed from its offset.
    std::uint32_t r0, g0, b0, rSpan, gSpan, bSpan;
    bool empty;
    explicit Bounds(const ColorRange& range)
        : r0(colorRed(range.min)), g0(colorGreen(range.min)), b0(colorBlue(range.min)),
          rSpan(std::uint32_t(colorRed(range.max) - r0)), gSpan(std::uint32_t(colorGreen(range.max) - g0)),
          bSpan(std::uint32_t(colorBlue(range.max) - b0)),
          empty(colorRed(range.max) < r0 || colorGreen(range.max) < g0 || colorBlue(range.max) < b0)
    {
    }
    bool contains(std::uint32_t px) const
    {
        // A channel below the minimum wraps to a huge number and fails the one compare: with
        // 10..20 the span is 10, and 9 gives 0xFFFFFFFF. A reversed range wraps its span too, so
        // 20..10 would accept 5; hence the test of `empty`.
        return !empty && ((px & 0xFF) - r0) <= rSpan && (((px >> 8) & 0xFF) - g0) <= gSpan
            && (((px >> 16) & 0xFF) - b0) <= bSpan;
    }
};

// Maps every pixel word of `source` through op into `target` (which may be the same buffer),
// on worker threads for large pictures.
template <typename Op>
void mapPixels(const std::uint8_t* source, std::uint8_t* target, int width, int height, Op op)
{
    const std::size_t w = std::size_t(width);
    detail::parallelRows(height, width, [=](int begin, int end) {
        for (std::size_t i = std::size_t(begin) * w, stop = std::size_t(end) * w; i < stop; ++i) {
            std::uint32_t px;
            std::memcpy(&px, source + i * 4, 4);
            px = op(px);
            std::memcpy(target + i * 4, &px, 4);
        }
    });
}

} // namespace

void makeColorRangeTransparent(Bitmap& bitmap, const ColorRange& range, std::uint8_t alpha)
{
    if (bitmap.isEmpty() || (!bitmap.hasAlpha() && alpha == 255))
        return;
    bitmap.setHasAlpha(true);
    const Bounds bounds(range);
    const std::uint32_t a = std::uint32_t(alpha) << 24;
    std::uint8_t* bits = bitmap.bits();
    mapPixels(bits, bits, bitmap.width(), bitmap.height(),
              [=](std::uint32_t px) { return bounds.contains(px) ? (px & 0x00FFFFFFu) | a : px; });
}

void castColorRange(Bitmap& bitmap, const ColorRange& range, Color color)
{
    if (bitmap.isEmpty())
        return;
    const Bounds bounds(range);
    const std::uint32_t rgb = color & 0x00FFFFFFu;
    std::uint8_t* bits = bitmap.bits();
    mapPixels(bits, bits, bitmap.width(), bitmap.height(),
              [=](std::uint32_t px) { return bounds.contains(px) ? (px & 0xFF000000u) | rgb : px; });
}

Bitmap colorRangeRecolored(const Bitmap& source, const ColorRange& transparentRange, std::uint8_t alpha,
                           const ColorRange& castRange, Color color)
{
    if (source.isEmpty())
        return source;
    // Any alpha below 255 gives the result an alpha channel, even if no pixel falls in the range.
    const bool hasAlpha = source.hasAlpha() || alpha != 255;
    Bitmap out(source.width(), source.height(), hasAlpha, Bitmap::Init::Uninitialized);
    const Bounds transparent(transparentRange), cast(castRange);
    const std::uint32_t a = std::uint32_t(alpha) << 24;
    const std::uint32_t rgb = color & 0x00FFFFFFu;
    mapPixels(source.constBits(), out.bits(), source.width(), source.height(), [=](std::uint32_t px) {
        // Both tests read the source pixel, so the cast cannot move a pixel into or out of the
        // transparent range. With alpha 0 and colour 0x0000FF, a pixel 0xFF101010 inside both
        // ranges becomes 0x000000FF.
        const std::uint32_t alphaPart = transparent.contains(px) ? a : (px & 0xFF000000u);
        const std::uint32_t colourPart = cast.contains(px) ? rgb : (px & 0x00FFFFFFu);
        return alphaPart | colourPart;
    });
    return out;
}

void tint(Bitmap& bitmap, Color color)
{
    // Both ends count: (128, 128, 128) is replaced, while (129, 0, 0) stays because one channel is
    // outside.
    castColorRange(bitmap, ColorRange{makeColor(0, 0, 0), makeColor(128, 128, 128)}, color);
}

Bitmap tinted(const Bitmap& bitmap, Color color)
{
    Bitmap out = bitmap;
    tint(out, color);
    return out;
}

} // namespace orvo
