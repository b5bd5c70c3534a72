#pragma once
// Screen geometry and scaling: every window and picture is designed for a 1920 × 1080 screen and
// scaled once per run to the work area of the first screen.
//
// The values are process-wide and written once, by SetupAreaBox, before any window exists; until
// then they hold the design screen (work area 1920 × 1080 at 0, 0, scale 1.0).
#include "image/rect.h"

namespace orvo {

inline constexpr int DesignWidth = 1920;
inline constexpr int DesignHeight = 1080;

extern int WorkAreaLeft;
extern int WorkAreaTop;
extern int WorkAreaWidth;
extern int WorkAreaHeight;
extern double ScreenScale; // the smaller of WorkAreaWidth / 1920 and WorkAreaHeight / 1080
extern int ScaledWidth;    // Trunc(1920 × ScreenScale)
extern int ScaledHeight;   // Trunc(1080 × ScreenScale)
extern int MarginX;        // centres the scaled design area in the work area
extern int MarginY;
// Device pixels per device-independent pixel of the first screen (Qt's high-DPI scaling:
// QT_SCALE_FACTOR, Xft.dpi 192). Every value above is in device-independent pixels; pictures are
// drawn with this many times as many pixels each way, so they stay sharp.
extern double DevicePixelRatio;

// A work area in screen pixels.
struct WorkArea {
    int left = 0;
    int top = 0;
    int width = DesignWidth;
    int height = DesignHeight;
    double pixelRatio = 1.0; // device pixels per device-independent pixel
};

// Computes every value above from the given work area. (The repository's SetupAreaBox reads the
// first screen's work area and calls this.)
void SetupAreaBox(const WorkArea& area);
// Back to the design screen; for tests.
void ResetAreaBox();

// Trunc(value × scale), the product formed in extended precision (64-bit significand) and never
// rounded to a double first: with scale = 1040/1080 as a double, 1080 gives 1039, not 1040.
int ScaleProduct(int value, double scale);

// Trunc(V × ScreenScale) for a design value V.
int ScaleValue(int value);
// ScaleValue of each coordinate.
void ScaleRect(const Rect& source, Rect& dest);

} // namespace orvo
