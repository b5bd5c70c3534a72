#pragma once
// What the system monitor needs from the system it runs on. The monitor's logic is written against
// this interface only; the X11 backend lives in x11/, tests use a recording fake.
#include <cstdint>
#include <functional>
#include <span>
#include <variant>

namespace orvo {

// A window of any program; 0 is none.
using WindowHandle = std::uintptr_t;

// An installed global observer; 0 is none (also: installing failed).
using HookHandle = std::uintptr_t;
constexpr HookHandle NoHook = 0;

// One mouse event, laid out like the low-level mouse record of the design's platform and like the
// mouse part of an injected event. x and y are screen pixels; eventCode holds input::Mouse* flags.
struct TMouseSample {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t mouseData = 0; // wheel: the signed delta in the high 16 bits
    std::uint32_t eventCode = 0;
    std::uint32_t time = 0; // milliseconds of the system's clock; 0 on injection: the system stamps it
    std::uintptr_t extraInfo = 0;
};

// One key event: observed (flags: input::KeyHook*) or injected (flags: input::KeyEvent*).
struct TKeyEvent {
    std::uint32_t virtualKey = 0;
    std::uint32_t scanCode = 0;
    std::uint32_t flags = 0;
    std::uint32_t time = 0;
    std::uintptr_t extraInfo = 0;
};

// One event of an injected batch.
using TInput = std::variant<TMouseSample, TKeyEvent>;

enum class MouseMessage { Move, LeftButtonDown, LeftButtonUp, RightButtonDown, RightButtonUp, Wheel, Other };
// SysKeyUp/SysKeyDown: the key went while Alt was held.
enum class KeyMessage { KeyDown, KeyUp, SysKeyDown, SysKeyUp };

// A hook procedure's answer: let the event go on to its target, or swallow it.
enum class HookVerdict { PassOn, Consume };

// Code is the system's hook code (negative: the procedure must only pass the event on). The
// procedure may change the event; a backend with a chain of hooks hands the changed record on.
using MouseHookProcedure = std::function<HookVerdict(int Code, MouseMessage Message, TMouseSample& Event)>;
using KeyHookProcedure = std::function<HookVerdict(int Code, KeyMessage Message, TKeyEvent& Event)>;

class MonitorPlatform {
public:
    virtual ~MonitorPlatform() = default;

    // System-wide observers of every mouse or key event of every program. The procedure runs on
    // the thread that installed it, from that thread's event loop.
    virtual HookHandle InstallMouseHook(MouseHookProcedure procedure) = 0;
    virtual HookHandle InstallKeyHook(KeyHookProcedure procedure) = 0;
    virtual void RemoveHook(HookHandle hook) = 0;

    // While on, no wheel event reaches any program; the mouse hook still sees them. A system
    // whose hook can swallow an event once it has seen it (its verdict) needs nothing here; one
    // whose observers only watch takes the wheel away in advance.
    virtual void CaptureWheel(bool on) = 0;

    // Injects the events in order, as one batch. Mouse positions of moves with input::MouseAbsolute
    // are screen pixels: a system that wants another coordinate space converts them. When this
    // returns, the hooks have seen every event of the batch. False: the system refused.
    virtual bool InjectInput(std::span<const TInput> events) = 0;
    virtual std::uint32_t ScanCodeOf(std::uint32_t virtualKey) = 0;

    // The window that receives the user's keys (0: none), whether a handle still names a window,
    // and bringing one to the top as the foreground window.
    virtual WindowHandle ForegroundWindow() = 0;
    virtual bool IsWindow(WindowHandle window) = 0;
    virtual void BringToForeground(WindowHandle window) = 0;

    // Whether this system has a magnifier the zoom keystrokes drive. Without one, magnifier
    // support takes no wheel and sends no keys.
    virtual bool MagnifierAvailable() { return true; }
    // The system magnifier, which the zoom keystrokes drive: what must happen around the first
    // zoom-in after support was switched, and ending the magnifier. Failures are silent.
    virtual void BeforeMagnifierStart() = 0;
    virtual void AfterMagnifierStart() = 0;
    virtual void StopMagnifier() = 0;
};

} // namespace orvo
