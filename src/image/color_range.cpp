#include "image/color_range.h"

#include "image/parallel.h"
#include "image/pixel_kernels.h"

#include <bit>

namespace orvo {

namespace {

static_assert(std::endian::native == std::endian::little, "pixels are read as 0xAABBGGRR words");

constexpr std::uint32_t kAlphaBits = 0xFF000000u;
constexpr std::uint32_t kColourBits = 0x00FFFFFFu;
// Results larger than this go past the caches: they would only push out what is read next.
constexpr std::size_t kStreamedBytes = std::size_t(16) << 20;

// A colour range as the kernels' box: its channels' bounds, and any alpha.
void setBox(const ColorRange& range, std::uint32_t& low, std::uint32_t& high)
{
    low = range.min & kColourBits;
    high = (range.max & kColourBits) | kAlphaBits;
}

// Applies the rule to every pixel of `source` into `target` (which may be the same buffer), on
// worker threads for large pictures. Pixel buffers come from malloc, so they hold 32-bit words
// suitably aligned.
void recolorPixels(const std::uint8_t* source, std::uint8_t* target, int width, int height, detail::RecolorRule rule)
{
    const auto* in = reinterpret_cast<const std::uint32_t*>(source);
    auto* out = reinterpret_cast<std::uint32_t*>(target);
    const std::size_t w = std::size_t(width);
    rule.streamStores = w * std::size_t(height) * 4 >= kStreamedBytes;
    const detail::PixelKernels& kernels = detail::pixelKernels();
    detail::parallelRows(height, width, [=, &kernels](int begin, int end) {
        const std::size_t first = std::size_t(begin) * w;
        kernels.recolor(in + first, out + first, std::size_t(end - begin) * w, rule);
    });
}

} // namespace

void makeColorRangeTransparent(Bitmap& bitmap, const ColorRange& range, std::uint8_t alpha)
{
    if (bitmap.isEmpty() || (!bitmap.hasAlpha() && alpha == 255))
        return;
    bitmap.setHasAlpha(true);
    detail::RecolorRule rule;
    setBox(range, rule.lowA, rule.highA);
    rule.bitsA = kAlphaBits;
    rule.value = std::uint32_t(alpha) << 24;
    std::uint8_t* bits = bitmap.bits();
    recolorPixels(bits, bits, bitmap.width(), bitmap.height(), rule);
}

void castColorRange(Bitmap& bitmap, const ColorRange& range, Color color)
{
    if (bitmap.isEmpty())
        return;
    detail::RecolorRule rule;
    setBox(range, rule.lowA, rule.highA);
    rule.bitsA = kColourBits;
    rule.value = color & kColourBits;
    std::uint8_t* bits = bitmap.bits();
    recolorPixels(bits, bits, bitmap.width(), bitmap.height(), rule);
}

Bitmap colorRangeRecolored(const Bitmap& source, const ColorRange& transparentRange, std::uint8_t alpha,
                           const ColorRange& castRange, Color color)
{
    if (source.isEmpty())
        return source;
    const bool hasAlpha = source.hasAlpha() || alpha != 255;
    Bitmap out(source.width(), source.height(), hasAlpha, Bitmap::Init::Uninitialized);
    detail::RecolorRule rule;
    setBox(transparentRange, rule.lowA, rule.highA);
    rule.bitsA = kAlphaBits;
    setBox(castRange, rule.lowB, rule.highB);
    rule.bitsB = kColourBits;
    rule.value = (std::uint32_t(alpha) << 24) | (color & kColourBits);
    recolorPixels(source.constBits(), out.bits(), source.width(), source.height(), rule);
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
