#pragma once
// A copy of what the screen shows in a rectangle — the "desktop behind the window" of overlay
// mode. Coordinates are X screen pixels (the root window's), so a work area that does not start
// at (0, 0) is captured where it lies.
#include "image/bitmap.h"

#include <QRect>

namespace orvo {

// The screen's pixels inside `screenRect`, without alpha (24-bit RGB). Parts of the rectangle
// outside the screen come out black. An empty rectangle gives an empty bitmap.
Bitmap captureScreenRect(const QRect& screenRect);

} // namespace orvo
