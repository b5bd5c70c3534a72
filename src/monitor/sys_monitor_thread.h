#pragma once
// The system monitor: two services that reach beyond the program's own windows.
//
// Magnifier support (MagActive): every wheel step anywhere on the desktop becomes the zoom
// keystroke of the desktop's magnifier instead of scrolling; on a system without a magnifier it
// takes nothing. Switching it off returns the zoom to normal size when zoom keys were sent.
// Gesture undo (UndoActive): every drag or click of the left or right button in any program is
// recorded; releasing Z replays the newest one backwards, which takes back a drag made in the
// program beneath the locked overlay.
//
// Everything runs on the user-interface thread: the services are switched there, the hooks are
// installed there and the platform calls the hook procedures from that thread's event loop. There
// is no thread of the monitor's own; what a thread body would do at the end (switch everything
// off once more) the destructor does itself.
#include <memory>
#include <vector>

#include "monitor/monitor_platform.h"
#include "monitor/undo_record.h"

namespace orvo {

class TSysMonitorThread {
public:
    static constexpr int MaxUndoRecords = 1;

    // On the platform this program runs on.
    TSysMonitorThread();
    explicit TSysMonitorThread(std::unique_ptr<MonitorPlatform> platform);
    ~TSysMonitorThread();
    TSysMonitorThread(const TSysMonitorThread&) = delete;
    TSysMonitorThread& operator=(const TSysMonitorThread&) = delete;

    bool Active() const { return FMagActive || FUndoActive; }
    bool MagActive() const { return FMagActive; }
    void SetMagActive(bool Value);
    bool UndoActive() const { return FUndoActive; }
    void SetUndoActive(bool Value);

    // Asks the monitor to end; destruction then switches everything off.
    void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }

    // The hook procedures the platform calls for every mouse and key event.
    HookVerdict MouseHookProc(int Code, MouseMessage Message, TMouseSample& Event);
    HookVerdict KeyHookProc(int Code, KeyMessage Message, TKeyEvent& Event);

private:
    void Execute();
    void UpdateHooks();
    void InstallHooks();
    void RemoveHooks();
    void SyncWheelCapture();
    bool MagnifierOn() const;
    void ClearUndo();
    void AddCoord(const TMouseSample& Sample);
    void StartRecord(TMouseType Button, const TMouseSample& Event);
    void StopRecord(const TMouseSample& Event);
    void PlayUndo();
    void InjectReplay(const std::vector<TInput>& Events);
    void ZoomIn(int n);
    void ZoomOut(int n);
    void SendWinKeyCombo(std::uint32_t Key, int n);

    std::unique_ptr<MonitorPlatform> FPlatform;
    HookHandle FMouseHook = NoHook;
    HookHandle FKeyHook = NoHook;
    bool FMagActive = false;
    MouseHookProcedure FMouseCallBack;
    KeyHookProcedure FKeyCallBack;
    std::vector<std::unique_ptr<TUndoRecord>> FUndoRecords; // oldest first
    PUndoRecord FLastUndo = nullptr;                        // the open gesture
    int FCurrentUndo = -1;
    bool FUndoActive = false;
    bool FLockRecord = false;
    bool FHasMagnify = false;
    bool FMagnifierAvailable = true;
    // Zoom keys went out since magnifier support was switched on: switching off sends the reset.
    bool FZoomSent = false;
    bool FTerminated = false;
};

// n / d rounded to the nearest integer, halves to the even one (d > 0).
int RoundHalfToEven(int n, int d);

} // namespace orvo
