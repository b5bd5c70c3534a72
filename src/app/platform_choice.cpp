/*
 * Decides from environment variables whether Qt must use xcb, and sets that for the process.
 */
#include "app/platform_choice.h"

#include <cstdlib>

bool needsX11Platform(const EnvironmentReader& environment)
{
    if (!environment("QT_QPA_PLATFORM").empty())
        return false; // the user's choice stands
    return !environment("WAYLAND_DISPLAY").empty() || environment("XDG_SESSION_TYPE") == "wayland";
}

bool chooseX11PlatformOnWayland()
{
    const EnvironmentReader processEnvironment = [](const char* name) {
        // getenv returns null for an unset variable, and a std::string must not be built from
        // null.
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    if (!needsX11Platform(processEnvironment))
        return false;
    return ::setenv("QT_QPA_PLATFORM", "xcb", 1) == 0;
}
