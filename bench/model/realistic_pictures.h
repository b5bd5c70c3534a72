#pragma once
// The pictures of the project-file benchmark, made deterministically from the shared benchmark
// pictures. Clean ones compress unusually well: a web JPEG tiled mirror-wise, strokes on pure
// white. Realistic ones are what a practice's files hold: the photo with a camera sensor's noise,
// the drawings scanned on textured paper.
#include "image/bitmap.h"

#include <cstdint>

namespace orvo::bench {

// `scene` tiled mirror-wise to width x height, shifted by (dx, dy); with sensor noise when
// `noisy` (a different noise for every seed).
Bitmap photoPicture(const Bitmap& scene, int width, int height, int dx, int dy, bool noisy, std::uint32_t seed);
// The ink of `strokes` (coverage in alpha) tiled likewise, on paper: pure white without alpha
// when not `textured` and `onWhite`, transparent with alpha when neither (a drawn overlay), or
// scanned on textured paper with a scanner's noise when `textured`.
Bitmap drawingPicture(const Bitmap& strokes, int width, int height, int dx, int dy, bool onWhite, bool textured,
                      std::uint32_t seed);

} // namespace orvo::bench
