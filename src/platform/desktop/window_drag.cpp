#include "platform/desktop/window_drag.h"

#include <QApplication>
#include <QChildEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace orvo {

WindowDragger::WindowDragger(QWidget* window, CanDrag canDrag)
    : QObject(window), m_window(window), m_canDrag(std::move(canDrag))
{
    watch(window);
}

void WindowDragger::watch(QObject* object)
{
    object->installEventFilter(this);
    for (QObject* child : object->children())
        if (child->isWidgetType())
            watch(child);
}

bool WindowDragger::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded: {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType())
            watch(child);
        return false;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const QPoint global = mouse->globalPosition().toPoint();
        const QPoint inWindow = global - m_window->frameGeometry().topLeft();
        if (m_canDrag && !m_canDrag(inWindow))
            return false;
        // The move starts only once the mouse really moves: a window manager that takes the mouse
        // at the press would swallow the second click of a double-click on a free spot.
        m_pressed = true;
        m_pressGlobal = global;
        return true;
    }
    case QEvent::MouseMove: {
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (m_pressed && (global - m_pressGlobal).manhattanLength() >= QApplication::startDragDistance()) {
            m_pressed = false;
            // A window manager moves the window on from where the mouse is now, so the window
            // trails the mouse by the drag distance; without one it keeps the grab point.
            if (m_window->windowHandle() && m_window->windowHandle()->startSystemMove())
                return true;
            m_dragging = true;
            m_grabOffset = m_pressGlobal - m_window->pos();
            if (auto* widget = qobject_cast<QWidget*>(watched))
                widget->grabMouse();
        }
        if (!m_dragging)
            return m_pressed;
        m_window->move(global - m_grabOffset);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const bool pressed = std::exchange(m_pressed, false);
        if (!m_dragging)
            return pressed;
        m_dragging = false;
        if (auto* widget = qobject_cast<QWidget*>(watched))
            widget->releaseMouse();
        return true;
    }
    default:
        return false;
    }
}

} // namespace orvo
