/*
 * Carries pictures between the repository's Bitmap and Qt's QImage; both loaders leave the
 * caller's picture unchanged when they return false.
 */
#include "skin/picture_qt.h"

#include "image/errors.h"
#include "image/qt/qimage_convert.h"
#include "skin/image_provider.h"

namespace orvo {

bool LoadPicture(QImage& picture, std::string_view name, bool optional)
{
    Bitmap bitmap;
    if (!LoadPicture(bitmap, name, optional))
        return false;
    picture = toQImage(bitmap);
    return true;
}

bool LoadScreenPicture(QImage& picture, std::string_view name, bool optional)
{
    TOrvoImage* image = RepositoryImage(name);
    // A missing picture raises an error here unless it is optional.
    if (!image) {
        if (!optional)
            throw EOrvoError(MissingResourceMessage(name));
        return false;
    }
    // A copy of its own: the control does not share the repository's pixels.
    picture = toQImage(image->ScreenBitmap()).copy();
    // With a ratio of 2, a picture 200 pixels wide is painted 100 units wide.
    if (image->ScreenPixelRatio() != 1.0)
        picture.setDevicePixelRatio(image->ScreenPixelRatio());
    return true;
}

void BitmapToPng(const Bitmap& bitmap, QImage& picture)
{
    picture = toQImage(bitmap);
}

void GraphicToBitmap(const QImage& picture, Bitmap& bitmap)
{
    bitmap = fromQImage(picture);
}

} // namespace orvo
