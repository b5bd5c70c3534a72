#include "monitor/x11/x11_error_trap.h"

namespace orvo::x11 {

namespace {

Display* gTrappedDisplay = nullptr;
int gFirstError = Success;
XErrorHandler gOuterHandler = nullptr;

int TrapHandler(Display* display, XErrorEvent* error)
{
    if (display == gTrappedDisplay) {
        if (gFirstError == Success)
            gFirstError = error->error_code;
        return 0;
    }
    return gOuterHandler != nullptr ? gOuterHandler(display, error) : 0;
}

} // namespace

X11ErrorTrap::X11ErrorTrap(Display* display) : FDisplay(display)
{
    XSync(FDisplay, False); // earlier errors are not ours to catch
    gTrappedDisplay = FDisplay;
    gFirstError = Success;
    FPreviousHandler = XSetErrorHandler(TrapHandler);
    gOuterHandler = FPreviousHandler;
}

X11ErrorTrap::~X11ErrorTrap()
{
    XSync(FDisplay, False);
    XSetErrorHandler(FPreviousHandler);
    gTrappedDisplay = nullptr;
    gOuterHandler = nullptr;
}

int X11ErrorTrap::Sync()
{
    XSync(FDisplay, False);
    return gFirstError;
}

} // namespace orvo::x11
