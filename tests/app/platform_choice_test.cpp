// On Wayland the program picks Qt's xcb platform (XWayland), unless the user picked one.
#include "app/platform_choice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace {

// Checks when the program forces Qt onto X11: first the decision alone, over a table of made-up
// environments, then the function that acts on it in the process environment. Either Wayland
// variable is enough to ask for X11, but a platform already named in QT_QPA_PLATFORM wins over
// both.
TEST(PlatformChoice, XcbOnAWaylandSessionUnlessThePlatformIsChosen)
{
    const struct {
        const char* name;
        std::map<std::string, std::string> environment;
        bool chooseX11;
    } cases[] = {
        {"X11 session", {{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}}, false},
        {"Wayland display", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, true},
        {"Wayland session type", {{"XDG_SESSION_TYPE", "wayland"}}, true},
        {"user chose wayland", {{"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "wayland"}}, false},
        {"user chose offscreen", {{"XDG_SESSION_TYPE", "wayland"}, {"QT_QPA_PLATFORM", "offscreen"}}, false},
        {"nothing set", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A variable missing from the map reads as an empty string, so the table never touches the
        // process environment.
        const auto environment = [&](const char* name) {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? std::string() : found->second;
        };
        EXPECT_EQ(needsX11Platform(environment), c.chooseX11);
    }
}

// Qt reads QT_QPA_PLATFORM when the application object is constructed, so the variable has to be
// set before that. A return of false goes with a value left as the user set it.
TEST(PlatformChoice, SetsTheProcessEnvironmentBeforeQtStarts)
{
    ::unsetenv("QT_QPA_PLATFORM");
    ::setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    EXPECT_TRUE(chooseX11PlatformOnWayland());
    EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "xcb");

    ::setenv("QT_QPA_PLATFORM", "wayland", 1);
    EXPECT_FALSE(chooseX11PlatformOnWayland());
    EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "wayland");
    ::unsetenv("WAYLAND_DISPLAY");
}

} // namespace
