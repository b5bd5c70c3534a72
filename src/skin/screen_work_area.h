#pragma once
// The work area of the first screen (the screen without task bars and docks), from Qt.
#include "skin/geometry.h"

#include <optional>

namespace orvo {

// Empty when there is no Qt GUI application or it has no screen.
std::optional<WorkArea> FirstScreenWorkArea();

} // namespace orvo
