#include "image/color_range.h"

#include "image/parallel.h"

#include <bit>

namespace orvo {

namespace {

static_assert(std::endian::native == std::endian::little, "pixels are read as 0xAABBGGRR words");

// A range as unsigned offsets, so that each channel test is one subtraction and one compare
// without branches (the loops below then vectorise). An empty range starts at 256, which no
// channel reaches. Kept in locals so that nothing is reloaded after each pixel written.
struct Bounds {
    std::uint32_t r0, g0, b0, rSpan, gSpan, bSpan;
    explicit Bounds(const ColorRange& range)
    {
        const bool empty = colorRed(range.max) < colorRed(range.min) || colorGreen(range.max) < colorGreen(range.min)
                        || colorBlue(range.max) < colorBlue(range.min);
        r0 = empty ? 256 : colorRed(range.min);
        g0 = colorGreen(range.min);
        b0 = colorBlue(range.min);
        rSpan = empty ? 0 : std::uint32_t(colorRed(range.max) - colorRed(range.min));
        gSpan = std::uint32_t(colorGreen(range.max) - colorGreen(range.min));
        bSpan = std::uint32_t(colorBlue(range.max) - colorBlue(range.min));
    }
    // All ones when the pixel's colour lies in the range, else zero.
    std::uint32_t mask(std::uint32_t px) const
    {
        const std::uint32_t in = std::uint32_t(((px & 0xFF) - r0) <= rSpan)
                               & std::uint32_t((((px >> 8) & 0xFF) - g0) <= gSpan)
                               & std::uint32_t((((px >> 16) & 0xFF) - b0) <= bSpan);
        return 0u - in;
    }
};

constexpr std::uint32_t kAlphaBits = 0xFF000000u;
constexpr std::uint32_t kColourBits = 0x00FFFFFFu;

// Maps every pixel word of `source` through op into `target` (which may be the same buffer),
// on worker threads for large pictures. Pixel buffers come from malloc, so they hold 32-bit
// words suitably aligned.
template <typename Op>
void mapPixels(const std::uint8_t* source, std::uint8_t* target, int width, int height, Op op)
{
    const auto* in = reinterpret_cast<const std::uint32_t*>(source);
    auto* out = reinterpret_cast<std::uint32_t*>(target);
    const std::size_t w = std::size_t(width);
    detail::parallelRows(height, width, [=](int begin, int end) {
        for (std::size_t i = std::size_t(begin) * w, stop = std::size_t(end) * w; i < stop; ++i)
            out[i] = op(in[i]);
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
              [=](std::uint32_t px) { return px ^ ((px ^ a) & kAlphaBits & bounds.mask(px)); });
}

void castColorRange(Bitmap& bitmap, const ColorRange& range, Color color)
{
    if (bitmap.isEmpty())
        return;
    const Bounds bounds(range);
    const std::uint32_t rgb = color & kColourBits;
    std::uint8_t* bits = bitmap.bits();
    mapPixels(bits, bits, bitmap.width(), bitmap.height(),
              [=](std::uint32_t px) { return px ^ ((px ^ rgb) & kColourBits & bounds.mask(px)); });
}

Bitmap colorRangeRecolored(const Bitmap& source, const ColorRange& transparentRange, std::uint8_t alpha,
                           const ColorRange& castRange, Color color)
{
    if (source.isEmpty())
        return source;
    const bool hasAlpha = source.hasAlpha() || alpha != 255;
    Bitmap out(source.width(), source.height(), hasAlpha, Bitmap::Init::Uninitialized);
    const Bounds transparent(transparentRange), cast(castRange);
    const std::uint32_t a = std::uint32_t(alpha) << 24;
    const std::uint32_t rgb = color & kColourBits;
    mapPixels(source.constBits(), out.bits(), source.width(), source.height(), [=](std::uint32_t px) {
        const std::uint32_t select = (kAlphaBits & transparent.mask(px)) | (kColourBits & cast.mask(px));
        return px ^ ((px ^ (a | rgb)) & select);
    });
    return out;
}

void tint(Bitmap& bitmap, Color color)
{
    castColorRange(bitmap, ColorRange{makeColor(0, 0, 0), makeColor(128, 128, 128)}, color);
}

Bitmap tinted(const Bitmap& bitmap, Color color)
{
    Bitmap out = bitmap;
    tint(out, color);
    return out;
}

} // namespace orvo
