#pragma once
// Which artwork a picture is made from at a given scale, and the size it is made at.
//
// The built-in artwork comes in two archives drawn from the same vector sources: one at the
// design size (1920 × 1080 screen) and one at twice that. A picture needed larger than its design
// size is made smaller from the double-size drawing, never enlarged from the design-size one, so
// large screens get sharp pictures; at a scale of 1 and below the design-size drawing is used (as
// it is, or made smaller).
#include "image/stretch.h"

namespace orvo {

enum class ArtworkArchive { DesignSize, DoubleSize };

// The archive for a picture needed at `scale` (ScreenScale times the device pixel ratio).
ArtworkArchive ArchiveForScale(double scale);

// The size a picture of the given design size is made at: Trunc(side × scale) each way (see
// ScaleProduct), never below one pixel, since a picture that vanished would look like a missing one.
Size ScaledPictureSize(int designWidth, int designHeight, double scale);

// The design size of a picture drawn `factor` times larger: its size divided by the factor,
// rounded to nearest (the double-size archive's pictures are exactly twice their design size).
Size DesignSizeOf(int width, int height, int factor);

} // namespace orvo
