/*
 * Turns a Bitmap into the 32-bit picture the painter blends from and finds out on the way whether
 * it is opaque. preparedPicture takes a canvas from preparedCanvas, then lets parallel bands of
 * rows run through prepareRows, which shares its row loop with prepareRowsAt. The bands write
 * separate rows and share just one atomic flag.
 */
#include "platform/surface/prepared_picture.h"

#include "image/parallel.h"
#include "image/pixel_kernels.h"

#include <atomic>
#include <cstdint>

namespace orvo {

QImage preparedCanvas(const Bitmap& source, QImage reuse)
{
    if (source.isEmpty())
        return {};
    const QImage::Format format = source.hasAlpha() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    // A picture still shared elsewhere does not fit: writing to it would first copy its old
    // pixels.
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
    const std::size_t width = std::size_t(source.width());
    const detail::PixelKernels& kernels = detail::pixelKernels();
    // Starts with every bit set, so an empty range or a source without alpha counts as opaque; a
    // row can only clear bits.
    std::uint32_t all = 0xffffffffu;
    for (int y = begin; y < end; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(source.constScanLine(y));
        auto* out = reinterpret_cast<std::uint32_t*>(firstRow + std::size_t(y - begin) * stride);
        if (source.hasAlpha())
            all &= kernels.premultiplyRow(in, out, width);
        else
            kernels.swapRedBlueOpaque(in, out, width);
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
            // Bands only ever store false, so their order does not matter.
            if (!prepareRows(source, pixels, stride, begin, end))
                opaque.store(false, std::memory_order_relaxed);
        },
        std::size_t(1) << 17);
    return {std::move(image), opaque.load()};
}

} // namespace orvo
