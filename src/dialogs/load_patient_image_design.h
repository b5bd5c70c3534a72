#pragma once
// The photo page's design: its background picture and the twenty tiles in design pixels of the
// 1920 × 1080 screen (load_patient_image_design.cpp), and which tile shows which contour.
#include "model/orvo_types.h"
#include "platform/widgets/form_builder.h"

#include <span>

namespace orvo::load_patient_image_design {

// The designed size; the page takes the size of its background picture.
inline constexpr int kWidth = 1141;
inline constexpr int kHeight = 679;

std::span<const ControlRow> Controls();

// The component name of the tile of contour `contour` of view `view` ("imgFrontal", "imgFrontal1", …).
const char* TileName(TOrvoViewType view, TOrvoContourType contour);

} // namespace orvo::load_patient_image_design
