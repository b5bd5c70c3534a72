#include "monitor/x11/x11_foreground.h"

#include <X11/Xatom.h>

#include "monitor/x11/x11_display.h"
#include "monitor/x11/x11_error_trap.h"

namespace orvo::x11 {

namespace {

// _NET_ACTIVE_WINDOW's source indication: a pager or similar tool acting for the user; window
// managers honour it without their focus-stealing rules.
constexpr long ActivationFromTool = 2;

} // namespace

X11Foreground::X11Foreground(Display* display)
    : FDisplay(display), FRoot(DefaultRootWindow(display)),
      FActiveWindow(XInternAtom(display, "_NET_ACTIVE_WINDOW", False)),
      FSupportingCheck(XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False))
{
}

// One WINDOW of a property, or None when the window or the property is missing.
Window X11Foreground::WindowProperty(Window window, Atom property)
{
    X11ErrorTrap trap(FDisplay);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* raw = nullptr;
    const int status = XGetWindowProperty(FDisplay, window, property, 0, 1, False, XA_WINDOW, &type, &format,
                                          &count, &after, &raw);
    const XFreePtr<unsigned char> data(raw);
    if (trap.Sync() != Success || status != Success || type != XA_WINDOW || format != 32 || count != 1)
        return None;
    return static_cast<Window>(*reinterpret_cast<unsigned long*>(data.get()));
}

// An EWMH window manager names a window of its own on the root, and that window names itself.
bool X11Foreground::WindowManagerRuns()
{
    const Window check = WindowProperty(FRoot, FSupportingCheck);
    return check != None && WindowProperty(check, FSupportingCheck) == check;
}

WindowHandle X11Foreground::ForegroundWindow()
{
    if (WindowManagerRuns())
        return WindowProperty(FRoot, FActiveWindow);
    Window focus = None;
    int revert = 0;
    XGetInputFocus(FDisplay, &focus, &revert);
    return focus == PointerRoot || focus == FRoot ? None : focus;
}

bool X11Foreground::IsWindow(WindowHandle window)
{
    if (window == None)
        return false;
    X11ErrorTrap trap(FDisplay);
    XWindowAttributes attributes;
    const Status status = XGetWindowAttributes(FDisplay, static_cast<Window>(window), &attributes);
    return trap.Sync() == Success && status != 0;
}

Window X11Foreground::TopLevelOf(Window window)
{
    Window current = window;
    for (;;) {
        Window root = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(FDisplay, current, &root, &parent, &children, &count) == 0)
            return current;
        XFree(children);
        if (parent == None || parent == root)
            return current;
        current = parent;
    }
}

void X11Foreground::BringToForeground(WindowHandle window)
{
    const auto target = static_cast<Window>(window);
    if (WindowManagerRuns()) {
        XEvent request{};
        request.xclient.type = ClientMessage;
        request.xclient.window = target;
        request.xclient.message_type = FActiveWindow;
        request.xclient.format = 32;
        request.xclient.data.l[0] = ActivationFromTool;
        request.xclient.data.l[1] = CurrentTime;
        XSendEvent(FDisplay, FRoot, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
        XFlush(FDisplay);
        return;
    }
    X11ErrorTrap trap(FDisplay); // the window may be gone or unmapped by now
    XRaiseWindow(FDisplay, TopLevelOf(target));
    XSetInputFocus(FDisplay, target, RevertToParent, CurrentTime);
    trap.Sync();
}

} // namespace orvo::x11
