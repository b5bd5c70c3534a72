#pragma once
// The system monitor's platform on X11.
//
// Observing: the RECORD extension sees every key and mouse event the server processes, also the
// ones grabbed by some client and the ones injected by XTEST; it is served on the thread that
// creates this object, from its event loop. Consuming: observers cannot take an event back, so the
// wheel is taken away in advance by a passive grab of its buttons on the root window. Injecting:
// XTEST, one batch per call, in root-window pixels. A control connection of our own carries every
// request, so nothing here depends on the toolkit's connection.
#include <memory>
#include <vector>

#include <X11/X.h>

#include "monitor/monitor_platform.h"
#include "monitor/x11/x11_display.h"

class QSocketNotifier;

namespace orvo::x11 {
class X11InputRecorder;
class X11InputInjector;
class X11Foreground;
struct RecordedInput;
struct DesktopZoom;
} // namespace orvo::x11

namespace orvo {

class X11MonitorPlatform : public MonitorPlatform {
public:
    // With the zoom shortcuts of this session's desktop (XDG_CURRENT_DESKTOP).
    X11MonitorPlatform();
    // With the zoom shortcuts of that desktop; null: a desktop without a known zoom.
    explicit X11MonitorPlatform(const x11::DesktopZoom* zoom);
    ~X11MonitorPlatform() override;
    X11MonitorPlatform(const X11MonitorPlatform&) = delete;
    X11MonitorPlatform& operator=(const X11MonitorPlatform&) = delete;

    HookHandle InstallMouseHook(MouseHookProcedure procedure) override;
    HookHandle InstallKeyHook(KeyHookProcedure procedure) override;
    void RemoveHook(HookHandle hook) override;
    void CaptureWheel(bool on) override;
    bool InjectInput(std::span<const TInput> events) override;
    std::uint32_t ScanCodeOf(std::uint32_t virtualKey) override;
    WindowHandle ForegroundWindow() override;
    bool IsWindow(WindowHandle window) override;
    void BringToForeground(WindowHandle window) override;
    bool MagnifierAvailable() override { return FZoom != nullptr; }
    // The desktop's zoom needs no preparation; ending the magnifier returns the zoom to normal.
    void BeforeMagnifierStart() override {}
    void AfterMagnifierStart() override {}
    void StopMagnifier() override;

private:
    bool StartRecording();
    void StopRecordingWhenUnused();
    void OnRecorded(const x11::RecordedInput& input);
    void DispatchMouse(const x11::RecordedInput& input);
    void DispatchKey(const x11::RecordedInput& input);
    bool CanTypeEveryKey(std::span<const TInput> events);
    // The desktop's shortcut keys for the monitor's logo, plus and minus keys (empty: not one of
    // them); the logo key may stand for several modifiers.
    std::vector<KeySym> ZoomKeysOf(std::uint32_t virtualKey) const;
    void InjectKey(const TKeyEvent& key);
    void SendInjected();
    void DrainControlEvents();

    x11::DisplayPtr FControl;
    std::unique_ptr<QSocketNotifier> FControlNotifier;
    std::unique_ptr<x11::X11InputRecorder> FRecorder;
    std::unique_ptr<x11::X11InputInjector> FInjector;
    std::unique_ptr<x11::X11Foreground> FForeground;
    MouseHookProcedure FMouseProcedure;
    KeyHookProcedure FKeyProcedure;
    bool FWheelGrabbed = false;
    const x11::DesktopZoom* FZoom = nullptr;
    // Zoom-ins minus zoom-outs sent, never below 0: how far back a desktop without a reset key
    // must zoom out.
    int FZoomLevel = 0;
};

} // namespace orvo
