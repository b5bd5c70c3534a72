/*
 * Maps a position in a range to a knob's place along the track and back, and turns mouse, wheel
 * and key input into new positions. handleRect goes from position to pixels and serves both
 * painting and hit testing, while positionAt goes the other way. The input handlers all move the
 * slider through setPosition, which clamps, stores, repaints and then signals. A drag lives in
 * m_grabOffset, which is -1 when no drag is running.
 */
#include "platform/widgets/gauge_bar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace orvo {

GaugeBar::GaugeBar(QWidget* parent) : QWidget(parent)
{
    // Keys reach it only when it was clicked: the tool bar's keys belong to the drawing surface.
    setFocusPolicy(Qt::ClickFocus);
}

int GaugeBar::clamp(int value) const { return std::clamp(value, m_min, m_max); }

void GaugeBar::setRange(int minimum, int maximum)
{
    m_min = minimum;
    // A reversed range collapses onto its minimum, so setRange(10, 5) gives 10..10. clamp relies
    // on this, because std::clamp is undefined when the low bound exceeds the high one.
    m_max = std::max(minimum, maximum);
    const int clamped = clamp(m_position);
    if (clamped != m_position) {
        m_position = clamped;
        update();
        emit changed(m_position);
    } else {
        update();
    }
}

void GaugeBar::setPosition(int value)
{
    value = clamp(value);
    // This return also ends the loop when a changed() handler sets the same value back.
    if (value == m_position)
        return;
    // Stored before the signal, so a handler that reads position() gets the new value.
    m_position = value;
    update();
    emit changed(m_position);
}

void GaugeBar::setHandleLength(int pixels)
{
    m_handleLength = std::max(1, pixels);
    update();
}

void GaugeBar::setBackground(Background background, QColor color)
{
    m_background = background;
    m_color = color;
    update();
}

void GaugeBar::setTrackPicture(const QImage& picture)
{
    m_track = picture;
    update();
}

void GaugeBar::setHandlePicture(const QImage& picture)
{
    m_handle = picture;
    update();
}

QRect GaugeBar::handleRect() const
{
    // The number of pixels the handle's left edge can move, zero when the handle is as long as the
    // control or longer.
    const int travel = std::max(0, width() - m_handleLength);
    const int span = m_max - m_min;
    // With width 132, handle 10 and range 0..100, position 50 gives 50 * 122 / 100 = 61. The
    // product is taken in 64 bits because it can exceed an int, and an empty range must not reach
    // the division.
    const int left = span == 0 ? 0 : int((long long)(m_position - m_min) * travel / span);
    return QRect(left, 0, std::min(m_handleLength, width()), height());
}

int GaugeBar::positionAt(int x) const
{
    // Without room to travel there is nothing to divide by, so every x means the minimum.
    const int travel = width() - m_handleLength;
    if (travel <= 0)
        return m_min;
    // x is the handle's middle, so half its length comes off to get the left edge. In the
    // 132-pixel case above, x = 66 gives left 61 and (12200 + 122) / 244 = 50.
    const int left = x - m_handleLength / 2;
    const long long span = m_max - m_min;
    // Rounded to the nearest position, so a click lands where the handle's middle ends up.
    const long long value = m_min + (2LL * left * span + travel) / (2LL * travel);
    // Clamped while still 64 bits wide, so an x far outside the control cannot wrap when narrowed
    // to int.
    return clamp(int(std::clamp<long long>(value, m_min, m_max)));
}

QSize GaugeBar::sizeHint() const { return m_track.isNull() ? QSize(132, 13) : m_track.deviceIndependentSize().toSize(); }

void GaugeBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_track.isNull()) {
        painter.drawImage(rect(), m_track);
    } else if (m_color.isValid()) {
        if (m_background == Background::Pattern)
            painter.fillRect(rect(), QBrush(m_color, Qt::Dense5Pattern));
        else
            painter.fillRect(rect(), m_color);
    }
    const QRect knob = handleRect();
    if (!m_handle.isNull()) {
        // The handle picture keeps its own size, centred on the handle's place.
        QRect target(QPoint(0, 0), m_handle.deviceIndependentSize().toSize());
        // The picture may be larger or smaller than the knob; clicks are still tested against
        // handleRect.
        target.moveCenter(knob.center());
        painter.drawImage(target, m_handle);
    } else {
        painter.fillRect(knob, isEnabled() ? palette().color(QPalette::Highlight) : palette().color(QPalette::Mid));
    }
    if (!isEnabled())
        painter.fillRect(rect(), QColor(128, 128, 128, 90));
}

void GaugeBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const int x = event->position().toPoint().x();
    const QRect knob = handleRect();
    // Passing the knob's own middle height means only x decides whether the handle was hit.
    if (knob.contains(x, knob.center().y())) {
        m_grabOffset = x - knob.left();
    } else {
        // A click beside the handle jumps it there and goes on as a drag.
        setPosition(positionAt(x));
        // The pointer now counts as holding the handle's middle, so the first move of the drag
        // causes no jump.
        m_grabOffset = m_handleLength / 2;
    }
    event->accept();
}

void GaugeBar::mouseMoveEvent(QMouseEvent* event)
{
    if (m_grabOffset < 0 || !(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    const int x = event->position().toPoint().x();
    // Subtracting the grab offset gives the handle's left edge, and half the length then gives the
    // middle that positionAt expects. Grabbed 3 pixels in, a pointer at 64 means left 61 and
    // middle 66.
    setPosition(positionAt(x - m_grabOffset + m_handleLength / 2));
    event->accept();
}

void GaugeBar::mouseReleaseEvent(QMouseEvent* event)
{
    m_grabOffset = -1;
    event->accept();
}

void GaugeBar::wheelEvent(QWheelEvent* event)
{
    // Up or right moves towards the maximum, as sliders do; a high-resolution wheel adds up.
    const QPoint delta = event->angleDelta();
    m_wheelRemainder += delta.y() != 0 ? delta.y() : delta.x();
    // One wheel notch is 120 units. Three events of 40 make one step, and the division truncates
    // towards zero, so -50 waits as a remainder in the same way as 50.
    const int notches = m_wheelRemainder / 120;
    m_wheelRemainder -= notches * 120;
    if (notches != 0)
        setPosition(m_position + notches * m_step);
    event->accept();
}

void GaugeBar::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        setPosition(m_position - m_step);
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        setPosition(m_position + m_step);
        break;
    case Qt::Key_PageDown:
        setPosition(m_position - 10 * m_step);
        break;
    case Qt::Key_PageUp:
        setPosition(m_position + 10 * m_step);
        break;
    case Qt::Key_Home:
        setPosition(m_min);
        break;
    case Qt::Key_End:
        setPosition(m_max);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

namespace {

// Has to list the same keys as keyPressEvent, or the press and release of a key would go to
// different widgets.
bool isSliderKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

} // namespace

void GaugeBar::keyReleaseEvent(QKeyEvent* event)
{
    if (isSliderKey(event->key()))
        event->accept();
    else
        QWidget::keyReleaseEvent(event);
}

void GaugeBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        // A disabled widget gets no mouse events, so the release that would end the drag might
        // never arrive.
        m_grabOffset = -1;
        update();
    }
    QWidget::changeEvent(event);
}

} // namespace orvo
