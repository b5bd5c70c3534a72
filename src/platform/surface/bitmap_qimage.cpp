/*
 * Converts pictures between Bitmap and QImage, in both directions through Qt's RGBA byte order,
 * which matches the bitmap's own. Empty input gives empty output.
 */
#include "platform/surface/bitmap_qimage.h"

#include <cstring>

namespace orvo::surface_detail {

QImage preparedImage(const Bitmap& bitmap)
{
    if (bitmap.isEmpty())
        return {};
    // Wrap the pixels without copying; the conversion makes the one copy we keep.
    const QImage view(bitmap.constBits(), bitmap.width(), bitmap.height(), bitmap.bytesPerLine(),
                      bitmap.hasAlpha() ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888);
    // The target format differs from the view's, so Qt allocates new pixels; a view returned as it
    // is would depend on the bitmap's memory.
    return view.convertToFormat(bitmap.hasAlpha() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

Bitmap toBitmap(const QImage& image, bool keepAlpha)
{
    if (image.isNull())
        return {};
    // Converting to RGBX8888 sets the fourth byte to 255.
    const QImage rgba = image.convertToFormat(keepAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888);
    Bitmap result(rgba.width(), rgba.height(), keepAlpha, Bitmap::Init::Uninitialized);
    for (int y = 0; y < rgba.height(); ++y)
        std::memcpy(result.scanLine(y), rgba.constScanLine(y), std::size_t(result.bytesPerLine()));
    return result;
}

} // namespace orvo::surface_detail
