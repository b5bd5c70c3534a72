#pragma once
// Catches the X errors of the requests made on one connection while it lives, instead of letting
// Xlib's default handler end the process. One trap at a time, user-interface thread only.
#include <X11/Xlib.h>

namespace orvo::x11 {

class X11ErrorTrap {
public:
    explicit X11ErrorTrap(Display* display);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    // Waits until the server has answered every request made so far; the first error, or Success.
    int Sync();

private:
    Display* FDisplay;
    XErrorHandler FPreviousHandler;
};

} // namespace orvo::x11
