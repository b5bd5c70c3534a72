#include "platform/image/color_range.h"

#include "platform/image/parallel.h"

namespace orvo {

namespace {

// Runs op(pixel) over every pixel, on worker threads for large pictures.
template <typename Op>
void forEachPixel(Bitmap& bitmap, Op op)
{
    if (bitmap.isEmpty())
        return;
    std::uint8_t* bits = bitmap.bits();
    const std::size_t w = std::size_t(bitmap.width());
    detail::parallelRows(bitmap.height(), bitmap.width(), [&](int begin, int end) {
        std::uint8_t* p = bits + std::size_t(begin) * w * 4;
        for (std::uint8_t* stop = bits + std::size_t(end) * w * 4; p < stop; p += 4)
            op(p);
    });
}

} // namespace

void makeColorRangeTransparent(Bitmap& bitmap, const ColorRange& range, std::uint8_t alpha)
{
    if (!bitmap.hasAlpha() && alpha == 255)
        return;
    bitmap.setHasAlpha(true);
    forEachPixel(bitmap, [&](std::uint8_t* p) {
        if (range.contains(p[0], p[1], p[2]))
            p[3] = alpha;
    });
}

void castColorRange(Bitmap& bitmap, const ColorRange& range, Color color)
{
    const std::uint8_t r = colorRed(color), g = colorGreen(color), b = colorBlue(color);
    forEachPixel(bitmap, [&](std::uint8_t* p) {
        if (range.contains(p[0], p[1], p[2]))
            p[0] = r, p[1] = g, p[2] = b;
    });
}

Bitmap colorRangeRecolored(const Bitmap& source, const ColorRange& transparentRange, std::uint8_t alpha,
                           const ColorRange& castRange, Color color)
{
    if (source.isEmpty())
        return source;
    const bool hasAlpha = source.hasAlpha() || alpha != 255;
    Bitmap out(source.width(), source.height(), hasAlpha, Bitmap::Init::Uninitialized);
    const std::uint8_t cr = colorRed(color), cg = colorGreen(color), cb = colorBlue(color);
    const std::uint8_t* in = source.constBits();
    std::uint8_t* dst = out.bits();
    const std::size_t w = std::size_t(source.width());
    detail::parallelRows(source.height(), source.width(), [&](int begin, int end) {
        for (std::size_t i = std::size_t(begin) * w * 4, stop = std::size_t(end) * w * 4; i < stop; i += 4) {
            const std::uint8_t r = in[i], g = in[i + 1], b = in[i + 2];
            const bool cast = castRange.contains(r, g, b);
            dst[i] = cast ? cr : r;
            dst[i + 1] = cast ? cg : g;
            dst[i + 2] = cast ? cb : b;
            dst[i + 3] = transparentRange.contains(r, g, b) ? alpha : in[i + 3];
        }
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
