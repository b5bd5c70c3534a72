#pragma once
// The annotation window's design: its size and its controls, in pixels (the window keeps its size
// on every screen).
#include "platform/widgets/form_builder.h"

#include <span>

namespace orvo {

inline constexpr int kEnterAdnotationWidth = 211;
inline constexpr int kEnterAdnotationHeight = 107;

// The two custom kinds of its rows: the text box and the flat buttons.
inline constexpr int kAnnotationTextBox = 1;
inline constexpr int kAnnotationFlatButton = 2;

std::span<const ControlRow> EnterAdnotationDesign();

} // namespace orvo
