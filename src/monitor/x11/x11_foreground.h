#pragma once
// The foreground window of the X desktop: the window manager's active window (_NET_ACTIVE_WINDOW)
// when one runs, otherwise the window holding the keyboard focus.
#include <X11/Xlib.h>

#include "monitor/monitor_platform.h"

namespace orvo::x11 {

class X11Foreground {
public:
    explicit X11Foreground(Display* display);

    WindowHandle ForegroundWindow();
    bool IsWindow(WindowHandle window);
    // Through the window manager's activation request; without one, a raise and the focus.
    void BringToForeground(WindowHandle window);

private:
    bool WindowManagerRuns();
    Window WindowProperty(Window window, Atom property);
    Window TopLevelOf(Window window);

    Display* FDisplay;
    Window FRoot;
    Atom FActiveWindow;
    Atom FSupportingCheck;
};

} // namespace orvo::x11
