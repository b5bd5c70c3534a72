// Qt before Xlib: Xlib's macros (None, Bool, Status) break Qt's headers.
#include <QSocketNotifier>

#include "monitor/x11/x11_monitor_platform.h"

#include <X11/XKBlib.h>

#include <algorithm>
#include <array>
#include <utility>

#include "monitor/input_codes.h"
#include "monitor/x11/desktop_zoom.h"
#include "monitor/x11/key_translation.h"
#include "monitor/x11/x11_error_trap.h"
#include "monitor/x11/x11_foreground.h"
#include "monitor/x11/x11_input_injector.h"
#include "monitor/x11/x11_input_recorder.h"

namespace orvo {

namespace {

constexpr HookHandle MouseHookHandle = 1;
constexpr HookHandle KeyHookHandle = 2;
constexpr int HookAction = 0;

// The vertical wheel, one button per direction. The horizontal tilt (buttons 6 and 7) is not the
// wheel the monitor zooms with and goes on to the programs.
constexpr unsigned WheelUpButton = Button4;
constexpr unsigned WheelDownButton = Button5;
constexpr std::array WheelButtons{WheelUpButton, WheelDownButton};

bool IsWheelButton(unsigned button)
{
    return button == WheelUpButton || button == WheelDownButton;
}

std::uint32_t WheelMouseData(int delta)
{
    return static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(delta))) << 16;
}

MouseMessage ButtonMessage(unsigned button, bool down)
{
    switch (button) {
    case Button1:
        return down ? MouseMessage::LeftButtonDown : MouseMessage::LeftButtonUp;
    case Button3:
        return down ? MouseMessage::RightButtonDown : MouseMessage::RightButtonUp;
    default:
        return MouseMessage::Other;
    }
}

} // namespace

X11MonitorPlatform::X11MonitorPlatform() : X11MonitorPlatform(x11::SessionDesktopZoom()) {}

X11MonitorPlatform::X11MonitorPlatform(const x11::DesktopZoom* zoom) : FControl(x11::OpenOwnConnection()), FZoom(zoom)
{
    if (!FControl)
        return;
    FInjector = std::make_unique<x11::X11InputInjector>(FControl.get());
    FForeground = std::make_unique<x11::X11Foreground>(FControl.get());
    FRecorder = std::make_unique<x11::X11InputRecorder>(FControl.get(),
                                                        [this](const x11::RecordedInput& input) { OnRecorded(input); });
    // The wheel events our grab takes arrive here; they only need to be read and dropped.
    FControlNotifier = std::make_unique<QSocketNotifier>(ConnectionNumber(FControl.get()), QSocketNotifier::Read);
    QObject::connect(FControlNotifier.get(), &QSocketNotifier::activated, [this] { DrainControlEvents(); });
}

X11MonitorPlatform::~X11MonitorPlatform()
{
    if (!FControl)
        return;
    FMouseProcedure = nullptr;
    FKeyProcedure = nullptr;
    FRecorder.reset();
    CaptureWheel(false);
    FControlNotifier.reset();
}

HookHandle X11MonitorPlatform::InstallMouseHook(MouseHookProcedure procedure)
{
    if (!StartRecording())
        return NoHook;
    FMouseProcedure = std::move(procedure);
    return MouseHookHandle;
}

HookHandle X11MonitorPlatform::InstallKeyHook(KeyHookProcedure procedure)
{
    if (!StartRecording())
        return NoHook;
    FKeyProcedure = std::move(procedure);
    return KeyHookHandle;
}

void X11MonitorPlatform::RemoveHook(HookHandle hook)
{
    if (hook == MouseHookHandle)
        FMouseProcedure = nullptr;
    else if (hook == KeyHookHandle)
        FKeyProcedure = nullptr;
    StopRecordingWhenUnused();
}

// One recording serves both hooks; it runs while either is installed.
bool X11MonitorPlatform::StartRecording()
{
    return FRecorder && FRecorder->Start();
}

void X11MonitorPlatform::StopRecordingWhenUnused()
{
    if (FRecorder && !FMouseProcedure && !FKeyProcedure)
        FRecorder->Stop();
}

void X11MonitorPlatform::CaptureWheel(bool on)
{
    if (!FControl || on == FWheelGrabbed)
        return;
    Display* display = FControl.get();
    const Window root = DefaultRootWindow(display);
    x11::X11ErrorTrap trap(display);
    for (const unsigned button : WheelButtons) {
        if (on)
            XGrabButton(display, button, AnyModifier, root, False, ButtonPressMask | ButtonReleaseMask, GrabModeAsync,
                        GrabModeAsync, None, None);
        else
            XUngrabButton(display, button, AnyModifier, root);
    }
    // Another client holding the same grab refuses ours (BadAccess): drop the half we may have
    // got, the wheel then keeps reaching the programs, and the next switch tries again.
    if (on && trap.Sync() != Success) {
        for (const unsigned button : WheelButtons)
            XUngrabButton(display, button, AnyModifier, root);
        trap.Sync();
        return;
    }
    FWheelGrabbed = on;
}

std::vector<KeySym> X11MonitorPlatform::ZoomKeysOf(std::uint32_t virtualKey) const
{
    if (!FZoom)
        return {};
    switch (virtualKey) {
    case input::VkLeftWindows: {
        std::vector<KeySym> keys;
        for (const KeySym modifier : FZoom->modifiers)
            if (modifier != NoSymbol)
                keys.push_back(modifier);
        return keys;
    }
    case input::VkOemPlus:
        return {FZoom->zoomIn};
    case input::VkOemMinus:
        return {FZoom->zoomOut};
    default:
        return {};
    }
}

// A shortcut is sent whole or not at all: without its other key the logo key alone would be a tap
// of the logo key, which opens the desktop's launcher.
bool X11MonitorPlatform::CanTypeEveryKey(std::span<const TInput> events)
{
    return std::ranges::all_of(events, [this](const TInput& event) {
        const auto* key = std::get_if<TKeyEvent>(&event);
        if (key == nullptr)
            return true;
        if (key->virtualKey == input::VkLeftWindows || key->virtualKey == input::VkOemPlus ||
            key->virtualKey == input::VkOemMinus) {
            const std::vector<KeySym> keys = ZoomKeysOf(key->virtualKey);
            // No known zoom on this desktop: its keys are not sent at all.
            return !keys.empty() && std::ranges::all_of(keys, [this](KeySym k) { return FInjector->CanType(k); });
        }
        return FInjector->KeyCodeOf(key->virtualKey) != 0;
    });
}

void X11MonitorPlatform::InjectKey(const TKeyEvent& key)
{
    const std::vector<KeySym> keys = ZoomKeysOf(key.virtualKey);
    if (keys.empty()) {
        FInjector->Inject(key);
        return;
    }
    const bool down = (key.flags & input::KeyEventKeyUp) == 0;
    if (down) {
        for (const KeySym k : keys)
            FInjector->PressKeySym(k, true);
        if (key.virtualKey == input::VkOemPlus)
            ++FZoomLevel;
        else if (key.virtualKey == input::VkOemMinus)
            FZoomLevel = std::max(0, FZoomLevel - 1);
    } else {
        for (auto k = keys.rbegin(); k != keys.rend(); ++k)
            FInjector->PressKeySym(*k, false);
    }
}

bool X11MonitorPlatform::InjectInput(std::span<const TInput> events)
{
    if (!FInjector || !FInjector->Available() || !CanTypeEveryKey(events))
        return false;
    for (const TInput& event : events) {
        if (const auto* key = std::get_if<TKeyEvent>(&event))
            InjectKey(*key);
        else
            FInjector->Inject(std::get<TMouseSample>(event));
    }
    SendInjected();
    return true;
}

// Sends the batch and lets the hooks see its events before the caller goes on.
void X11MonitorPlatform::SendInjected()
{
    if (FRecorder && FRecorder->Running())
        FRecorder->Flush();
    else
        XSync(FControl.get(), False);
    DrainControlEvents();
}

std::uint32_t X11MonitorPlatform::ScanCodeOf(std::uint32_t virtualKey)
{
    return FInjector ? FInjector->KeyCodeOf(virtualKey) : 0;
}

WindowHandle X11MonitorPlatform::ForegroundWindow()
{
    return FForeground ? FForeground->ForegroundWindow() : 0;
}

bool X11MonitorPlatform::IsWindow(WindowHandle window)
{
    return FForeground && FForeground->IsWindow(window);
}

void X11MonitorPlatform::BringToForeground(WindowHandle window)
{
    if (FForeground)
        FForeground->BringToForeground(window);
}

void X11MonitorPlatform::StopMagnifier()
{
    const int level = std::exchange(FZoomLevel, 0);
    if (!FZoom || !FInjector || !FInjector->Available())
        return;
    std::vector<KeySym> modifiers;
    for (const KeySym modifier : FZoom->modifiers)
        if (modifier != NoSymbol)
            modifiers.push_back(modifier);
    const KeySym key = FZoom->reset != NoSymbol ? FZoom->reset : FZoom->zoomOut;
    // With a reset key one stroke returns to normal size; without one, as many zoom-outs as the
    // zoom went in.
    const int strokes = FZoom->reset != NoSymbol ? 1 : level;
    if (strokes == 0 || !FInjector->CanType(key) ||
        !std::ranges::all_of(modifiers, [this](KeySym k) { return FInjector->CanType(k); }))
        return;
    for (int i = 0; i < strokes; ++i) {
        for (const KeySym k : modifiers)
            FInjector->PressKeySym(k, true);
        FInjector->PressKeySym(key, true);
        FInjector->PressKeySym(key, false);
        for (auto k = modifiers.rbegin(); k != modifiers.rend(); ++k)
            FInjector->PressKeySym(*k, false);
    }
    SendInjected();
}

void X11MonitorPlatform::OnRecorded(const x11::RecordedInput& input)
{
    if (input.type == KeyPress || input.type == KeyRelease)
        DispatchKey(input);
    else
        DispatchMouse(input);
}

void X11MonitorPlatform::DispatchMouse(const x11::RecordedInput& input)
{
    if (!FMouseProcedure)
        return;
    TMouseSample sample;
    sample.x = input.rootX;
    sample.y = input.rootY;
    sample.time = static_cast<std::uint32_t>(input.time);
    MouseMessage message = MouseMessage::Move;
    if (input.type == ButtonPress || input.type == ButtonRelease) {
        const bool down = input.type == ButtonPress;
        if (IsWheelButton(input.detail)) {
            // One notch is a press and a release; the press is the step, the release is part of it.
            if (!down)
                return;
            message = MouseMessage::Wheel;
            sample.mouseData = WheelMouseData(input.detail == WheelUpButton ? input::WheelDelta : -input::WheelDelta);
        } else {
            message = ButtonMessage(input.detail, down);
        }
    }
    // Copied: the procedure must not keep a handle on a queue element that nested calls may move.
    const MouseHookProcedure procedure = FMouseProcedure;
    procedure(HookAction, message, sample);
}

// The verdict is not asked for: X cannot withhold an event from its client once the server has
// processed it, so a key release the procedure consumes still reaches the focused program.
void X11MonitorPlatform::DispatchKey(const x11::RecordedInput& input)
{
    if (!FKeyProcedure)
        return;
    const bool up = input.type == KeyRelease;
    const bool alt = (input.state & Mod1Mask) != 0;
    TKeyEvent event;
    const KeySym symbol = XkbKeycodeToKeysym(FControl.get(), static_cast<KeyCode>(input.detail), 0, 0);
    event.virtualKey = x11::VirtualKeyOfKeySym(symbol);
    event.scanCode = input.detail;
    event.flags = (up ? input::KeyHookUp : 0) | (alt ? input::KeyHookAltDown : 0);
    event.time = static_cast<std::uint32_t>(input.time);
    const KeyMessage message =
        up ? (alt ? KeyMessage::SysKeyUp : KeyMessage::KeyUp) : (alt ? KeyMessage::SysKeyDown : KeyMessage::KeyDown);
    const KeyHookProcedure procedure = FKeyProcedure;
    procedure(HookAction, message, event);
}

void X11MonitorPlatform::DrainControlEvents()
{
    Display* display = FControl.get();
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MappingNotify)
            XRefreshKeyboardMapping(&event.xmapping);
    }
}

} // namespace orvo
