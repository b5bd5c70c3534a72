#pragma once
// A copy of what the screen shows in a rectangle — the "desktop behind the window" of overlay
// mode. Coordinates are Qt's global screen coordinates, the ones window geometry and the work area
// are given in, so a work area that does not start at (0, 0) is captured where it lies. With a
// device pixel ratio above 1 (QT_SCALE_FACTOR, Xft.dpi 192) they are device-independent pixels
// and X's native pixels are that many times finer: the rectangle is read in native pixels.
#include "image/bitmap.h"

#include <QRect>

namespace orvo {

// The screen's pixels inside `screenRect`, without alpha (24-bit RGB), at the rectangle's size:
// with a device pixel ratio above 1 the native pixels are read and made smaller (each block of
// ratio × ratio native pixels averaged), so that the capture's pixel (x, y) is what the screen
// shows at screenRect's (x, y). Parts of the rectangle outside the screen come out black. An empty
// rectangle gives an empty bitmap.
Bitmap captureScreenRect(const QRect& screenRect);

// The same rectangle in the screen's native pixels: device pixel ratio times its size each way,
// every pixel as X holds it (a screenshot of the physical screen).
Bitmap captureScreenNativePixels(const QRect& screenRect);

// A capture of native pixels (captureScreenNativePixels) made the size `size` of its rectangle,
// as captureScreenRect makes it.
Bitmap deviceIndependentCapture(const Bitmap& native, QSize size);

// The device pixel ratio of the first screen (1 without a Qt GUI application or a screen).
double screenPixelRatio();

} // namespace orvo
