#include "toolbar/snapshot_compose.h"

#include <QPainter>
#include <QWidget>

namespace orvo {

Bitmap ComposeSnapshot(QWidget* mainWindow, const QImage& toolBarBackground, QWidget* toolBar)
{
    const QSize size = mainWindow->size();
    Bitmap picture(size.width(), size.height(), false, Bitmap::Init::Uninitialized);
    // Painted straight into the bitmap's pixels: RGBX is the bitmap's own byte order, and Qt keeps
    // the X byte at 255, as a bitmap without alpha must have it.
    QImage canvas(picture.bits(), size.width(), size.height(), picture.bytesPerLine(), QImage::Format_RGBX8888);
    canvas.fill(Qt::black);
    {
        QPainter painter(&canvas);
        const QPoint toolBarAt = toolBar ? toolBar->mapToGlobal(QPoint()) - mainWindow->mapToGlobal(QPoint()) : QPoint();
        if (toolBar && !toolBarBackground.isNull())
            painter.drawImage(toolBarAt, toolBarBackground);
        mainWindow->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        if (toolBar)
            toolBar->render(&painter, toolBarAt, QRegion(), QWidget::DrawChildren);
    }
    return picture;
}

} // namespace orvo
