#pragma once
// The enumerations of the project model and the constants tied to them: view and contour types
// with their names (the loader's messages quote them), the contours' default colours and picture
// suffixes, and the twenty tooth numbers every view holds.
#include "image/color.h"

#include <array>
#include <functional>
#include <string>

namespace orvo {

enum TOrvoViewType { vtVestibular = 0, vtOcclusar = 1, vtProfile = 2, vt12Hour = 3 };
enum TOrvoContourType { ctImage = 0, ctInitial = 1, ctOrdtodontic = 2, ctProsthetic = 3, ctLines = 4 };

inline constexpr int kViewTypeCount = 4;
inline constexpr int kContourTypeCount = 5;
inline constexpr std::array<TOrvoViewType, kViewTypeCount> kAllViewTypes{vtVestibular, vtOcclusar, vtProfile,
                                                                         vt12Hour};
inline constexpr std::array<TOrvoContourType, kContourTypeCount> kAllContourTypes{
    ctImage, ctInitial, ctOrdtodontic, ctProsthetic, ctLines};

// "No colour": what the photograph contour carries.
inline constexpr Color clNone = 0x1FFFFFFF;
inline constexpr Color clRed = 0x000000FF;
inline constexpr Color clYellow = 0x0000FFFF;
inline constexpr Color clBlue = 0x00FF0000;
inline constexpr Color clLime = 0x0000FF00;

const char* ViewTypeName(TOrvoViewType type);       // "vtVestibular", ...
const char* ContourTypeName(TOrvoContourType type); // "ctImage", ...
Color DefaultContourColor(TOrvoContourType type);
const char* DefaultPictureSuffix(TOrvoContourType type); // "", "_1", ... "_4"

// FDI numbers in list order: upper right, upper left, lower left, lower right.
inline constexpr int kToothCount = 20;
inline constexpr std::array<int, kToothCount> kToothNumbers{11, 12, 13, 14, 15, 21, 22, 23, 24, 25,
                                                            31, 32, 33, 34, 35, 41, 42, 43, 44, 45};

// A change event: called with the object that changed.
template <typename Sender>
using TNotifyEvent = std::function<void(Sender* sender)>;

} // namespace orvo
