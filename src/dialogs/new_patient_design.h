#pragma once
// The patient page's design: its size and one table of its controls in design pixels of the
// 1920 × 1080 screen (new_patient_design.cpp).
#include "platform/widgets/form_builder.h"

#include <span>

namespace orvo::new_patient_design {

inline constexpr int kWidth = 970;
inline constexpr int kHeight = 620;
inline constexpr DesignFont kFormFont{"Tahoma", 11};

std::span<const ControlRow> Controls();

} // namespace orvo::new_patient_design
