#pragma once
// The repository's picture hand-over for Qt pictures (QImage, as the skinned controls hold them).
#include "image/bitmap.h"

#include <QImage>

#include <string_view>

namespace orvo {

// picture := the named repository picture, as LoadPicture(Bitmap&, ...) does.
bool LoadPicture(QImage& picture, std::string_view name, bool optional = false);
// The same picture for drawing on the screen: in device pixels, with the device pixel ratio set
// (QImage::setDevicePixelRatio), so that a painter draws it at the size LoadPicture gives and as
// sharp as the screen allows. At a device pixel ratio of 1 it is LoadPicture's picture.
bool LoadScreenPicture(QImage& picture, std::string_view name, bool optional = false);

// picture := the bitmap as a Qt picture (the same pixels; with alpha when the bitmap has it).
void BitmapToPng(const Bitmap& bitmap, QImage& picture);
// bitmap := the pixels of the Qt picture (with alpha when the picture has an alpha channel).
void GraphicToBitmap(const QImage& picture, Bitmap& bitmap);

} // namespace orvo
