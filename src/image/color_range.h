#pragma once
// Colour-range operations: a range is a box in RGB space, each channel from min to max
// inclusive. These recolour the contour drawings, cut away their light background and tint
// button pictures.
#include "image/bitmap.h"
#include "image/color.h"

#include <cstdint>

namespace orvo {

struct ColorRange {
    Color min = 0;        // 0x00BBGGRR
    Color max = 0xFFFFFF; // 0x00BBGGRR
    bool contains(std::uint8_t r, std::uint8_t g, std::uint8_t b) const
    {
        return r >= colorRed(min) && r <= colorRed(max) && g >= colorGreen(min) && g <= colorGreen(max)
            && b >= colorBlue(min) && b <= colorBlue(max);
    }
};

// Every pixel whose colour lies in the range gets alpha `alpha`; the others keep theirs. A
// picture without alpha gains an alpha channel (its other pixels stay opaque) unless `alpha`
// is 255, which changes nothing.
void makeColorRangeTransparent(Bitmap& bitmap, const ColorRange& range, std::uint8_t alpha);

// Every pixel whose colour lies in the range takes `color`'s red, green and blue; alpha is
// untouched.
void castColorRange(Bitmap& bitmap, const ColorRange& range, Color color);

// Both of the above in one pass from `source` into a new picture: the result equals copying
// source, then makeColorRangeTransparent(transparentRange, alpha), then castColorRange(castRange,
// color), at the cost of about one copy. This is how a contour drawing is recoloured.
Bitmap colorRangeRecolored(const Bitmap& source, const ColorRange& transparentRange, std::uint8_t alpha,
                           const ColorRange& castRange, Color color);

// The tint of a tooth button's pressed picture: every pixel whose red, green and blue all lie
// in 0..128 takes `color` (alpha untouched); the others stay as they are.
void tint(Bitmap& bitmap, Color color);
Bitmap tinted(const Bitmap& bitmap, Color color);

} // namespace orvo
