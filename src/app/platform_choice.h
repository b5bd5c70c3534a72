#pragma once
// The program needs X11 (desktop capture, click-through, global input). On a Wayland session it
// runs through XWayland: Qt's xcb platform is chosen before the application object exists,
// unless the user chose a platform with QT_QPA_PLATFORM.
#include <functional>
#include <string>

// What the environment says; empty when a variable is not set.
using EnvironmentReader = std::function<std::string(const char* name)>;

// True when the xcb platform must be chosen: a Wayland session and no platform chosen.
bool needsX11Platform(const EnvironmentReader& environment);

// Sets QT_QPA_PLATFORM=xcb when needsX11Platform says so for the process environment.
// Returns true when it did.
bool chooseX11PlatformOnWayland();
