#include "platform/desktop/window_drag.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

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
        if (m_window->windowHandle() && m_window->windowHandle()->startSystemMove())
            return true;
        m_dragging = true;
        m_grabOffset = global - m_window->pos();
        if (auto* widget = qobject_cast<QWidget*>(watched))
            widget->grabMouse();
        return true;
    }
    case QEvent::MouseMove:
        if (!m_dragging)
            return false;
        m_window->move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - m_grabOffset);
        return true;
    case QEvent::MouseButtonRelease:
        if (!m_dragging)
            return false;
        m_dragging = false;
        if (auto* widget = qobject_cast<QWidget*>(watched))
            widget->releaseMouse();
        return true;
    default:
        return false;
    }
}

} // namespace orvo
