#include "platform/surface/prepared_picture.h"

#include "image/parallel.h"

#include <QRgb>

#include <atomic>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvo {

namespace {

// A pixel's bytes R, G, B, A read as one little-endian word, turned into Qt's 0xAARRGGBB.
inline std::uint32_t argbOf(std::uint32_t rgba)
{
    return (rgba & 0xff00ff00u) | ((rgba & 0xffu) << 16) | ((rgba >> 16) & 0xffu);
}

// One row into premultiplied 0xAARRGGBB; returns the AND of its pixels' words. Each channel c
// becomes (t + (t >> 8) + 0x80) >> 8 with t = c * alpha, as qPremultiply computes it.
std::uint32_t premultiplyRow(const std::uint32_t* in, std::uint32_t* out, int width)
{
    std::uint32_t all = 0xffffffffu;
    int x = 0;
#if defined(__SSE2__)
    const __m128i alphaMask = _mm_set1_epi32(int(0xff000000u));
    const __m128i greenAlpha = _mm_set1_epi32(int(0xff00ff00u));
    const __m128i lowByte = _mm_set1_epi32(0xff);
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i zero = _mm_setzero_si128();
    __m128i every = _mm_set1_epi32(-1);
    const auto scale = [&](__m128i channels) {
        __m128i alpha = _mm_shufflelo_epi16(channels, _MM_SHUFFLE(3, 3, 3, 3));
        alpha = _mm_shufflehi_epi16(alpha, _MM_SHUFFLE(3, 3, 3, 3));
        __m128i t = _mm_mullo_epi16(channels, alpha); // at most 255 * 255: no overflow below
        t = _mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), half);
        return _mm_srli_epi16(t, 8);
    };
    for (; x + 4 <= width; x += 4) {
        const __m128i rgba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        every = _mm_and_si128(every, rgba);
        const __m128i argb =
            _mm_or_si128(_mm_and_si128(rgba, greenAlpha),
                         _mm_or_si128(_mm_slli_epi32(_mm_and_si128(rgba, lowByte), 16),
                                      _mm_and_si128(_mm_srli_epi32(rgba, 16), lowByte)));
        // Four opaque pixels, the common case of a photo, are what they are.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(rgba, alphaMask), alphaMask)) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), argb);
            continue;
        }
        const __m128i scaled =
            _mm_packus_epi16(scale(_mm_unpacklo_epi8(argb, zero)), scale(_mm_unpackhi_epi8(argb, zero)));
        // The alpha byte was scaled by itself above; it keeps its own value.
        const __m128i result = _mm_or_si128(_mm_andnot_si128(alphaMask, scaled), _mm_and_si128(argb, alphaMask));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), result);
    }
    alignas(16) std::uint32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), every);
    all = lanes[0] & lanes[1] & lanes[2] & lanes[3];
#endif
    for (; x < width; ++x) {
        all &= in[x];
        out[x] = qPremultiply(argbOf(in[x]));
    }
    return all;
}

void opaqueRow(const std::uint32_t* in, std::uint32_t* out, int width)
{
    for (int x = 0; x < width; ++x)
        out[x] = 0xff000000u | argbOf(in[x]);
}

} // namespace

QImage preparedCanvas(const Bitmap& source, QImage reuse)
{
    if (source.isEmpty())
        return {};
    const QImage::Format format = source.hasAlpha() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const bool fits = reuse.format() == format && reuse.width() == source.width() &&
                      reuse.height() == source.height() && reuse.isDetached();
    QImage image = fits ? std::move(reuse) : QImage(source.width(), source.height(), format);
    image.setDevicePixelRatio(1.0);
    return image;
}

bool prepareRows(const Bitmap& source, uchar* pixels, std::size_t stride, int begin, int end)
{
    return begin >= end || prepareRowsAt(source, begin, end, pixels + std::size_t(begin) * stride, stride);
}

bool prepareRowsAt(const Bitmap& source, int begin, int end, uchar* firstRow, std::size_t stride)
{
    const int width = source.width();
    std::uint32_t all = 0xffffffffu;
    for (int y = begin; y < end; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(source.constScanLine(y));
        auto* out = reinterpret_cast<std::uint32_t*>(firstRow + std::size_t(y - begin) * stride);
        if (source.hasAlpha())
            all &= premultiplyRow(in, out, width);
        else
            opaqueRow(in, out, width);
    }
    return (all >> 24) == 0xffu;
}

PreparedPicture preparedPicture(const Bitmap& source, QImage reuse)
{
    QImage image = preparedCanvas(source, std::move(reuse));
    if (image.isNull())
        return {};
    uchar* const pixels = image.bits(); // a new cache key: the pixels are new
    const std::size_t stride = std::size_t(image.bytesPerLine());
    std::atomic<bool> opaque{true};
    detail::parallelRows(
        source.height(), source.width(),
        [&](int begin, int end) {
            if (!prepareRows(source, pixels, stride, begin, end))
                opaque.store(false, std::memory_order_relaxed);
        },
        std::size_t(1) << 17);
    return {std::move(image), opaque.load()};
}

} // namespace orvo
