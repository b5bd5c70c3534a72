/*
 * Writes the application icon as a PNG for each fixed size and as one scalable SVG, all painted by
 * the same routine. Each file goes into its own folder under the given directory, created on
 * demand. A folder or file that cannot be made raises std::runtime_error, and files written before
 * that stay in place.
 */
#include "app_icon.h"

#include "backgrounds.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <stdexcept>

namespace artgen {

namespace {

constexpr int kIconSizes[] = {48, 128, 256};
const QString kIconName = QStringLiteral("orvo-divuvev");

// The ball fills the square but for a small margin, so its white rim is not cut off.
void paintIcon(QPainter& painter, double size)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A radius of 0.46 leaves 4% free on each side, about 10 pixels at size 256.
    paintLogoBall(painter, QPointF(size / 2, size / 2), size * 0.46);
}

// mkpath also succeeds when the folder already exists, so the icons can be written again over old
// ones.
QString makeFolder(const QString& dir, const QString& sub)
{
    const QString folder = dir + QLatin1Char('/') + sub + QStringLiteral("/apps");
    if (!QDir().mkpath(folder))
        throw std::runtime_error("cannot create " + folder.toStdString());
    return folder;
}

} // namespace

void writeAppIcons(const QString& dir)
{
    for (const int size : kIconSizes) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it must be cleared before painting.
        image.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image is saved.
            QPainter painter(&image);
            paintIcon(painter, size);
        }
        // Both %1 take the same number, giving 48x48 for 48.
        const QString path = makeFolder(dir, QStringLiteral("%1x%1").arg(size)) + QLatin1Char('/') + kIconName + QStringLiteral(".png");
        if (!image.save(path, "PNG"))
            throw std::runtime_error("cannot write " + path.toStdString());
    }

    constexpr int kSvgSize = 256;
    const QString svgPath = makeFolder(dir, QStringLiteral("scalable")) + QLatin1Char('/') + kIconName + QStringLiteral(".svg");
    QSvgGenerator svg;
    svg.setFileName(svgPath);
    svg.setSize(QSize(kSvgSize, kSvgSize));
    svg.setViewBox(QRect(0, 0, kSvgSize, kSvgSize));
    svg.setTitle(QStringLiteral("Orvo Divuvev"));
    QPainter painter;
    // Started explicitly so that a file that cannot be opened is noticed here.
    if (!painter.begin(&svg))
        throw std::runtime_error("cannot write " + svgPath.toStdString());
    paintIcon(painter, kSvgSize);
    painter.end();
}

} // namespace artgen
