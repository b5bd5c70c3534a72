#pragma once
// Every pixel operation of the picture core, for callers that use several families.
//   copy, empty, allocate: Bitmap itself (copy-on-write; clear(); the sized constructor)
#include "platform/image/adjust.h"      // saturation
#include "platform/image/color_range.h" // colour-range transparency, cast colour range, tint
#include "platform/image/crop.h"        // crop, dominant colour, auto-crop
#include "platform/image/fill.h"        // fill, round corners
#include "platform/image/merge.h"       // merge with alpha
#include "platform/image/stretch.h"     // nearest and bicubic stretch, fitted resample
