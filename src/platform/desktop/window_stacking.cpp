#include "platform/desktop/window_stacking.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {
// Named before Xlib, which defines Expose as a macro.
constexpr QEvent::Type kExposed = QEvent::Expose;
} // namespace

#include "platform/desktop/x11_display.h"

namespace orvo {
namespace {

Window parentOf(Display* display, Window window)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return 0;
    if (children)
        XFree(children);
    return parent;
}

class OwnerWatch : public QObject {
public:
    OwnerWatch(QWidget* window, QWidget* owner)
        : QObject(window), m_window(window), m_owner(owner), m_ownerId(owner->windowHandle()->winId())
    {
        owner->windowHandle()->installEventFilter(this);
        window->windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Both are exposed once they are on the screen; the X window Qt uses is the QWindow's (the
        // widget's winId() still names the window it first had).
        if (event->type() == kExposed && m_owner && m_owner->windowHandle() && m_window->isVisible() &&
            m_owner->windowHandle()->winId() != m_ownerId) {
            m_ownerId = m_owner->windowHandle()->winId();
            putAboveOwner();
        }
        return false;
    }

private:
    void putAboveOwner()
    {
        Display* display = x11Display();
        if (!display || !m_window->windowHandle())
            return;
        const Window self = Window(m_window->windowHandle()->winId());
        const Window owner = Window(m_ownerId);
        XSetTransientForHint(display, self, owner);
        const Window root = DefaultRootWindow(display);
        if (parentOf(display, self) == root && parentOf(display, owner) == root) {
            // No window manager frames them: right above the owner, beneath any dialog above it.
            XWindowChanges changes{};
            changes.sibling = owner;
            changes.stack_mode = Above;
            XConfigureWindow(display, self, CWSibling | CWStackMode, &changes);
        } else {
            // The manager stacks its frames; it keeps a transient window above its owner once
            // raised.
            m_window->raise();
        }
        XFlush(display);
    }

    QWidget* m_window;
    QPointer<QWidget> m_owner;
    WId m_ownerId;
};

} // namespace

void keepAboveOwner(QWidget* window, QWidget* owner)
{
    if (!window || !owner || !window->windowHandle() || !owner->windowHandle())
        return;
    new OwnerWatch(window, owner);
}

} // namespace orvo
