#pragma once
// The tooth picker's decisions that need no window.
#include "image/color.h"

#include <QImage>
#include <QString>

namespace orvo {

// A tooth button's tooth: its name from the ninth character on ("btntooth15" gives 15); 0 when
// that is not a number.
int ToothNumberOfButton(const QString& buttonName);

// The button picture that shows a tooth's state: every pixel whose red, green and blue all lie in
// 0..128 takes `tint`, the others stay as they are (alpha is kept everywhere).
QImage TintedPicture(const QImage& normal, Color tint);

} // namespace orvo
