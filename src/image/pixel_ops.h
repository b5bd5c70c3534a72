#pragma once
// Every pixel operation of the picture core, for callers that use several families.
//   copy, empty, allocate: Bitmap itself (copy-on-write; clear(); the sized constructor)
#include "image/adjust.h"      // saturation
#include "image/color_range.h" // colour-range transparency, cast colour range, tint
#include "image/crop.h"        // crop, dominant colour, auto-crop
#include "image/fill.h"        // fill, round corners
#include "image/merge.h"       // merge with alpha
#include "image/stretch.h"     // nearest and bicubic stretch, fitted resample
