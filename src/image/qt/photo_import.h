#pragma once
// Importing a photograph of any format Qt's image readers know (JPEG, PNG, TIFF, WebP, BMP, ...),
// turned upright by its EXIF orientation.
#include "image/bitmap.h"

#include <QString>
#include <QStringList>

namespace orvo {

// Reads the file into a bitmap. Pictures over the Bitmap limits are refused before decoding;
// Qt's own allocation limit is raised so that large camera photos (45 megapixels and more, up
// to our limit) load. Throws ImageError with the file name and the reader's reason.
Bitmap importPhoto(const QString& path);

// File-name patterns of every readable format ("*.jpg", "*.png", ...), for an open dialog.
QStringList photoFileNamePatterns();

} // namespace orvo
