#pragma once
// Source-over compositing of one picture onto another: how the view's drawings are stacked.
#include "image/bitmap.h"

namespace orvo {

// Draws `source`, stretched to width × height by nearest sampling (see stretchedNearest; not
// stretched when it already has that size), over `target` with its top-left corner at (x, y);
// what falls outside the target is dropped. Per pixel, with as = source alpha / 255 and
// ad = target alpha / 255:
//   ar = as + ad × (1 − as);
//   channel = (source × as + target × ad × (1 − as)) / ar, rounded to nearest with ties to even
//   and clamped to 0..255, or the source colour when ar = 0;
//   alpha = round(ar × 255), ties to even.
// A picture without alpha counts as opaque; a target without alpha stays without alpha.
void mergeWithAlpha(Bitmap& target, const Bitmap& source, int x, int y, int width, int height);
// At the source's own size.
void mergeWithAlpha(Bitmap& target, const Bitmap& source, int x, int y);

} // namespace orvo
