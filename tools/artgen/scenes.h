#pragma once
// Pictures of the four photographic views: the default photo pictures (70 × 70), the default
// contour drawings (112 × 65), the photo page placeholders and the "not available" picture.
#include "canvas.h"

namespace artgen {

enum class View { Frontal, Occlusal, Profile, TwelveHour };

// How a view's teeth are drawn: as a coloured illustration, or as a drawing of one contour.
struct Ink {
    bool illustration = true; // filled crowns, lips and gum
    QColor line;              // the contour colour when not an illustration
};

// The default photo picture of a view: an illustration of what the view's photograph shows.
QImage viewPicture(View view);
// The same with a highlight ring (hover) or a selection ring.
QImage viewPictureHighlighted(View view, bool selected);

// The default drawing of a contour of a view: 1 initial, 2 orthodontic, 3 final, 4 reference lines.
QImage contourDrawing(View view, int contour);

// The photo page placeholder of an overlay tile (RGB): 'i', 'o', 'f' or 'a'.
QImage loadViewPlaceholder(char kind);

// The picture shown for a disabled contour.
QImage notAvailable();

// Paints the view's teeth into the box (used by the backgrounds too).
void paintView(QPainter& painter, View view, const QRectF& box, const Ink& ink);

} // namespace artgen
