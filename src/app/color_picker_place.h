#pragma once
// Where the colour picker opens: beside the tool bar's colour button, wherever the panel has been
// dragged, and wholly on the work area. Screen coordinates in, screen coordinates out, so that the
// rule can be checked from outside the program too.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace orvo {

// `button`: the colour button on the screen; `panel`: the tool bar window around it; `picker`:
// the picker's size; `workArea`: the screen rectangle the picker must stay on. The picker goes to
// the left of the panel, its top a little above the button's, as at the panel's home, where this
// is its place of the design (19, 777); where the left side has no room it goes to the right.
QPoint ColorPickerPlace(const QRect& button, const QRect& panel, const QSize& picker, const QRect& workArea);

} // namespace orvo
