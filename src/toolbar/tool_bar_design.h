#pragma once
// The tool bar's design: its controls, its two home positions, the logo ball and where the two
// collapsed buttons sit on the small ball. Design pixels of the 1920 × 1080
// screen; the window scales them once.
#include "platform/widgets/form_builder.h"

#include <span>
#include <string_view>

namespace orvo::tool_bar_design {

inline constexpr int kFormWidth = 178;
inline constexpr int kFormHeight = 975;
inline constexpr std::string_view kCaption = "Orvo Divuvev";
inline constexpr DesignFont kFormFont = {"Tahoma", 11};

inline constexpr std::string_view kExpandedPicture = "tool-bar";
inline constexpr std::string_view kCollapsedPicture = "tool-bar-small";

// Home positions (left, top), read by DockToOriginalPos.
inline constexpr int kExpandedHomeX = 95;
inline constexpr int kExpandedHomeY = 50;
inline constexpr int kCollapsedHomeX = 120;
inline constexpr int kCollapsedHomeY = 65;

// The logo ball of the expanded panel (left, top, right, bottom), edges included.
inline constexpr int kBilaLeft = 10;
inline constexpr int kBilaTop = 38;
inline constexpr int kBilaRight = 137;
inline constexpr int kBilaBottom = 157;

// The tops of the lock buttons, expanded and collapsed.
inline constexpr int kLockTopExpanded = 907;
inline constexpr int kLockTopCollapsed = 193;

// The controls in the form's control order.
std::span<const ControlRow> Controls();

// Where a control sits on the collapsed ball (110 × 110): the designed places of btnMinimize and
// btnClose lie (mostly or wholly) outside the ball's picture, which gives the collapsed window
// its shape, so there they would be neither seen nor clicked. Side by side along the ball's upper
// edge, both lie wholly inside its circle. Null for every other control (it keeps its design
// rectangle, and is hidden when collapsed anyway).
const DesignRect* CollapsedPlace(std::string_view controlName);

} // namespace orvo::tool_bar_design
