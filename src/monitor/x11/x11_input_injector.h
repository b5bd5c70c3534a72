#pragma once
// Fakes input with the XTEST extension over one connection. The requests are only queued here;
// whoever injects a batch sends them off together.
#include <X11/Xlib.h>

#include <cstdint>

#include "monitor/monitor_platform.h"

namespace orvo::x11 {

class X11InputInjector {
public:
    explicit X11InputInjector(Display* display);

    bool Available() const { return FAvailable; }
    void Inject(const TMouseSample& mouse);
    void Inject(const TKeyEvent& key);
    void PressKeySym(KeySym symbol, bool down);

    // The key code that types a virtual key without a modifier, or 0.
    std::uint32_t KeyCodeOf(std::uint32_t virtualKey);
    bool CanType(KeySym symbol) { return KeyCodeOfKeySym(symbol) != 0; }

private:
    KeyCode KeyCodeOfKeySym(KeySym symbol);

    Display* FDisplay;
    bool FAvailable;
};

} // namespace orvo::x11
