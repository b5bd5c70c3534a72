/*
 * Keeps a button's down, hover and press flags and picks the picture to paint from them. Mouse
 * events update the flags, and a release over the button runs click(), which toggles first and
 * then emits clicked(). stateSlot turns the flags into a slot and shownPicture finds a picture for
 * it. Buttons in a group change each other's m_down directly, without any signal.
 */
#include "platform/widgets/skin_button.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

namespace orvo {

SkinButton::SkinButton(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover, true);
    // Lets moves arrive with no button held, which mouseMoved() needs to follow a hovering
    // pointer.
    setMouseTracking(true);
}

void SkinButton::setPicture(Pic which, const QImage& image)
{
    m_pictures[which] = image;
    update();
}

void SkinButton::setStretch(bool on)
{
    m_stretch = on;
    update();
}

void SkinButton::setGroupIndex(int index)
{
    m_groupIndex = index;
    // The flag is cleared directly because setDown(false) would refuse while allowAllUp is off.
    if (m_groupIndex == 0 && m_down) {
        m_down = false;
        update();
    }
}

void SkinButton::setDown(bool down)
{
    if (m_groupIndex == 0)
        down = false;
    if (down == m_down)
        return;
    // The request differs from the present state here, so a button that is down is being asked to
    // come up.
    if (m_down && !m_allowAllUp)
        return;
    m_down = down;
    if (m_down)
        releaseGroup();
    update();
}

void SkinButton::releaseGroup()
{
    if (m_groupIndex == 0 || !parentWidget())
        return;
    const auto siblings = parentWidget()->findChildren<SkinButton*>(Qt::FindDirectChildrenOnly);
    for (SkinButton* other : siblings) {
        // Writes the sibling's flag itself, since its setDown would refuse to release it while its
        // allowAllUp is off.
        if (other != this && other->m_groupIndex == m_groupIndex && other->m_down) {
            other->m_down = false;
            other->update();
        }
    }
}

void SkinButton::toggleOnClick()
{
    if (m_groupIndex == 0)
        return;
    if (!m_down) {
        m_down = true;
        releaseGroup();
    } else if (m_allowAllUp) {
        m_down = false;
    }
    update();
}

SkinButton::Pic SkinButton::stateSlot() const
{
    if (!isEnabled())
        return PicDisabled;
    // Dragging off the button with the mouse held shows it unpressed, and coming back shows it
    // pressed again.
    const bool pressed = m_mousePressed && m_mouseOver;
    if (m_down)
        return pressed ? PicDownMouseDown : m_mouseOver ? PicDownMouseOver : PicDown;
    return pressed ? PicMouseDown : m_mouseOver ? PicMouseOver : PicNormal;
}

const QImage& SkinButton::shownPicture() const
{
    const Pic slot = stateSlot();
    if (!m_pictures[slot].isNull())
        return m_pictures[slot];
    // For example, an empty PicDownMouseDown tries PicDown and then PicNormal, while an empty
    // PicMouseOver goes straight to PicNormal. The result can still be null, and paintEvent then
    // draws nothing.
    const bool downSlot = slot == PicDownMouseOver || slot == PicDownMouseDown;
    if (downSlot && !m_pictures[PicDown].isNull())
        return m_pictures[PicDown];
    return m_pictures[PicNormal];
}

QSize SkinButton::sizeHint() const
{
    const QImage& normal = m_pictures[PicNormal];
    // A picture of a device pixel ratio above 1 has more pixels than its size on the screen.
    return normal.isNull() ? QSize(24, 24) : normal.deviceIndependentSize().toSize();
}

void SkinButton::click()
{
    if (!isEnabled())
        return;
    toggleOnClick();
    emit clicked();
}

void SkinButton::paintEvent(QPaintEvent*)
{
    const QImage& image = shownPicture();
    if (image.isNull())
        return;
    QPainter painter(this);
    if (m_stretch) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), image);
    } else {
        painter.drawImage(QPoint(0, 0), image);
    }
}

void SkinButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_mousePressed = true;
    m_mouseOver = rect().contains(event->position().toPoint());
    update();
}

void SkinButton::mouseMoveEvent(QMouseEvent* event)
{
    const bool over = rect().contains(event->position().toPoint());
    if (over != m_mouseOver) {
        m_mouseOver = over;
        update();
    }
    emit mouseMoved(event->position().toPoint(), event->modifiers());
}

void SkinButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_mousePressed)
        return QWidget::mouseReleaseEvent(event);
    // Cleared before click(), so a clicked() handler already sees the button as released.
    m_mousePressed = false;
    const bool inside = rect().contains(event->position().toPoint());
    update();
    if (inside)
        click();
}

void SkinButton::enterEvent(QEnterEvent* event)
{
    m_mouseOver = true;
    update();
    QWidget::enterEvent(event);
}

void SkinButton::leaveEvent(QEvent* event)
{
    m_mouseOver = false;
    update();
    QWidget::leaveEvent(event);
}

void SkinButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        // Forgetting the press means that a later release does not count as a click.
        if (!isEnabled())
            m_mousePressed = false;
        update();
    }
    QWidget::changeEvent(event);
}

} // namespace orvo
