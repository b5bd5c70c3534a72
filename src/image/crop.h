#pragma once
// Cutting a picture down: plain crop, and the photo trimming of the photo page (the dominant
// colour of a picture and the rectangle left after cutting away a border of that colour).
#include "image/bitmap.h"
#include "image/color.h"
#include "image/rect.h"

namespace orvo {

// The part of the picture inside r (right and bottom exclusive), alpha flag kept. The rectangle
// is first clipped to the picture: a rectangle reaching outside keeps only the inside part, one
// entirely outside (or empty) gives the empty picture. A rectangle covering the whole picture
// gives a copy that shares the pixels.
Bitmap cropped(const Bitmap& bitmap, const Rect& r);
// In place: bitmap := cropped(bitmap, r).
void crop(Bitmap& bitmap, const Rect& r);

// The most frequent colour of the picture (red, green and blue; alpha is not looked at). On a
// tie the lowest Color value wins, so the answer never depends on pixel order or threads.
// The empty picture gives black.
Color dominantColor(const Bitmap& bitmap);

// The smallest rectangle (right and bottom exclusive) holding every pixel that is not
// background; a pixel is background when each of its red, green and blue values differs from
// the background colour's by at most `tolerance`. A picture that is background everywhere (or
// empty) gives the whole picture, so trimming never makes a picture vanish.
// The photo page states the rectangle with its last column and row (right − 1, bottom − 1).
Rect autoCropRect(const Bitmap& bitmap, Color background, int tolerance);

} // namespace orvo
