#pragma once
// The pictures the image benchmarks work on, made once per process.
#include "image/bitmap.h"

namespace orvo::bench {

// 12 megapixels of real camera content: a test photo tiled mirror-wise to 4000 x 3000.
const Bitmap& photoLikePicture();
// 12 megapixels (4000 x 3000) of anti-aliased strokes on a transparent background.
const Bitmap& lineDrawingWithAlpha();
// 24 megapixels (6000 x 4000) of dark anti-aliased strokes on white, no alpha: a scanned contour.
const Bitmap& scannedDrawing();

} // namespace orvo::bench
