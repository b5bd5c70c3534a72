#pragma once
// The picture work behind the contours and the composed picture of a view: recolouring a drawing,
// the round thumbnail, the size rule of the composed picture and its transparent canvas.
#include "model/orvo_types.h"
#include "image/bitmap.h"
#include "image/stretch.h"

namespace orvo {

// The shown picture of an active contour derived from its loaded picture: the photograph as it
// is; the reference lines with their light parts (all channels ≥ 128) transparent; a drawing with
// every pixel at least as light as the low byte of 4 × lineSize transparent and the rest in `color`.
Bitmap ColorizedPicture(TOrvoContourType type, const Bitmap& loaded, Color color, int lineSize);

// `source` stretched bicubically to size × size with everything outside the inscribed disc
// transparent. An empty source leaves the disc black.
Bitmap RoundThumbnail(const Bitmap& source, int size);

// The width a composed picture may have: 2/3 of maxWidth, rounded to nearest (ties to even).
int ComposedWidthLimit(int maxWidth);
// The size of the composed picture of width × height pictures: scaled down by one factor until
// the width fits the limit; the height never limits it.
Size ComposedSize(int width, int height, int maxWidth);

// A width × height picture with alpha, every pixel transparent white; in the memory of `reuse`
// where that has the size and alpha and nothing else holds it.
Bitmap TransparentCanvas(int width, int height, Bitmap reuse = {});
// Draws `picture` over the whole canvas, stretched to its size by nearest sampling.
void MergeStretched(Bitmap& canvas, const Bitmap& picture);

} // namespace orvo
