#pragma once
// Whole-picture painting: fill and round corners.
#include "image/bitmap.h"
#include "image/color.h"

#include <cstdint>

namespace orvo {

// Every pixel gets `color` and alpha `alpha` (a picture without alpha stays opaque whatever
// `alpha` says).
void fill(Bitmap& bitmap, Color color, std::uint8_t alpha = 255);

// The pixels outside a rectangle with elliptic corners of radii rx, ry (the whole picture's
// rectangle) get alpha 0; the picture gains an alpha channel. A pixel is inside when its centre
// is. Radii are limited to half the picture's width and height, so rx = width / 2,
// ry = height / 2 leaves an ellipse (a disc for a square). A radius ≤ 0 changes nothing.
void roundCorners(Bitmap& bitmap, int rx, int ry);

} // namespace orvo
