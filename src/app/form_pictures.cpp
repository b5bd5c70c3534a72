// The pictures the splash and the information window carry: built into the program as resources.
#include "app/information_window.h"
#include "app/splash_window.h"

#include "image/errors.h"
#include "image/png_codec.h"
#include "image/qt/qimage_convert.h"

#include <QFile>

namespace {

QImage loadResourcePicture(const QString& path, const QString& name)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw orvo::EOrvoError("Resource " + name.toStdString() + " not found");
    const QByteArray bytes = file.readAll();
    const orvo::Bitmap picture = orvo::decodePng(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                                 std::size_t(bytes.size()));
    return orvo::toQImage(picture).convertToFormat(QImage::Format_ARGB32);
}

} // namespace

SplashPictures loadSplashPictures()
{
    SplashPictures pictures;
    pictures.background = loadResourcePicture(QStringLiteral(":/forms/splash.png"), QStringLiteral("splash"));
    for (int i = 0; i < kSplashFrameCount; ++i) {
        const QString name = QStringLiteral("Load%1").arg(i);
        pictures.frames[std::size_t(i)] = loadResourcePicture(QStringLiteral(":/RCDATA/") + name, name);
    }
    return pictures;
}

QImage loadInformationPicture()
{
    return loadResourcePicture(QStringLiteral(":/forms/information.png"), QStringLiteral("information"));
}
