/*
 * Builds tooth crowns as vector paths in a unit square and paints them into boxes or button
 * pictures. Each shape is drawn in one orientation, that of the upper right quadrant; crownOutline
 * picks it by position and mirrors it for the other quadrants, and the painting code then
 * stretches it to a box. toothPicture lays its parts down from back to front: gum, glow, crown,
 * highlight.
 */
#include "teeth.h"

#include "palette.h"

#include <QLinearGradient>
#include <QTransform>

namespace artgen {
namespace {

// Outlines of a quadrant-1 (upper right) crown, cervical at y = 0, incisal at y = 1, mesial at x = 1.
QPainterPath upperCentral()
{
    // The cervical control point lies outside the square at y = -0.06, yet the curve stays inside:
    // halfway along, y is 0.015 - 0.03 + 0.015 = 0. The short line from (0.97, 0.93) to (0.92,
    // 0.99) keeps the mesial corner nearly square, while the distal one is rounded.
    QPainterPath p;
    p.moveTo(0.22, 0.06);
    p.quadTo(0.5, -0.06, 0.80, 0.06);
    p.cubicTo(0.92, 0.15, 0.98, 0.35, 0.98, 0.55);
    p.lineTo(0.97, 0.93);
    p.lineTo(0.92, 0.99);
    p.lineTo(0.14, 0.97);
    p.cubicTo(0.05, 0.95, 0.02, 0.85, 0.03, 0.70);
    p.cubicTo(0.03, 0.40, 0.10, 0.15, 0.22, 0.06);
    p.closeSubpath();
    return p;
}

// Both incisal corners are curved, the distal one over a longer stretch (0.26 wide and 0.34 high)
// than the mesial one (0.18 by 0.26).
QPainterPath upperLateral()
{
    QPainterPath p;
    p.moveTo(0.20, 0.06);
    p.quadTo(0.5, -0.05, 0.80, 0.06);
    p.cubicTo(0.93, 0.18, 0.97, 0.40, 0.96, 0.72);
    p.cubicTo(0.96, 0.88, 0.90, 0.97, 0.78, 0.98);
    p.lineTo(0.30, 0.96);
    p.cubicTo(0.12, 0.95, 0.04, 0.82, 0.04, 0.62);
    p.cubicTo(0.04, 0.38, 0.10, 0.16, 0.20, 0.06);
    p.closeSubpath();
    return p;
}

// A single cusp at (0.56, 1.00), slightly mesial of the middle, replaces the incisal edge. Upper
// and lower canines share this path, so a change here shows in both arches.
QPainterPath canine()
{
    QPainterPath p;
    p.moveTo(0.24, 0.06);
    p.quadTo(0.5, -0.05, 0.78, 0.06);
    p.cubicTo(0.92, 0.18, 0.98, 0.38, 0.96, 0.60);
    p.cubicTo(0.92, 0.75, 0.72, 0.88, 0.56, 1.00);
    p.cubicTo(0.40, 0.90, 0.16, 0.82, 0.06, 0.66);
    p.cubicTo(0.02, 0.45, 0.10, 0.18, 0.24, 0.06);
    p.closeSubpath();
    return p;
}

QPainterPath premolar(bool first)
{
    // The first premolar's buccal cusp is sharper than the second's.
    const double slope = first ? 0.86 : 0.93;
    QPainterPath p;
    p.moveTo(0.27, 0.06);
    p.quadTo(0.5, -0.02, 0.73, 0.06);
    p.cubicTo(0.90, 0.18, 1.00, 0.40, 0.96, 0.62);
    // Both control points beside the tip sit at height slope; the further they are from the tip's
    // 0.99, the steeper the cusp. On the mesial side the curve meets the tip falling 0.13 over a
    // width of 0.17 for 0.86, but only 0.06 for 0.93.
    p.cubicTo(0.88, 0.78, 0.66, slope, 0.49, 0.99);
    p.cubicTo(0.32, slope, 0.10, 0.78, 0.04, 0.62);
    p.cubicTo(0.00, 0.40, 0.10, 0.18, 0.27, 0.06);
    p.closeSubpath();
    return p;
}

// Lower incisors are narrow, fan-shaped and nearly symmetric.
QPainterPath lowerIncisor(bool central)
{
    QPainterPath p;
    p.moveTo(0.30, 0.06);
    p.quadTo(0.5, -0.03, 0.70, 0.06);
    p.cubicTo(0.85, 0.30, 0.95, 0.70, 0.95, 0.96);
    // The central incisor mirrors itself about x = 0.5 (0.95 to 0.05, 0.70 to 0.30). The lateral
    // one stops its edge at 0.16 and rounds the distal corner.
    if (central) {
        p.lineTo(0.05, 0.96);
        p.cubicTo(0.05, 0.70, 0.15, 0.30, 0.30, 0.06);
    } else {
        p.lineTo(0.16, 0.96);
        p.cubicTo(0.06, 0.95, 0.04, 0.85, 0.05, 0.75);
        p.cubicTo(0.10, 0.40, 0.16, 0.20, 0.30, 0.06);
    }
    p.closeSubpath();
    return p;
}

// Only the incisors have separate lower shapes. Any position outside 1 to 4 gets the second
// premolar.
QPainterPath canonicalCrown(const Tooth& t)
{
    switch (t.position) {
    case 1: return t.upper() ? upperCentral() : lowerIncisor(true);
    case 2: return t.upper() ? upperLateral() : lowerIncisor(false);
    case 3: return canine();
    case 4: return premolar(true);
    default: return premolar(false);
    }
}

constexpr double kGumShare = 0.17; // part of the picture's height taken by the gum band

} // namespace

QPainterPath crownOutline(const Tooth& tooth)
{
    QTransform flip;
    // The first matrix maps x to 1 - x and the second y to 1 - y, so the outline stays in the unit
    // square. They act on different axes, so their order does not matter. Tooth 31 needs both: the
    // corner (0.95, 0.96) lands at (0.05, 0.04).
    if (!tooth.mesialToRight())
        flip = QTransform(-1, 0, 0, 1, 1, 0) * flip;
    if (!tooth.upper())
        flip = flip * QTransform(1, 0, 0, -1, 0, 1);
    return flip.map(canonicalCrown(tooth));
}

// The right half repeats the left with x replaced by 1 - x, so move points in pairs to keep the
// symbol symmetric. The roots part at (0.5, 0.66).
QPainterPath toothIcon()
{
    QPainterPath p;
    p.moveTo(0.5, 0.12);
    p.cubicTo(0.38, 0.02, 0.12, 0.0, 0.06, 0.22);
    p.cubicTo(0.0, 0.42, 0.12, 0.55, 0.18, 0.7);
    p.cubicTo(0.22, 0.85, 0.24, 1.0, 0.32, 1.0);
    p.cubicTo(0.4, 1.0, 0.42, 0.72, 0.5, 0.66);
    p.cubicTo(0.58, 0.72, 0.6, 1.0, 0.68, 1.0);
    p.cubicTo(0.76, 1.0, 0.78, 0.85, 0.82, 0.7);
    p.cubicTo(0.88, 0.55, 1.0, 0.42, 0.94, 0.22);
    p.cubicTo(0.88, 0.0, 0.62, 0.02, 0.5, 0.12);
    p.closeSubpath();
    return p;
}

// The position must be 1 to 5, because position - 1 indexes the tables: tooth 43 reads lower[2],
// 28 × 44.
QSize toothPictureSize(const Tooth& tooth)
{
    static const QSize upper[] = {{35, 46}, {28, 42}, {30, 46}, {30, 40}, {29, 38}};
    static const QSize lower[] = {{24, 40}, {26, 41}, {28, 44}, {30, 40}, {29, 38}};
    return (tooth.upper() ? upper : lower)[tooth.position - 1];
}

void paintCrown(QPainter& painter, const QPainterPath& unitOutline, const QRectF& box, const QColor& fill,
                const QColor& line, double lineWidth)
{
    // QTransform applies the later call to the points first, so they are scaled and then moved. In
    // a box at (10, 20) sized 30 × 40, (0.5, 1) becomes (25, 60).
    QTransform toBox;
    toBox.translate(box.left(), box.top());
    toBox.scale(box.width(), box.height());
    // The path is mapped instead of the painter, so lineWidth is not stretched along with the
    // crown.
    const QPainterPath outline = toBox.map(unitOutline);
    painter.save();
    painter.setBrush(fill);
    painter.setPen(QPen(line, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(outline);
    painter.restore();
}

QImage toothPicture(const Tooth& tooth, State state)
{
    const QSize size = toothPictureSize(tooth);
    const double w = size.width();
    const double h = size.height();
    const double gum = h * kGumShare;
    QImage image = newPicture(size.width(), size.height());
    QPainter p(&image);
    prepare(p);

    // Gum band on the root side, so upper and lower teeth read at a glance.
    p.setPen(Qt::NoPen);
    p.setBrush(palette::gum);
    // The band must be deeper than the crown's inset so that the neck overlaps it. For a height of
    // 46, gum is 7.82: the band ends at about 13.0 and the crown starts at about 5.5.
    const QRectF gumBox = tooth.upper() ? QRectF(0.5, 0.5, w - 1, gum * 1.6) : QRectF(0.5, h - 0.5 - gum * 1.6, w - 1, gum * 1.6);
    p.drawRoundedRect(gumBox, 3, 3);

    const QRectF crownBox = tooth.upper() ? QRectF(1.5, gum * 0.7, w - 3, h - gum * 0.7 - 1.5)
                                          : QRectF(1.5, 1.5, w - 3, h - gum * 0.7 - 1.5);
    QTransform toBox;
    toBox.translate(crownBox.left(), crownBox.top());
    toBox.scale(crownBox.width(), crownBox.height());
    const QPainterPath outline = toBox.map(crownOutline(tooth));

    // Enamel: warmer at the neck, bluish and translucent towards the biting edge.
    QLinearGradient enamel(0, tooth.upper() ? crownBox.top() : crownBox.bottom(), 0,
                           tooth.upper() ? crownBox.bottom() : crownBox.top());
    QColor line = palette::crownLine;
    double lineWidth = 1.5;
    if (state == State::Down) {
        enamel.setColorAt(0, mix(palette::accentPale, palette::accent, 0.35));
        enamel.setColorAt(1, palette::accentPale);
        line = palette::accentDeep;
        lineWidth = 2.0;
    } else {
        enamel.setColorAt(0, palette::enamelShade);
        enamel.setColorAt(0.45, palette::enamel);
        enamel.setColorAt(1, QColor(0xe6, 0xed, 0xf4));
    }
    // The glow has to be painted before the crown, which covers its inner half. It reaches 2 units
    // out from the outline and the 2.0 line covers 1 of them, leaving a faint rim of 1.
    if (state == State::Move) {
        p.setPen(QPen(QColor(palette::accent.red(), palette::accent.green(), palette::accent.blue(), 90), 4.0,
                      Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(outline);
        line = palette::accent;
        lineWidth = 2.0;
    }
    p.setBrush(enamel);
    p.setPen(QPen(line, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(outline);

    // A soft highlight down the labial face.
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.6, Qt::SolidLine, Qt::RoundCap));
    // 0.62 and 0.38 mirror each other, which keeps the highlight on the mesial half in every
    // quadrant.
    const double hx = crownBox.left() + crownBox.width() * (tooth.mesialToRight() ? 0.62 : 0.38);
    const double y0 = crownBox.top() + crownBox.height() * 0.25;
    const double y1 = crownBox.top() + crownBox.height() * 0.7;
    p.drawLine(QPointF(hx, y0), QPointF(hx, y1));
    // Painting must end before the image is copied or greyed out below.
    p.end();

    return state == State::Disabled ? greyedOut(image) : image;
}

} // namespace artgen
