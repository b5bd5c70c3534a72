#include "app/color_picker_place.h"

#include "skin/geometry.h"

#include <algorithm>

namespace orvo {

namespace {

// At the panel's home on the design screen (the panel at x 95, the button at y 857) the picker's
// place (19, 777) leaves 27 pixels to the panel and starts 80 pixels above the button.
constexpr int kGapToPanel = 27;
constexpr int kAboveButton = 80;

// `from` moved as little as it takes for `length` to fit into [low, high); `low` when it cannot.
int within(int from, int length, int low, int high) { return std::max(low, std::min(from, high - length)); }

} // namespace

QPoint ColorPickerPlace(const QRect& button, const QRect& panel, const QSize& picker, const QRect& workArea)
{
    const int gap = ScaleValue(kGapToPanel);
    int x = panel.left() - gap - picker.width();
    if (x < workArea.left())
        x = panel.left() + panel.width() + gap;
    const int y = button.top() - ScaleValue(kAboveButton);
    return {within(x, picker.width(), workArea.left(), workArea.left() + workArea.width()),
            within(y, picker.height(), workArea.top(), workArea.top() + workArea.height())};
}

} // namespace orvo
