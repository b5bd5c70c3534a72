/*
 * Builds the work-area rectangle from constants and looks up repository pictures by name, at
 * normal size or in screen pixels.
 */
#include "app/main_window_support.h"

#include "skin/geometry.h"
#include "skin/image_provider.h"

namespace orvo::main_window_support {

QRect workAreaRect() { return QRect(WorkAreaLeft, WorkAreaTop, WorkAreaWidth, WorkAreaHeight); }

Bitmap repositoryPicture(const QString& name)
{
    const TOrvoImage* image = RepositoryImage(name.toStdString());
    if (!image)
        throw EOrvoError(MissingResourceMessage(name.toStdString()));
    return image->IEBitmap();
}

Bitmap repositoryScreenPicture(const QString& name)
{
    const TOrvoImage* image = RepositoryImage(name.toStdString());
    // An unknown name gives an empty bitmap too, just like a ratio of 1; nothing is raised.
    return image && image->ScreenPixelRatio() != 1.0 ? image->ScreenBitmap() : Bitmap();
}

} // namespace orvo::main_window_support
