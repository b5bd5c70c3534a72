#include "image/qt/qimage_convert.h"

#include <cstring>

namespace orvo {

QImage toQImage(const Bitmap& bitmap)
{
    if (bitmap.isEmpty())
        return {};
    // The QImage holds its own reference to the shared pixels; it is read-only over them, so a
    // write to the QImage copies first and the bitmap never changes behind its owner's back.
    auto* keeper = new Bitmap(bitmap);
    return QImage(
        keeper->constBits(), keeper->width(), keeper->height(), keeper->bytesPerLine(),
        bitmap.hasAlpha() ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888,
        [](void* info) { delete static_cast<Bitmap*>(info); }, keeper);
}

Bitmap fromQImage(const QImage& image)
{
    if (image.isNull())
        return {};
    Bitmap::checkSize(image.width(), image.height());
    const bool alpha = image.hasAlphaChannel();
    const QImage rgba = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888);
    Bitmap bitmap(rgba.width(), rgba.height(), alpha, Bitmap::Init::Uninitialized);
    for (int y = 0; y < rgba.height(); ++y)
        std::memcpy(bitmap.scanLine(y), rgba.constScanLine(y), std::size_t(bitmap.bytesPerLine()));
    return bitmap;
}

} // namespace orvo
