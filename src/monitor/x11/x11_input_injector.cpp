#include "monitor/x11/x11_input_injector.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

#include <array>

#include "monitor/input_codes.h"
#include "monitor/x11/key_translation.h"

namespace orvo::x11 {

namespace {

struct ButtonAction {
    std::uint32_t flag;
    unsigned button;
    bool down;
};

// In the order one injected mouse event performs them.
constexpr std::array ButtonActions{
    ButtonAction{input::MouseLeftDown, Button1, true},   ButtonAction{input::MouseLeftUp, Button1, false},
    ButtonAction{input::MouseRightDown, Button3, true},  ButtonAction{input::MouseRightUp, Button3, false},
    ButtonAction{input::MouseMiddleDown, Button2, true}, ButtonAction{input::MouseMiddleUp, Button2, false},
};

bool QueryXTest(Display* display)
{
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    return display != nullptr && XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor) != 0;
}

} // namespace

X11InputInjector::X11InputInjector(Display* display) : FDisplay(display), FAvailable(QueryXTest(display)) {}

void X11InputInjector::Inject(const TMouseSample& mouse)
{
    if (!FAvailable)
        return;
    if ((mouse.eventCode & input::MouseMove) != 0) {
        if ((mouse.eventCode & input::MouseAbsolute) != 0)
            XTestFakeMotionEvent(FDisplay, -1, mouse.x, mouse.y, CurrentTime);
        else
            XTestFakeRelativeMotionEvent(FDisplay, mouse.x, mouse.y, CurrentTime);
    }
    for (const ButtonAction& action : ButtonActions)
        if ((mouse.eventCode & action.flag) != 0)
            XTestFakeButtonEvent(FDisplay, action.button, action.down ? True : False, CurrentTime);
}

void X11InputInjector::Inject(const TKeyEvent& key)
{
    PressKeySym(KeySymOfVirtualKey(key.virtualKey), (key.flags & input::KeyEventKeyUp) == 0);
}

void X11InputInjector::PressKeySym(KeySym symbol, bool down)
{
    const KeyCode code = KeyCodeOfKeySym(symbol);
    if (FAvailable && code != 0)
        XTestFakeKeyEvent(FDisplay, code, down ? True : False, CurrentTime);
}

std::uint32_t X11InputInjector::KeyCodeOf(std::uint32_t virtualKey)
{
    return KeyCodeOfKeySym(KeySymOfVirtualKey(virtualKey));
}

// A symbol reachable only with Shift or another level on this keyboard is not typed: its key
// alone would send a different shortcut (on a German layout "=" sits on the key of "0").
KeyCode X11InputInjector::KeyCodeOfKeySym(KeySym symbol)
{
    if (FDisplay == nullptr || symbol == NoSymbol)
        return 0;
    const KeyCode code = XKeysymToKeycode(FDisplay, symbol);
    if (code == 0 || XkbKeycodeToKeysym(FDisplay, code, 0, 0) != symbol)
        return 0;
    return code;
}

} // namespace orvo::x11
