#include "toolbar/snapshot_compose.h"

#include "image/parallel.h"
#include "image/pixel_kernels.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace orvo {

namespace {

// Qt's RGB32 pixels (0xffRRGGBB words) to the bitmap's R, G, B, 255 bytes, in place, in strips on
// all cores.
void rgb32ToRgbx(Bitmap& picture)
{
    const int width = picture.width();
    std::uint8_t* const bits = picture.bits();
    const std::size_t stride = picture.bytesPerLine();
    const detail::PixelKernels& kernels = detail::pixelKernels();
    detail::parallelRows(picture.height(), width, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(bits + std::size_t(y) * stride);
            kernels.swapRedBlueOpaque(row, row, std::size_t(width));
        }
    });
}

// Black, as QImage::fill(Qt::black) makes it in RGB32, in strips on all cores: a snapshot's
// memory is new, and touching it the first time costs more than the filling.
void fillBlack(Bitmap& picture)
{
    const int width = picture.width();
    std::uint8_t* const bits = picture.bits();
    const std::size_t stride = picture.bytesPerLine();
    detail::parallelRows(picture.height(), width, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(bits + std::size_t(y) * stride);
            std::fill_n(row, width, 0xff000000u);
        }
    });
}

} // namespace

Bitmap ComposeSnapshot(QWidget* mainWindow, const QImage& toolBarBackground, QWidget* toolBar)
{
    const qreal ratio = mainWindow->devicePixelRatioF();
    const QSize size(qRound(mainWindow->width() * ratio), qRound(mainWindow->height() * ratio));
    Bitmap picture(size.width(), size.height(), false, Bitmap::Init::Uninitialized);
    fillBlack(picture);
    {
        // Painted into the bitmap's own memory in Qt's own 32-bit format, which its raster engine
        // draws fastest; the bytes are put in the bitmap's order afterwards.
        QImage canvas(picture.bits(), size.width(), size.height(), picture.bytesPerLine(), QImage::Format_RGB32);
        // The windows paint in device-independent pixels; the canvas has the device pixels.
        canvas.setDevicePixelRatio(ratio);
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
