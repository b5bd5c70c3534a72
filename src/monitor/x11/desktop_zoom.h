#pragma once
// The desktops' own zoom shortcuts, which stand in for the system magnifier of the design's
// platform. The monitor asks for "logo key + plus" and "logo key + minus"; the X11 platform types
// the shortcut of the desktop the session runs, as XDG_CURRENT_DESKTOP names it:
//   KDE Plasma (KWin's zoom)          Meta+= in, Meta+- out, Meta+0 back to normal size;
//   GNOME (its magnifier, as GNOME Flashback and Ubuntu's session too)
//                                     Alt+Super+= in, Alt+Super+- out; it has no reset key, so
//                                     normal size is reached by zooming out as often as in.
// On any other desktop no zoom is known: magnifier support then takes no wheel and sends no keys,
// and the program beneath scrolls as usual.
#include <X11/X.h>
#include <X11/keysym.h>

#include <array>
#include <string_view>

namespace orvo::x11 {

struct DesktopZoom {
    std::string_view desktop;            // the XDG_CURRENT_DESKTOP entry
    std::array<KeySym, 2> modifiers;     // held around the key; NoSymbol ends the list
    KeySym zoomIn;
    KeySym zoomOut;
    KeySym reset;                        // NoSymbol: zoom out as often as zoomed in
};

inline constexpr DesktopZoom kPlasmaZoom{"KDE", {XK_Super_L, NoSymbol}, XK_equal, XK_minus, XK_0};
inline constexpr DesktopZoom kGnomeZoom{"GNOME", {XK_Super_L, XK_Alt_L}, XK_equal, XK_minus, NoSymbol};

// The zoom of the desktop that `xdgCurrentDesktop` names (a colon-separated list such as
// "ubuntu:GNOME", compared without regard to case), or null when none of its entries is known.
const DesktopZoom* DesktopZoomFor(std::string_view xdgCurrentDesktop);

// The zoom of this session's desktop (XDG_CURRENT_DESKTOP), or null.
const DesktopZoom* SessionDesktopZoom();

} // namespace orvo::x11
