#pragma once
// The X display Qt talks to, for the few calls Qt has no API for. Null when the program does
// not run on X11 (another platform plugin, or no application yet). Include after Qt headers:
// Xlib defines macros such as None and Bool.
#include <QGuiApplication>

#include <X11/Xlib.h>

namespace orvo {

inline Display* x11Display()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

} // namespace orvo
