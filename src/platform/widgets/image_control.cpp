/*
 * Paints one picture, at its own size or stretched, and reports a left-button release inside the
 * control as a click. Both setters only store and schedule a repaint.
 */
#include "platform/widgets/image_control.h"

#include <QMouseEvent>
#include <QPainter>

namespace orvo {

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {}

void ImageControl::setPicture(const QImage& image)
{
    m_picture = image;
    update();
}

void ImageControl::setStretch(bool on)
{
    m_stretch = on;
    update();
}

QSize ImageControl::sizeHint() const
{
    // Measured in screen units: a picture 200 pixels wide at device pixel ratio 2 asks for 100.
    return m_picture.isNull() ? QSize(100, 100) : m_picture.deviceIndependentSize().toSize();
}

void ImageControl::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    if (m_stretch) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), m_picture);
    } else {
        painter.drawImage(QPoint(0, 0), m_picture);
    }
}

void ImageControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    else
        QWidget::mouseReleaseEvent(event);
}

} // namespace orvo
