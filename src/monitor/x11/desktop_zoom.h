#pragma once
// The desktop's own zoom shortcuts, which stand in for the system magnifier of the design's
// platform. KDE Plasma's zoom: Meta+= zooms in, Meta+- zooms out, Meta+0 returns to normal size.
// The monitor sends the Windows-logo key with the plus or minus key; these are the keys they
// become here. A desktop without such a zoom simply ignores them.
#include <X11/X.h>
#include <X11/keysym.h>

namespace orvo::x11::desktop_zoom {

constexpr KeySym ModifierKey = XK_Super_L; // "Meta"
constexpr KeySym ZoomInKey = XK_equal;
constexpr KeySym ZoomOutKey = XK_minus;
constexpr KeySym ResetKey = XK_0;

} // namespace orvo::x11::desktop_zoom
