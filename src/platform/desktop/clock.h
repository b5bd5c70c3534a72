#pragma once
// The program's waits. Their lengths (the 5 s splash, the 400 ms capture wait, the 50 ms start
// timer) are given by the objects that wait, as constructor parameters with the program's own
// values as defaults; tests pass shorter ones. Nothing here reads a setting.
#include <chrono>
#include <cstdint>
#include <functional>

namespace orvo {

using Milliseconds = std::chrono::milliseconds;

inline constexpr Milliseconds kSplashWait{5000};
inline constexpr Milliseconds kCaptureWait{400};
// The longest a capture waits for a window manager to put our windows' frames back.
inline constexpr Milliseconds kBackOnScreenWait{500};
inline constexpr Milliseconds kStartTimerDelay{50};

// A millisecond tick counter that wraps at 2^32, like the system tick count.
using TickCount = std::uint32_t;
using TickSource = std::function<TickCount()>;
TickCount systemTickCount();

// Milliseconds from `since` to `now`, correct across one wrap of the counter.
constexpr TickCount ticksBetween(TickCount since, TickCount now) { return TickCount(now - since); }

// Processes events until `duration` has passed on `clock`, or the application was asked to quit
// (a Quit event reached it, or `stop` answers true). Returns true when the whole wait ran.
bool waitProcessingEvents(Milliseconds duration, const TickSource& clock = systemTickCount,
                          const std::function<bool()>& stop = {});

} // namespace orvo
