#pragma once
// Moving a frameless window by dragging it with the left button — the splash from any opaque
// point, the tool bar from any free spot of its picture.
//
// The window manager moves the window when it can (_NET_WM_MOVERESIZE through
// QWindow::startSystemMove); without one the window follows the mouse itself. Either starts
// once the mouse has moved the drag distance, so clicks and double-clicks stay the window's.
#include <QObject>
#include <QPoint>

#include <functional>

class QWidget;

namespace orvo {

class WindowDragger : public QObject {
public:
    // Whether a press at this point of the window (window coordinates) starts a drag.
    using CanDrag = std::function<bool(const QPoint& windowPos)>;

    // Watches `window` and its child widgets; owned by `window`.
    explicit WindowDragger(QWidget* window, CanDrag canDrag = {});

    bool dragging() const { return m_dragging; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject* object);

    QWidget* m_window;
    CanDrag m_canDrag;
    bool m_pressed = false;  // pressed on a free spot, not moved far enough yet
    QPoint m_pressGlobal;
    bool m_dragging = false; // following the mouse itself (no window manager took the move)
    QPoint m_grabOffset;     // mouse position minus the window's position, at the press
};

} // namespace orvo
