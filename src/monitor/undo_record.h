#pragma once
// One recorded gesture: a drag or click of the left or right button, sample by sample.
#include <array>
#include <cstdint>

#include "monitor/monitor_platform.h"

namespace orvo {

enum class TMouseType { mtLeftButton, mtRightButton };

// Room for the samples of one gesture; a longer gesture keeps its first samples and its end.
constexpr int MaxMouseCoords = 16486;

struct TUndoRecord {
    TMouseType MouseType = TMouseType::mtLeftButton;
    WindowHandle ActiveHWnd = 0; // foreground window at the start, replaced by the one at the end
    std::int32_t CoordsCount = 0;
    std::uint32_t StartTime = 0;
    std::uint32_t StopTime = 0; // 0 while the gesture is open
    std::array<TMouseSample, MaxMouseCoords> MouseCoords{};
};

using PUndoRecord = TUndoRecord*;

} // namespace orvo
