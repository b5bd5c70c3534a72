#pragma once
// Owning handles for Xlib objects.
#include <X11/Xlib.h>

#include <memory>

namespace orvo::x11 {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// A connection of our own to the X server the program runs on (DISPLAY); null when unreachable.
inline DisplayPtr OpenOwnConnection()
{
    return DisplayPtr(XOpenDisplay(nullptr));
}

struct XFreeDeleter {
    void operator()(void* data) const
    {
        if (data != nullptr)
            XFree(data);
    }
};
template <typename T>
using XFreePtr = std::unique_ptr<T, XFreeDeleter>;

} // namespace orvo::x11
