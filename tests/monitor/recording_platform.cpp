/*
 * Keeps the hook procedures the monitor installs and calls them when FakeUser acts, so a test
 * plays both the system and the user without a display. Both classes meet in one PlatformRecord:
 * RecordingPlatform stores procedures, calls and injected batches there, FakeUser fetches the
 * procedures from it. Installing fills a slot and removing empties it, after which the user's
 * events reach nobody.
 */
#include "monitor/recording_platform.h"

#include <algorithm>
#include <utility>

#include "monitor/input_codes.h"

namespace orvo::test {

namespace {

// RemoveHook tells the two hooks apart by these values, so they must differ.
constexpr HookHandle MouseHandle = 11;
constexpr HookHandle KeyHandle = 12;

// What the system would report for an injected mouse event, in order: the move, then a button.
std::vector<MouseMessage> EchoOf(const TMouseSample& injected)
{
    std::vector<MouseMessage> messages;
    if (injected.eventCode & input::MouseMove)
        messages.push_back(MouseMessage::Move);
    if (injected.eventCode & input::MouseLeftDown)
        messages.push_back(MouseMessage::LeftButtonDown);
    if (injected.eventCode & input::MouseLeftUp)
        messages.push_back(MouseMessage::LeftButtonUp);
    if (injected.eventCode & input::MouseRightDown)
        messages.push_back(MouseMessage::RightButtonDown);
    if (injected.eventCode & input::MouseRightUp)
        messages.push_back(MouseMessage::RightButtonUp);
    return messages;
}

} // namespace

int PlatformRecord::Count(const std::string& call) const
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

HookHandle RecordingPlatform::InstallMouseHook(MouseHookProcedure procedure)
{
    // Noted before the failure check, so the calls count attempts, including failed ones.
    FRecord.calls.emplace_back("install mouse");
    if (FRecord.installFails)
        return NoHook;
    FRecord.mouseHook = std::move(procedure);
    return MouseHandle;
}

HookHandle RecordingPlatform::InstallKeyHook(KeyHookProcedure procedure)
{
    FRecord.calls.emplace_back("install key");
    if (FRecord.installFails)
        return NoHook;
    FRecord.keyHook = std::move(procedure);
    return KeyHandle;
}

void RecordingPlatform::RemoveHook(HookHandle hook)
{
    if (hook == MouseHandle) {
        FRecord.calls.emplace_back("remove mouse");
        FRecord.mouseHook = nullptr;
    } else if (hook == KeyHandle) {
        FRecord.calls.emplace_back("remove key");
        FRecord.keyHook = nullptr;
    } else {
        FRecord.calls.emplace_back("remove unknown hook");
    }
}

void RecordingPlatform::CaptureWheel(bool on)
{
    FRecord.wheelCaptured = on;
}

bool RecordingPlatform::InjectInput(std::span<const TInput> events)
{
    // Stored before the callback runs, so that an injection made from inside it lands behind this
    // one.
    FRecord.batches.emplace_back(events.begin(), events.end());
    if (FRecord.duringNextInjection)
        std::exchange(FRecord.duringNextInjection, nullptr)();
    if (!FRecord.echoInjectedMouse)
        return true;
    for (const TInput& event : events) {
        const auto* mouse = std::get_if<TMouseSample>(&event);
        if (mouse == nullptr)
            continue;
        for (const MouseMessage message : EchoOf(*mouse)) {
            // A copy, since the hook may change the sample it is given.
            TMouseSample echo = *mouse;
            if (FRecord.mouseHook)
                FRecord.mouseHook(0, message, echo);
        }
    }
    return true;
}

void RecordingPlatform::BringToForeground(WindowHandle window)
{
    FRecord.broughtToFront.push_back(window);
    FRecord.foreground = window;
}

std::optional<HookVerdict> FakeUser::Mouse(MouseMessage message, int x, int y, std::uint32_t mouseData, int code)
{
    if (!FRecord.mouseHook)
        return std::nullopt;
    // Event code 0 goes in, so a code found in LastSample afterwards was set by the hook.
    FLastSample = TMouseSample{x, y, mouseData, 0, ++FClock, 0};
    return FRecord.mouseHook(code, message, FLastSample);
}

std::optional<HookVerdict> FakeUser::Wheel(int delta)
{
    // The signed delta sits in the upper 16 bits: -120 becomes 0xFF88 and then 0xFF880000.
    const auto data = static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(delta))) << 16;
    return Mouse(MouseMessage::Wheel, 500, 500, data);
}

std::optional<HookVerdict> FakeUser::Key(KeyMessage message, std::uint32_t virtualKey)
{
    if (!FRecord.keyHook)
        return std::nullopt;
    TKeyEvent event{virtualKey, 44, 0, ++FClock, 0};
    return FRecord.keyHook(0, message, event);
}

// Needs at least one point. Two points give a press and a release with no move between.
void FakeUser::Drag(const std::vector<std::pair<int, int>>& points)
{
    Mouse(MouseMessage::LeftButtonDown, points.front().first, points.front().second);
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
        Mouse(MouseMessage::Move, points[i].first, points[i].second);
    Mouse(MouseMessage::LeftButtonUp, points.back().first, points.back().second);
}

} // namespace orvo::test
