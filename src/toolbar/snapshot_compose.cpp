#include "toolbar/snapshot_compose.h"

#include <QPainter>

#include <cstring>
#include <QWidget>

namespace orvo {

namespace {

// Qt's RGB32 pixels (0xffRRGGBB words) to the bitmap's R, G, B, 255 bytes, in place.
void rgb32ToRgbx(Bitmap& picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        std::uint8_t* p = picture.scanLine(y);
        for (int x = 0; x < picture.width(); ++x, p += 4) {
            QRgb word;
            std::memcpy(&word, p, sizeof word);
            p[0] = std::uint8_t(qRed(word));
            p[1] = std::uint8_t(qGreen(word));
            p[2] = std::uint8_t(qBlue(word));
            p[3] = 255;
        }
    }
}

} // namespace

Bitmap ComposeSnapshot(QWidget* mainWindow, const QImage& toolBarBackground, QWidget* toolBar)
{
    const qreal ratio = mainWindow->devicePixelRatioF();
    const QSize size(qRound(mainWindow->width() * ratio), qRound(mainWindow->height() * ratio));
    Bitmap picture(size.width(), size.height(), false, Bitmap::Init::Uninitialized);
    {
        // Painted into the bitmap's own memory in Qt's own 32-bit format, which its raster engine
        // draws fastest; the bytes are put in the bitmap's order afterwards.
        QImage canvas(picture.bits(), size.width(), size.height(), picture.bytesPerLine(), QImage::Format_RGB32);
        // The windows paint in device-independent pixels; the canvas has the device pixels.
        canvas.setDevicePixelRatio(ratio);
        canvas.fill(Qt::black);
        QPainter painter(&canvas);
        const QPoint toolBarAt = toolBar ? toolBar->mapToGlobal(QPoint()) - mainWindow->mapToGlobal(QPoint()) : QPoint();
        if (toolBar && !toolBarBackground.isNull())
            painter.drawImage(toolBarAt, toolBarBackground);
        mainWindow->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        if (toolBar)
            toolBar->render(&painter, toolBarAt, QRegion(), QWidget::DrawChildren);
    }
    rgb32ToRgbx(picture);
    return picture;
}

} // namespace orvo
