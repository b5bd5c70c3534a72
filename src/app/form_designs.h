#pragma once
// The design tables of the application shell's windows (design pixels of the 1920 × 1080
// screen), one *_design.cpp each.
#include "platform/widgets/form_builder.h"

#include <span>

namespace orvo {

// The main window: its designed size, and the help and information buttons on its drawing surface.
inline constexpr int kMainFormWidth = 876;
inline constexpr int kMainFormHeight = 601;
std::span<const ControlRow> MainWindowDesign();

// The splash's "Loading" label; the splash keeps its size on every screen.
std::span<const ControlRow> SplashWindowDesign();

// The information window's four click areas; it keeps its size on every screen.
std::span<const ControlRow> InformationWindowDesign();

} // namespace orvo
