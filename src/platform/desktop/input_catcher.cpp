#include "platform/desktop/input_catcher.h"

#include "platform/desktop/window_effects.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QTimer>

#include <xcb/xcb.h>

#include <algorithm>
#include <vector>

#include "platform/desktop/x11_display.h" // after Qt: Xlib defines None, Bool, ...

#include <X11/extensions/XTest.h>

namespace orvo {
namespace {

struct HeldEvent {
    int type = 0; // XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE or XCB_MOTION_NOTIFY
    int button = 0;
    int rootX = 0;
    int rootY = 0;
};

// Qt reads the catchers' events with its own and hands them to this filter first; they arrive
// once the capture lets user input through again, that is, once the catcher has gone.
class HeldInput : public QAbstractNativeEventFilter {
public:
    static HeldInput& instance()
    {
        static HeldInput* held = [] {
            auto* filter = new HeldInput;
            QCoreApplication::instance()->installNativeEventFilter(filter);
            return filter;
        }();
        return *held;
    }

    void watch(unsigned long window)
    {
        // The ids of catchers gone are kept for their events still on the way.
        if (m_windows.size() >= 64)
            m_windows.erase(m_windows.begin());
        m_windows.push_back(window);
        ++m_alive;
    }
    void gone()
    {
        --m_alive;
        scheduleReplay();
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const int type = event->response_type & ~0x80;
        if (type != XCB_BUTTON_PRESS && type != XCB_BUTTON_RELEASE && type != XCB_MOTION_NOTIFY)
            return false;
        // Press, release and motion events share their layout.
        const auto* pointer = reinterpret_cast<const xcb_button_press_event_t*>(event);
        if (std::find(m_windows.begin(), m_windows.end(), pointer->event) == m_windows.end())
            return false;
        m_held.push_back({type, pointer->detail, pointer->root_x, pointer->root_y});
        scheduleReplay();
        return true;
    }

private:
    void scheduleReplay()
    {
        if (m_replayQueued)
            return;
        m_replayQueued = true;
        QTimer::singleShot(0, QCoreApplication::instance(), [this] { replay(); });
    }

    void replay()
    {
        m_replayQueued = false;
        // Only once every catcher is gone, or they would be caught again.
        if (m_alive > 0)
            return;
        Display* display = x11Display();
        if (display && !m_held.empty()) {
            Window root = 0, child = 0;
            int x = 0, y = 0, windowX = 0, windowY = 0;
            unsigned int mask = 0;
            const bool known = XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &windowX, &windowY, &mask);
            for (const HeldEvent& held : m_held) {
                XTestFakeMotionEvent(display, -1, held.rootX, held.rootY, CurrentTime);
                if (held.type != XCB_MOTION_NOTIFY)
                    XTestFakeButtonEvent(display, unsigned(held.button), held.type == XCB_BUTTON_PRESS, CurrentTime);
            }
            if (known) // where the pointer is now, not where it last was while held
                XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
            XFlush(display);
        }
        m_held.clear();
    }

    std::vector<unsigned long> m_windows;
    int m_alive = 0;
    std::vector<HeldEvent> m_held;
    bool m_replayQueued = false;
};

} // namespace

InputCatcher::InputCatcher()
{
    Display* display = x11Display();
    if (!display)
        return;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor))
        return; // nothing could play the input again: better it reaches the desktop than nowhere
    const Window root = DefaultRootWindow(display);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True; // no window manager frames or moves it
    attributes.event_mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    const Window window = XCreateWindow(display, root, 0, 0, unsigned(DisplayWidth(display, DefaultScreen(display))),
                                        unsigned(DisplayHeight(display, DefaultScreen(display))), 0, 0, InputOnly,
                                        CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
    if (!window)
        return;
    HeldInput::instance().watch(window);
    XMapRaised(display, window);
    // The pointer's input goes to the catcher wherever a window manager stacks its windows. A
    // button held on one of our windows already sends everything there (its implicit grab). With
    // a compositing manager the grab kept the composited screen from showing what lay beneath
    // in time for the capture; there the catcher relies on staying on top.
    Window rootReturn = 0, child = 0;
    int x = 0, y = 0, windowX = 0, windowY = 0;
    unsigned int buttons = 0;
    XQueryPointer(display, root, &rootReturn, &child, &x, &y, &windowX, &windowY, &buttons);
    if (!compositorRunning() && !(buttons & (Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask)))
        XGrabPointer(display, window, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                     GrabModeAsync, None, None, CurrentTime);
    XSync(display, False);
    m_window = window;
    m_keepOnTop = std::make_unique<QTimer>();
    QObject::connect(m_keepOnTop.get(), &QTimer::timeout, [display, window] {
        XRaiseWindow(display, window);
        XFlush(display);
    });
    m_keepOnTop->start(10);
}

InputCatcher::~InputCatcher()
{
    m_keepOnTop.reset();
    Display* display = x11Display();
    if (!m_window || !display)
        return;
    XUngrabPointer(display, CurrentTime);
    XDestroyWindow(display, m_window);
    XSync(display, False);
    HeldInput::instance().gone();
}

} // namespace orvo
