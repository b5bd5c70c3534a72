#pragma once
// What the patient page derives from its controls' names, without a window: the LED of tooth n
// is "tooth" followed by n, its picture button "btn" followed by the LED's name, and each view
// and contour LED stands for one view or one contour kind.
#include "model/orvo_types.h"

#include <QString>

#include <optional>

namespace orvo {

// The tooth number of a tooth LED: its name from the sixth character on ("tooth15" gives 15);
// nothing when that is not a number.
std::optional<int> ToothNumberOfLed(const QString& ledName);
// The name of the LED a picture button stands for: its name from the fourth character on
// ("btntooth15" gives "tooth15"). Names are compared without regard to case, so "btnTooth13"
// gives "Tooth13", which names the LED "tooth13".
QString LedNameOfButton(const QString& buttonName);

// The view of a view LED ("chkVestibular" …), nothing for any other name.
std::optional<TOrvoViewType> ViewOfLed(const QString& ledName);
// The contour kind of a contour LED ("chkInitial" …), nothing for any other name.
std::optional<TOrvoContourType> ContourOfLed(const QString& ledName);
// The view LED's name of a view.
const char* LedNameOfView(TOrvoViewType view);

// The LED name of tooth n ("tooth" + n).
QString ToothLedName(int toothNumber);

} // namespace orvo
