#pragma once
// Conversions between orvo::Bitmap and QImage (target orvo_image_qt, QtGui).
#include "image/bitmap.h"

#include <QImage>

namespace orvo {

// A QImage over the bitmap's own pixels (no copy): Format_RGBA8888 with alpha, Format_RGBX8888
// without. The QImage keeps the pixels alive and copies them only if it is written to. The
// empty bitmap gives a null QImage.
QImage toQImage(const Bitmap& bitmap);

// The image's pixels as a bitmap (one conversion and copy); hasAlpha follows
// QImage::hasAlphaChannel(). A null image gives the empty bitmap. Throws ImageError over the
// Bitmap size limits.
Bitmap fromQImage(const QImage& image);

} // namespace orvo
