#include "skin/picture_qt.h"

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

void BitmapToPng(const Bitmap& bitmap, QImage& picture)
{
    picture = toQImage(bitmap);
}

void GraphicToBitmap(const QImage& picture, Bitmap& bitmap)
{
    bitmap = fromQImage(picture);
}

} // namespace orvo
