#pragma once
// Skin pictures of the controls: round buttons, colour swatches, check marks, view rings,
// sliders and the annotation marker.
#include "canvas.h"

#include <QString>

namespace artgen {

// A round button of the given size with the named glyph (see glyphs.h).
QImage roundButton(const QString& glyph, int width, int height, State state);

// A colour button: a swatch of exactly that colour in a ring.
QImage colorSwatch(const QColor& color, State state);

// The check pictures of the check LEDs: a box with a tick (on), empty (off) or greyed.
QImage checkBox(bool on, State state, bool round);

// The 70 × 70 ring of the view buttons; its middle is left for the view's round thumbnail.
QImage viewRing(State state);

// A contour toggle button: the ring with a crown drawn in the contour's colour and its letter.
QImage contourToggle(const QColor& contourColor, const QString& letter, bool axes, State state);

// The annotation marker, a pin whose tip is at the bottom centre.
QImage markerPoint();

// Slider track and knob pictures.
QImage sliderTrack(bool thickness);
QImage sliderKnob(bool thickness);

} // namespace artgen
