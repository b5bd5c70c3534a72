// The pictures the splash and the information window carry: built into the program as resources.
#include "app/information_window.h"
#include "app/splash_window.h"

#include "image/errors.h"
#include "image/png_codec.h"
#include "image/qt/qimage_convert.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>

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

double screenPixelRatio()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

// The picture `name` (resource `path` + ".png" or `path` alone, as `withExtension` says) as the
// screen shows it: above a device pixel ratio of 1 the one drawn at twice the size, made smaller
// for a ratio below 2, with its device pixel ratio set; so the windows keep their size and are as
// sharp as the screen.
QImage loadScreenPicture(const QString& path, const QString& name, bool withExtension)
{
    const QString extension = withExtension ? QStringLiteral(".png") : QString();
    const double ratio = screenPixelRatio();
    if (ratio <= 1.0)
        return loadResourcePicture(path + extension, name);
    QImage picture = loadResourcePicture(path + QStringLiteral("@2x") + extension, name);
    if (ratio != 2.0) {
        const QSize design = picture.size() / 2;
        picture = picture.scaled(qRound(design.width() * ratio), qRound(design.height() * ratio), Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
    }
    picture.setDevicePixelRatio(ratio);
    return picture;
}

} // namespace

SplashPictures loadSplashPictures()
{
    SplashPictures pictures;
    pictures.background = loadScreenPicture(QStringLiteral(":/forms/splash"), QStringLiteral("splash"), true);
    for (int i = 0; i < kSplashFrameCount; ++i) {
        const QString name = QStringLiteral("Load%1").arg(i);
        pictures.frames[std::size_t(i)] = loadScreenPicture(QStringLiteral(":/RCDATA/") + name, name, false);
    }
    return pictures;
}

QImage loadInformationPicture()
{
    return loadScreenPicture(QStringLiteral(":/forms/information"), QStringLiteral("information"), true);
}
