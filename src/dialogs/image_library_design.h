#pragma once
// The snapshot library's design: its controls and the measures of its thumbnail strip, in design
// pixels of the 1920 × 1080 screen.
#include "platform/widgets/form_builder.h"

#include <span>

namespace orvo {

inline constexpr int kImageLibraryWidth = 976;
inline constexpr int kImageLibraryHeight = 656;

// The thumbnail strip's cells: a title line above a square thumbnail box.
struct ThumbnailDesign {
    int size = 100;       // the thumbnail box, square
    int border = 4;       // black, around the picture
    int innerBorder = 1;  // a light line inside it
    int shadow = 4;       // the soft shadow's depth, to the right and below
    int titleHeight = 13; // the title line above the box
    int cellPadding = 6;  // around the title and the box, inside the cell
    DesignRect markBox = {5, 5, 16, 16}; // from the thumbnail box's top-left corner
};
inline constexpr ThumbnailDesign kThumbnailDesign{};

std::span<const ControlRow> ImageLibraryDesign();

} // namespace orvo
