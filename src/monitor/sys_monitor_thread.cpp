#include "monitor/sys_monitor_thread.h"

#include <algorithm>
#include <cstdlib>

#include "monitor/default_monitor_platform.h"
#include "monitor/input_codes.h"

namespace orvo {

namespace {

constexpr int HookActionCode = 0;

// The release that ends a gesture of this button.
std::uint32_t ButtonUpCode(TMouseType Button)
{
    return Button == TMouseType::mtLeftButton ? input::MouseLeftUp : input::MouseRightUp;
}

int WheelSteps(const TMouseSample& Event)
{
    const auto delta = static_cast<std::int16_t>(Event.mouseData >> 16);
    return RoundHalfToEven(delta, input::WheelDelta);
}

// Clears a flag on every way out of a scope, also when an exception leaves it.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : FFlag(flag) { FFlag = true; }
    ~FlagGuard() { FFlag = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& FFlag;
};

} // namespace

int RoundHalfToEven(int n, int d)
{
    int quotient = n / d;
    const int twiceRest = 2 * std::abs(n % d);
    const int away = n < 0 ? -1 : 1;
    if (twiceRest > d || (twiceRest == d && quotient % 2 != 0))
        quotient += away;
    return quotient;
}

TSysMonitorThread::TSysMonitorThread() : TSysMonitorThread(CreateDefaultMonitorPlatform()) {}

TSysMonitorThread::TSysMonitorThread(std::unique_ptr<MonitorPlatform> platform)
    : FPlatform(std::move(platform)), FMagnifierAvailable(FPlatform->MagnifierAvailable())
{
    FMouseCallBack = [this](int Code, MouseMessage Message, TMouseSample& Event) {
        return MouseHookProc(Code, Message, Event);
    };
    FKeyCallBack = [this](int Code, KeyMessage Message, TKeyEvent& Event) { return KeyHookProc(Code, Message, Event); };
}

TSysMonitorThread::~TSysMonitorThread()
{
    SetMagActive(false);
    SetUndoActive(false);
    RemoveHooks();
    FMouseCallBack = nullptr;
    FKeyCallBack = nullptr;
    Terminate();
    Execute();
    ClearUndo();
}

void TSysMonitorThread::Execute()
{
    // The hooks are served by the user-interface thread's event loop, so there is no queue of our
    // own to empty: only the final switching-off remains.
    SetMagActive(false);
    SetUndoActive(false);
    RemoveHooks();
}

void TSysMonitorThread::SetMagActive(bool Value)
{
    FMagActive = Value;
    UpdateHooks();
    FHasMagnify = false;
    // The reset is a shortcut of the desktop: sent when nothing was zoomed it is a stray key for
    // the focused program or the desktop. So only after zoom keys went out, and once.
    if (!Value && FZoomSent) {
        FZoomSent = false;
        FPlatform->StopMagnifier();
    }
}

void TSysMonitorThread::SetUndoActive(bool Value)
{
    FUndoActive = Value;
    UpdateHooks();
    if (!Value)
        ClearUndo();
}

void TSysMonitorThread::UpdateHooks()
{
    if (Active())
        InstallHooks();
    else
        RemoveHooks();
}

void TSysMonitorThread::InstallHooks()
{
    if (FMouseHook == NoHook && FMouseCallBack)
        FMouseHook = FPlatform->InstallMouseHook(FMouseCallBack);
    if (FKeyHook == NoHook && FMagActive && FKeyCallBack)
        FKeyHook = FPlatform->InstallKeyHook(FKeyCallBack);
    SyncWheelCapture();
}

void TSysMonitorThread::RemoveHooks()
{
    if (FKeyHook != NoHook) {
        FPlatform->RemoveHook(FKeyHook);
        FKeyHook = NoHook;
    }
    if (FMouseHook != NoHook) {
        FPlatform->RemoveHook(FMouseHook);
        FMouseHook = NoHook;
    }
    SyncWheelCapture();
}

// The mouse hook consumes the wheel exactly while magnifier support is on and the hook exists.
void TSysMonitorThread::SyncWheelCapture()
{
    FPlatform->CaptureWheel(MagnifierOn() && FMouseHook != NoHook);
}

// Magnifier support does anything only where there is a magnifier: elsewhere the wheel goes on
// scrolling the program beneath.
bool TSysMonitorThread::MagnifierOn() const { return FMagActive && FMagnifierAvailable; }

void TSysMonitorThread::ClearUndo()
{
    FLastUndo = nullptr;
    FUndoRecords.clear();
}

HookVerdict TSysMonitorThread::MouseHookProc(int Code, MouseMessage Message, TMouseSample& Event)
{
    if (!Active() || Code < 0)
        return HookVerdict::PassOn;
    switch (Message) {
    case MouseMessage::Move:
        if (FUndoActive && ((FLastUndo != nullptr && FLastUndo->StopTime == 0) || FLockRecord)) {
            Event.eventCode = input::MouseMove;
            AddCoord(Event);
        }
        break;
    case MouseMessage::LeftButtonDown:
    case MouseMessage::RightButtonDown:
        if (FUndoActive) {
            const bool left = Message == MouseMessage::LeftButtonDown;
            Event.eventCode = left ? input::MouseLeftDown : input::MouseRightDown;
            StartRecord(left ? TMouseType::mtLeftButton : TMouseType::mtRightButton, Event);
        }
        break;
    case MouseMessage::LeftButtonUp:
    case MouseMessage::RightButtonUp:
        if (FUndoActive) {
            Event.eventCode = Message == MouseMessage::LeftButtonUp ? input::MouseLeftUp : input::MouseRightUp;
            StopRecord(Event);
        }
        break;
    case MouseMessage::Wheel:
        if (MagnifierOn()) {
            const int n = WheelSteps(Event);
            if (n > 0)
                ZoomIn(n);
            else
                ZoomOut(-n);
            return HookVerdict::Consume;
        }
        break;
    case MouseMessage::Other:
        break;
    }
    return HookVerdict::PassOn;
}

HookVerdict TSysMonitorThread::KeyHookProc(int Code, KeyMessage Message, TKeyEvent& Event)
{
    if (FUndoActive && Code >= 0 && Message == KeyMessage::KeyUp && Event.virtualKey == input::VkZ &&
        !FUndoRecords.empty()) {
        PlayUndo();
        return HookVerdict::Consume;
    }
    return HookVerdict::PassOn;
}

void TSysMonitorThread::AddCoord(const TMouseSample& Sample)
{
    if (FLastUndo == nullptr || FLockRecord)
        return;
    // A gesture longer than the array keeps its first samples; StopRecord makes room for its end.
    if (FLastUndo->CoordsCount >= MaxMouseCoords)
        return;
    FLastUndo->MouseCoords[static_cast<std::size_t>(FLastUndo->CoordsCount)] = Sample;
    ++FLastUndo->CoordsCount;
}

void TSysMonitorThread::StartRecord(TMouseType Button, const TMouseSample& Event)
{
    if (!FLockRecord) {
        if (static_cast<int>(FUndoRecords.size()) >= MaxUndoRecords)
            FUndoRecords.erase(FUndoRecords.begin());
        FUndoRecords.push_back(std::make_unique<TUndoRecord>());
        FCurrentUndo = static_cast<int>(FUndoRecords.size()) - 1;
        FLastUndo = FUndoRecords.back().get();
        FLastUndo->MouseType = Button;
        FLastUndo->ActiveHWnd = FPlatform->ForegroundWindow();
        FLastUndo->CoordsCount = 0;
        FLastUndo->StartTime = Event.time;
        FLastUndo->StopTime = 0;
    }
    AddCoord(Event);
}

void TSysMonitorThread::StopRecord(const TMouseSample& Event)
{
    const bool recording = FLastUndo != nullptr && !FLockRecord;
    if (recording)
        FLastUndo->CoordsCount = std::min(FLastUndo->CoordsCount, MaxMouseCoords - 2);
    TMouseSample moveToRelease = Event;
    moveToRelease.eventCode = input::MouseMove;
    AddCoord(moveToRelease);
    AddCoord(Event);
    if (recording) {
        FLastUndo->ActiveHWnd = FPlatform->ForegroundWindow();
        FLastUndo->StopTime = Event.time;
        FLastUndo = nullptr;
    }
}

void TSysMonitorThread::PlayUndo()
{
    if (FCurrentUndo < 0 || FCurrentUndo >= static_cast<int>(FUndoRecords.size()))
        return;
    // The gesture is consumed whether or not it can be replayed.
    const std::unique_ptr<TUndoRecord> copy = std::move(FUndoRecords[static_cast<std::size_t>(FCurrentUndo)]);
    FUndoRecords.erase(FUndoRecords.begin() + FCurrentUndo);
    --FCurrentUndo;
    if (FLastUndo == copy.get())
        FLastUndo = nullptr;

    const int n = copy->CoordsCount - 1;
    if (n < 1)
        return;
    if (FPlatform->ForegroundWindow() != copy->ActiveHWnd) {
        if (!FPlatform->IsWindow(copy->ActiveHWnd))
            return;
        FPlatform->BringToForeground(copy->ActiveHWnd);
    }

    auto& samples = copy->MouseCoords;
    TMouseSample& first = samples[0];
    TMouseSample& last = samples[static_cast<std::size_t>(n)];
    std::swap(first.mouseData, last.mouseData);
    std::swap(first.eventCode, last.eventCode);
    // The replay must never leave a button pressed: a gesture still open ends in a move, and one
    // of the right button may have been closed by the left one's release. Release the button that
    // the replay presses.
    first.eventCode = ButtonUpCode(copy->MouseType);

    std::vector<TInput> events;
    events.reserve(static_cast<std::size_t>(n) + 1);
    TMouseSample press = last; // no move flag: the press happens where the cursor is
    press.time = 0;
    events.emplace_back(press);
    for (int i = n - 1; i >= 1; --i) {
        TMouseSample move = samples[static_cast<std::size_t>(i)];
        move.eventCode |= input::MouseAbsolute | input::MouseNoCoalesce;
        move.time = 0;
        events.emplace_back(move);
    }
    TMouseSample release = first; // where the last move left the cursor
    release.time = 0;
    events.emplace_back(release);
    InjectReplay(events);
}

// The replay's own events come back through the mouse hook; they must not become a gesture.
void TSysMonitorThread::InjectReplay(const std::vector<TInput>& Events)
{
    const FlagGuard lock(FLockRecord);
    FPlatform->InjectInput(Events);
}

void TSysMonitorThread::ZoomIn(int n)
{
    if (FHasMagnify) {
        SendWinKeyCombo(input::VkOemPlus, n);
        return;
    }
    // The first zoom-in since support was switched starts the magnifier. It counts as started
    // before the keystrokes go out: the platform may pass on further wheel steps while injecting.
    FPlatform->BeforeMagnifierStart();
    FHasMagnify = true;
    SendWinKeyCombo(input::VkOemPlus, n);
    FPlatform->AfterMagnifierStart();
}

void TSysMonitorThread::ZoomOut(int n)
{
    if (FHasMagnify)
        SendWinKeyCombo(input::VkOemMinus, n);
}

void TSysMonitorThread::SendWinKeyCombo(std::uint32_t Key, int n)
{
    if (n <= 0)
        return;
    const std::uint32_t logoScan = FPlatform->ScanCodeOf(input::VkLeftWindows);
    const std::uint32_t keyScan = FPlatform->ScanCodeOf(Key);
    const TKeyEvent logoDown{input::VkLeftWindows, logoScan, 0, 0, 0};
    const TKeyEvent keyDown{Key, keyScan, 0, 0, 0};
    const TKeyEvent keyUp{Key, keyScan, input::KeyEventKeyUp, 0, 0};
    const TKeyEvent logoUp{input::VkLeftWindows, logoScan, input::KeyEventKeyUp, 0, 0};
    std::vector<TInput> events;
    events.reserve(4 * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        events.emplace_back(logoDown);
        events.emplace_back(keyDown);
        events.emplace_back(keyUp);
        events.emplace_back(logoUp);
    }
    if (FPlatform->InjectInput(events))
        FZoomSent = true;
}

} // namespace orvo
