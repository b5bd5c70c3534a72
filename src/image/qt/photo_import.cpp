#include "image/qt/photo_import.h"

#include "image/errors.h"
#include "image/file_bytes.h"
#include "image/jpeg_codec.h"
#include "image/qt/qimage_convert.h"

#include <QFile>
#include <QImageReader>

#include <cstring>
#include <unistd.h>

namespace orvo {

namespace {

// Enough for the largest picture we accept even when a reader decodes to 16 bits per channel.
constexpr int kAllocationLimitMB = int(kMaxBitmapPixels * 8 / (1024 * 1024)) + 1;

[[noreturn]] void refuse(const QString& path, const QString& reason)
{
    throw ImageError("Cannot load the picture " + path.toStdString() + ": " + reason.toStdString());
}

// The EXIF orientation as Qt reports it: mirror and flip first, then a quarter turn clockwise.
Orientation orientationOf(QImageIOHandler::Transformations t)
{
    return Orientation{t.testFlag(QImageIOHandler::TransformationMirror), t.testFlag(QImageIOHandler::TransformationFlip),
                       t.testFlag(QImageIOHandler::TransformationRotate90)};
}

// Qt's JPEG reader shows a damaged or cut-off file as a half-grey picture without a word; our
// own decoder refuses it, and turns the photo while it decodes. Qt still tells the orientation.
Bitmap importJpeg(const QString& path, QImageIOHandler::Transformations orientation)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        refuse(path, file.errorString());
    if (std::uint64_t(file.size()) > kMaxJpegFileBytes)
        refuse(path, "the file is too large to be a photo");
    const QByteArray bytes = file.readAll();
    Bitmap bitmap;
    try {
        bitmap = decodeJpeg(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()),
                            orientationOf(orientation));
    } catch (const ImageError& e) {
        refuse(path, QString::fromStdString(e.what()));
    }
    return bitmap;
}

// Qt opens the file itself and would wait forever on a FIFO: the path is looked at first.
void checkRegularFile(const QString& path)
{
    int error = 0;
    const int fd = detail::openRegularFile(QFile::encodeName(path).constData(), error);
    if (fd >= 0)
        ::close(fd);
    else if (error == detail::kNotRegularFile)
        throw ImageError(detail::notRegularFileMessage(path.toStdString()));
    else
        refuse(path, QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace

Bitmap importPhoto(const QString& path)
{
    checkRegularFile(path);
    // Qt refuses pictures over 128 MB by default, which a 45-megapixel camera photo exceeds.
    if (QImageReader::allocationLimit() < kAllocationLimitMB)
        QImageReader::setAllocationLimit(kAllocationLimitMB);
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        refuse(path, reader.errorString());
    const QSize size = reader.size();
    if (size.isValid()) {
        try {
            Bitmap::checkSize(size.width(), size.height());
        } catch (const ImageError& e) {
            refuse(path, QString::fromStdString(e.what()));
        }
    }
    if (reader.format() == "jpeg")
        return importJpeg(path, reader.transformation());
    QImage image;
    if (!reader.read(&image))
        refuse(path, reader.errorString());
    return fromQImage(image);
}

QStringList photoFileNamePatterns()
{
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << "*." + QString::fromLatin1(format).toLower();
    patterns.removeDuplicates();
    return patterns;
}

} // namespace orvo
