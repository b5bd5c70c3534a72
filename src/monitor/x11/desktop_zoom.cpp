#include "monitor/x11/desktop_zoom.h"

#include <algorithm>
#include <cstdlib>

namespace orvo::x11 {

namespace {

bool sameWord(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

} // namespace

const DesktopZoom* DesktopZoomFor(std::string_view xdgCurrentDesktop)
{
    // The list names the desktop first and what it derives from after it; the first known entry
    // decides.
    while (!xdgCurrentDesktop.empty()) {
        const std::size_t colon = xdgCurrentDesktop.find(':');
        const std::string_view entry = xdgCurrentDesktop.substr(0, colon);
        for (const DesktopZoom* zoom : {&kPlasmaZoom, &kGnomeZoom})
            if (sameWord(entry, zoom->desktop))
                return zoom;
        if (colon == std::string_view::npos)
            break;
        xdgCurrentDesktop.remove_prefix(colon + 1);
    }
    return nullptr;
}

const DesktopZoom* SessionDesktopZoom()
{
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    return DesktopZoomFor(desktop ? std::string_view(desktop) : std::string_view());
}

} // namespace orvo::x11
