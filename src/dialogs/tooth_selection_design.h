#pragma once
// The tooth picker's design: its size and its controls, design pixels.
#include "platform/widgets/form_builder.h"

#include <span>

namespace orvo {

inline constexpr int kToothSelectionWidth = 377;
inline constexpr int kToothSelectionHeight = 164;

std::span<const ControlRow> ToothSelectionDesign();

} // namespace orvo
