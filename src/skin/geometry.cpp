/*
 * Fits the 1920 × 1080 design into a work area. SetupAreaBox fills the shared values, the later
 * ones computed from the earlier. ScaleValue and ScaleRect read ScreenScale at each call, so
 * results already obtained do not follow a later setup.
 */
#include "skin/geometry.h"

#include <cmath>
#include <limits>

namespace orvo {

// The design relies on the x87 extended format: exact products for integers below 2048 and the
// truncations that follow from them (see ScaleProduct).
static_assert(std::numeric_limits<long double>::digits >= 64, "long double needs a 64-bit significand");

int WorkAreaLeft = 0;
int WorkAreaTop = 0;
int WorkAreaWidth = DesignWidth;
int WorkAreaHeight = DesignHeight;
double ScreenScale = 1.0;
int ScaledWidth = DesignWidth;
int ScaledHeight = DesignHeight;
int MarginX = 0;
int MarginY = 0;
double DevicePixelRatio = 1.0;

int ScaleProduct(int value, double scale)
{
    const long double product = static_cast<long double>(value) * static_cast<long double>(scale);
    // Truncation goes toward zero for negative values too: -3 at 0.5 gives -1.
    return static_cast<int>(std::trunc(product));
}

void SetupAreaBox(const WorkArea& area)
{
    WorkAreaLeft = area.left;
    WorkAreaTop = area.top;
    WorkAreaWidth = area.width;
    WorkAreaHeight = area.height;
    // Divided in extended precision, then stored as doubles.
    const double h = static_cast<double>(static_cast<long double>(WorkAreaWidth) / DesignWidth);
    const double v = static_cast<double>(static_cast<long double>(WorkAreaHeight) / DesignHeight);
    // The smaller ratio makes both dimensions fit: 960 × 1080 gives 0.5 and 1, hence 960 × 540
    // with margins 0 and 270.
    ScreenScale = h > v ? v : h;
    ScaledWidth = ScaleProduct(DesignWidth, ScreenScale);
    ScaledHeight = ScaleProduct(DesignHeight, ScreenScale);
    MarginX = (WorkAreaWidth - ScaledWidth) / 2;
    MarginY = (WorkAreaHeight - ScaledHeight) / 2;
    DevicePixelRatio = area.pixelRatio > 0 ? area.pixelRatio : 1.0;
}

void ResetAreaBox()
{
    SetupAreaBox(WorkArea{});
}

int ScaleValue(int value)
{
    return ScaleProduct(value, ScreenScale);
}

void ScaleRect(const Rect& source, Rect& dest)
{
    // Edges are truncated separately: at 0.5, edges 1 and 4 become 0 and 2, though their distance
    // 3 alone scales to 1.
    dest = Rect{ScaleValue(source.left), ScaleValue(source.top), ScaleValue(source.right), ScaleValue(source.bottom)};
}

} // namespace orvo
