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

#include "monitor/monitor_platform.h"
#include "monitor/x11/x11_display.h"

class QSocketNotifier;

namespace orvo::x11 {
class X11InputRecorder;
class X11InputInjector;
class X11Foreground;
struct RecordedInput;
} // namespace orvo::x11

namespace orvo {

class X11MonitorPlatform : public MonitorPlatform {
public:
    X11MonitorPlatform();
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
};

} // namespace orvo
