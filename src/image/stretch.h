#pragma once
// Resizing: nearest-pixel stretch (the composition's sampling rule), a good bicubic stretch and
// the fitted bicubic resample of the picture repository.
#include "image/bitmap.h"

namespace orvo {

// A width × height picture where pixel (x, y) is source pixel
// (trunc(x × source width / width), trunc(y × source height / height)), alpha included; alpha
// flag kept. A zero size gives the empty picture. Throws ImageError over the size limits.
Bitmap stretchedNearest(const Bitmap& source, int width, int height);

// A width × height picture resampled with a bicubic (Catmull-Rom) filter, widened when
// shrinking so that every source pixel contributes; colours are weighted by alpha, so
// transparent pixels do not bleed their colour. Alpha flag kept. Results do not depend on the
// number of threads.
Bitmap stretchedBicubic(const Bitmap& source, int width, int height);

// The largest size of the source's aspect ratio that fits into width × height (the side that
// limits is exact, the other rounded to nearest and at least 1).
struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};
Size fittedSize(int sourceWidth, int sourceHeight, int width, int height);

// Resample keeping the aspect ratio: the picture is stretched bicubically to
// fittedSize(..., width, height). When that is its current size the picture is untouched
// (no pixel is rewritten).
void resampleFitted(Bitmap& bitmap, int width, int height);

} // namespace orvo
