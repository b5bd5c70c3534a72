/*
 * Chooses the artwork and computes picture sizes from a scale or factor.
 */
#include "skin/picture_scale.h"

#include "skin/geometry.h"

#include <algorithm>

namespace orvo {

ArtworkArchive ArchiveForScale(double scale)
{
    return scale > 1.0 ? ArtworkArchive::DoubleSize : ArtworkArchive::DesignSize;
}

Size ScaledPictureSize(int designWidth, int designHeight, double scale)
{
    return Size{std::max(1, ScaleProduct(designWidth, scale)), std::max(1, ScaleProduct(designHeight, scale))};
}

Size DesignSizeOf(int width, int height, int factor)
{
    if (factor <= 1)
        return Size{width, height};
    // Adding half the factor makes the integer division round to nearest: 101 at factor 2 gives
    // (101 + 1) / 2 = 51.
    return Size{(width + factor / 2) / factor, (height + factor / 2) / factor};
}

} // namespace orvo
