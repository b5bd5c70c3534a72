#pragma once
// A MonitorPlatform that records what the monitor asks of it and lets a test play the user: its
// mouse and key events go to whatever hook procedures are installed, as the system would send them.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "monitor/monitor_platform.h"

namespace orvo::test {

// Lives in the test, so that it can be read after the monitor (which owns the platform) is gone.
struct PlatformRecord {
    std::vector<std::string> calls; // "install mouse", "remove key", "capture on", "stop magnifier", ...
    std::vector<std::vector<TInput>> batches;
    std::vector<WindowHandle> broughtToFront;
    MouseHookProcedure mouseHook;
    KeyHookProcedure keyHook;
    WindowHandle foreground = 0;
    std::set<WindowHandle> windows;
    bool installFails = false;
    bool wheelCaptured = false;
    // The system has a magnifier the zoom keys drive.
    bool magnifierAvailable = true;
    // Injected mouse events come back through the mouse hook during the injection, as on X.
    bool echoInjectedMouse = false;
    // Runs once inside the next injection: the user acting while the batch is delivered.
    std::function<void()> duringNextInjection;

    int Count(const std::string& call) const;
};

class RecordingPlatform : public MonitorPlatform {
public:
    explicit RecordingPlatform(PlatformRecord& record) : FRecord(record) {}

    HookHandle InstallMouseHook(MouseHookProcedure procedure) override;
    HookHandle InstallKeyHook(KeyHookProcedure procedure) override;
    void RemoveHook(HookHandle hook) override;
    void CaptureWheel(bool on) override;
    bool InjectInput(std::span<const TInput> events) override;
    std::uint32_t ScanCodeOf(std::uint32_t virtualKey) override { return virtualKey + 1000; }
    WindowHandle ForegroundWindow() override { return FRecord.foreground; }
    bool IsWindow(WindowHandle window) override { return FRecord.windows.count(window) != 0; }
    void BringToForeground(WindowHandle window) override;
    bool MagnifierAvailable() override { return FRecord.magnifierAvailable; }
    void BeforeMagnifierStart() override { FRecord.calls.emplace_back("before magnifier start"); }
    void AfterMagnifierStart() override { FRecord.calls.emplace_back("after magnifier start"); }
    void StopMagnifier() override { FRecord.calls.emplace_back("stop magnifier"); }

private:
    PlatformRecord& FRecord;
};

// The user, as the installed hooks see them. nullopt: no hook is installed for the event.
class FakeUser {
public:
    explicit FakeUser(PlatformRecord& record) : FRecord(record) {}

    std::optional<HookVerdict> Mouse(MouseMessage message, int x, int y, std::uint32_t mouseData = 0, int code = 0);
    std::optional<HookVerdict> Wheel(int delta);
    std::optional<HookVerdict> Key(KeyMessage message, std::uint32_t virtualKey);
    // Left press at the first point, moves through the others, release at the last.
    void Drag(const std::vector<std::pair<int, int>>& points);
    // The sample the hook received, after the hook's changes.
    const TMouseSample& LastSample() const { return FLastSample; }

private:
    PlatformRecord& FRecord;
    std::uint32_t FClock = 1000;
    TMouseSample FLastSample;
};

} // namespace orvo::test
