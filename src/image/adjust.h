#pragma once
// Colour adjustments.
#include "image/bitmap.h"

namespace orvo {

// Changes the saturation by `amount` on the scale −100 .. +100 (clamped): each pixel moves away
// from or towards its own grey (luma 0.299 R + 0.587 G + 0.114 B) by the factor
// 1 + amount / 100, rounded to nearest and clamped; −100 gives grey, −80 nearly grey, 0 changes
// nothing. Alpha is untouched.
void changeSaturation(Bitmap& bitmap, int amount);

} // namespace orvo
