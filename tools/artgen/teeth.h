#pragma once
// Tooth crowns seen from the lips (labial/buccal view), after the FDI tooth they name.
#include "canvas.h"

#include <QPainterPath>
#include <QSize>

namespace artgen {

// The FDI tooth: quadrant 1..4 (1 upper right, 2 upper left, 3 lower left, 4 lower right of the
// patient) and position 1..5 (central incisor, lateral incisor, canine, first and second premolar).
struct Tooth {
    int quadrant = 1;
    int position = 1;
    static Tooth fromFdi(int fdi) { return Tooth{fdi / 10, fdi % 10}; }
    bool upper() const { return quadrant == 1 || quadrant == 2; }
    // Seen from the front, the patient's right (quadrants 1 and 4) is on the viewer's left, and
    // the mesial side of those teeth faces the viewer's right.
    bool mesialToRight() const { return quadrant == 1 || quadrant == 4; }
};

// The crown outline in the unit square: cervical edge at the top for upper teeth and at the
// bottom for lower ones, mirrored so the mesial side faces the midline of the chart.
QPainterPath crownOutline(const Tooth& tooth);

// The size of the tooth button picture (teeth differ in width and length like real crowns).
QSize toothPictureSize(const Tooth& tooth);

// The tooth button picture in a state: the crown over a band of gum.
QImage toothPicture(const Tooth& tooth, State state);

// The general tooth symbol (a molar with two roots) in the unit square, for the logo and the
// calibrate button: it says "tooth" where the FDI shape of a particular tooth does not matter.
QPainterPath toothIcon();

// A crown drawn into an arbitrary rectangle, used by the view illustrations.
void paintCrown(QPainter& painter, const QPainterPath& unitOutline, const QRectF& box, const QColor& fill,
                const QColor& line, double lineWidth);

} // namespace artgen
