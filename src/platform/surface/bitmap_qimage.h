#pragma once
// Conversions between orvo::Bitmap and QImage used by the surface's painting.
// TODO: switch to the shared conversion of platform/image once it is there.
#include "platform/image/bitmap.h"

#include <QImage>

namespace orvo::surface_detail {

// A premultiplied copy ready for fast drawing (ARGB32_Premultiplied, or RGB32 without alpha).
QImage preparedImage(const Bitmap& bitmap);
// The pixels of `image` as a Bitmap; with `keepAlpha` false the result is opaque.
Bitmap toBitmap(const QImage& image, bool keepAlpha);

} // namespace orvo::surface_detail
