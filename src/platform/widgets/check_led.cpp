/*
 * Shows one of three pictures for its state and turns a left press and release inside the widget
 * into a toggle. The mouse handlers share m_pressed and end in click(), which changes the value
 * through setValue() and then emits the signal. Setters ask for a repaint, and paintEvent() picks
 * the picture anew each time.
 */
#include "platform/widgets/check_led.h"

#include <QMouseEvent>
#include <QPainter>

namespace orvo {

CheckLed::CheckLed(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void CheckLed::setPictureOn(const QImage& image)
{
    m_on = image;
    update();
}

void CheckLed::setPictureOff(const QImage& image)
{
    m_off = image;
    update();
}

void CheckLed::setPictureDisabled(const QImage& image)
{
    m_disabled = image;
    update();
}

void CheckLed::setValue(bool on)
{
    if (on == m_value)
        return;
    m_value = on;
    update();
}

const QImage& CheckLed::shownPicture() const
{
    if (!isEnabled() && !m_disabled.isNull())
        return m_disabled;
    return m_value ? m_on : m_off;
}

QSize CheckLed::sizeHint() const
{
    return m_off.isNull() ? QSize(25, 25) : m_off.deviceIndependentSize().toSize();
}

void CheckLed::click()
{
    if (!isEnabled())
        return;
    setValue(!m_value);
    emit clicked();
}

void CheckLed::paintEvent(QPaintEvent*)
{
    const QImage& image = shownPicture();
    if (image.isNull())
        return;
    QPainter painter(this);
    // Measured in device-independent pixels, like the widget: a 50-pixel picture with ratio 2
    // counts as 25.
    const QSize own = image.deviceIndependentSize().toSize();
    if (own.width() <= width() && own.height() <= height()) {
        painter.drawImage(QPoint(0, 0), image);
        return;
    }
    // An LED designed smaller than its pictures shows them whole, shrunk to fit, not cut off.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), own.scaled(size(), Qt::KeepAspectRatio)), image);
}

void CheckLed::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    else
        QWidget::mousePressEvent(event);
}

void CheckLed::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return QWidget::mouseReleaseEvent(event);
    // Cleared before the position test, so a release outside cancels the press.
    m_pressed = false;
    if (rect().contains(event->position().toPoint()))
        click();
}

void CheckLed::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        // Forgets a press begun before the change, so its release cannot toggle the control
        // afterwards.
        m_pressed = false;
        update();
    }
    QWidget::changeEvent(event);
}

} // namespace orvo
