#pragma once
// The colour picker's design: its size, its six colour buttons and the colour each one picks.
#include "image/color.h"
#include "platform/widgets/form_builder.h"

#include <array>
#include <span>

namespace orvo {

inline constexpr int kSelectColorWidth = 49;
inline constexpr int kSelectColorHeight = 235;

// Indexed by a colour button's help context. TColor values, 0x00BBGGRR.
inline constexpr std::array<Color, 6> kSelectColorTable = {
    0x000000, // black
    0xFF0000, // blue
    0x0000FF, // red
    0x00FFFF, // yellow
    0x00FF00, // lime green
    0xFFFF00, // aqua
};

std::span<const ControlRow> SelectColorDesign();

} // namespace orvo
