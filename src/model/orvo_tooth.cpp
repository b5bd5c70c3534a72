/*
 * Writes a tooth's two flags and announces each write through its view, while Reset clears in
 * silence and leaves announcing to its caller.
 */
#include "model/orvo_tooth.h"

#include "model/orvo_custom_view.h"

namespace orvo {

TOrvoTooth::TOrvoTooth(TOrvoCustomView* view, int toothIndex) : FToothIndex(toothIndex), FView(view) {}

void TOrvoTooth::SetEnabled(bool value)
{
    FEnabled = value;
    FView->DoChange();
}

void TOrvoTooth::SetActive(bool value)
{
    FActive = value;
    FView->DoChange();
}

void TOrvoTooth::Reset()
{
    // A newly constructed tooth holds 0 here instead.
    FLayerIndex = -1;
    FLayer = orvo::Layer{};
    FInitialRect = Rect{};
    FEnabled = false;
    FActive = false;
}

} // namespace orvo
