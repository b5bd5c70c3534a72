/*
 * Paints four dental views into a box of the caller's choice, either as a coloured illustration or
 * as contour strokes, and makes the finished pictures from them. paintView picks the painter for
 * the view, and each painter places its shapes mostly as fractions of the box, so one drawing
 * serves pictures of different sizes. Backgrounds such as lips and gum belong to the illustration
 * and go down before the teeth. The teeth pass through strokeOrFill, where the two styles part.
 * paintReferenceLines calls paintView again for its faint backdrop.
 */
#include "scenes.h"

#include "palette.h"
#include "teeth.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QTransform>

#include <cmath>

namespace artgen {
namespace {

// Maps (0, 0) to the box's top left corner and (1, 1) to its bottom right. The scaling is written
// second but acts on the points first; swapped, the offset would be scaled too.
QPainterPath inBox(const QPainterPath& unit, const QRectF& box)
{
    QTransform t;
    t.translate(box.left(), box.top());
    t.scale(box.width(), box.height());
    return t.map(unit);
}

// The fill colour counts only for an illustration, and ink.line only for a contour. Illustration
// outlines are drawn at 0.6 of the given width. Pen and brush stay changed afterwards, so callers
// set their own before drawing anything else.
void strokeOrFill(QPainter& p, const QPainterPath& path, const Ink& ink, const QColor& fill, double width)
{
    if (ink.illustration) {
        p.setBrush(fill);
        p.setPen(QPen(palette::crownLine, width * 0.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    } else {
        casedStroke(p, path, ink.line, width);
    }
}

// The six front teeth from canine to canine, upper row (and the lower row below it).
void paintFrontal(QPainter& p, const QRectF& box, const Ink& ink)
{
    // FDI tooth numbers in picture order, from the patient's right, which is on the viewer's left.
    // The four arrays share one index, and widths and heights are relative to a central incisor at
    // 1.0.
    static const int upper[] = {13, 12, 11, 21, 22, 23};
    static const int lower[] = {43, 42, 41, 31, 32, 33};
    static const double widths[] = {0.85, 0.78, 1.0, 1.0, 0.78, 0.85};
    static const double heights[] = {0.92, 0.82, 1.0, 1.0, 0.82, 0.92};
    const double lineWidth = std::max(1.0, box.width() / 70.0);
    if (ink.illustration) {
        // Lips around a dark mouth opening, gum above the upper teeth.
        QPainterPath mouth;
        mouth.addEllipse(box);
        p.setPen(Qt::NoPen);
        p.setBrush(palette::lip);
        p.drawPath(mouth);
        p.setBrush(QColor(0x4a, 0x1f, 0x2a));
        // Painted back to front: the lips, this dark opening over them, then the gum strip. The
        // teeth start at 0.18 of the height and the gum ends at 0.28, so the crowns overlap it.
        p.drawEllipse(box.adjusted(box.width() * 0.06, box.height() * 0.12, -box.width() * 0.06, -box.height() * 0.12));
        p.setBrush(palette::gum);
        p.drawRect(QRectF(box.left() + box.width() * 0.12, box.top() + box.height() * 0.14, box.width() * 0.76,
                          box.height() * 0.14));
    }
    double sum = 0;
    for (double w : widths)
        sum += w;
    const QRectF row = box.adjusted(box.width() * 0.12, box.height() * 0.18, -box.width() * 0.12, -box.height() * 0.18);
    // Makes the six widths fill the row exactly. They add up to 5.26, so in a box 52 wide the row
    // is 39.52 and one unit about 7.5; a lateral incisor gets 0.78 of that.
    const double unit = row.width() / sum;
    double x = row.left();
    for (int i = 0; i < 6; ++i) {
        const double w = widths[i] * unit;
        // In the illustration the lower lip hides most of the lower teeth, as in a smile.
        const double upperShare = ink.illustration ? 0.66 : 0.58;
        // The upper share, the 0.02 gap and the lower share must stay below 1 for the teeth to fit
        // the row. They give 0.66 + 0.02 + 0.26 = 0.94 for the illustration and 0.96 for contours.
        const double lowerShare = ink.illustration ? 0.26 : 0.36;
        const double hUpper = row.height() * upperShare * heights[i];
        const double hLower = row.height() * lowerShare * heights[i];
        const QRectF up(x, row.top(), w, hUpper);
        // Each lower tooth is 0.88 as wide as the upper one and shifted by 0.06, which centres it
        // beneath. The step to the next pair still uses the full width.
        const QRectF down(x + w * 0.06, row.top() + row.height() * (upperShare + 0.02), w * 0.88, hLower);
        strokeOrFill(p, inBox(crownOutline(Tooth::fromFdi(upper[i])), up), ink, palette::enamel, lineWidth);
        strokeOrFill(p, inBox(crownOutline(Tooth::fromFdi(lower[i])), down), ink, palette::enamelShade, lineWidth);
        x += w;
    }
}

// The upper arch seen from below: ten teeth along a U.
void paintOcclusal(QPainter& p, const QRectF& box, const Ink& ink)
{
    const double lineWidth = std::max(1.0, box.width() / 70.0);
    if (ink.illustration) {
        p.setPen(Qt::NoPen);
        p.setBrush(palette::gum);
        QPainterPath palate;
        palate.moveTo(box.left() + box.width() * 0.08, box.bottom());
        palate.cubicTo(box.left(), box.top() + box.height() * 0.2, box.right(), box.top() + box.height() * 0.2,
                       box.right() - box.width() * 0.08, box.bottom());
        palate.closeSubpath();
        p.drawPath(palate);
    }
    const int teeth = 10;
    for (int i = 0; i < teeth; ++i) {
        // Angle from the patient's left molar side over the front to the right.
        const double t = (i + 0.5) / teeth;
        const double angle = M_PI * (1.0 - t);
        // The front of the arch is at the top. The first tooth has an angle of 171 degrees and
        // sits 0.40 × 0.99 of the width left of centre, at 0.77 of the height. The fifth, at 99
        // degrees, is at 0.17 of the height.
        const double cx = box.center().x() + std::cos(angle) * box.width() * 0.40;
        const double cy = box.top() + box.height() * 0.16 + (1.0 - std::sin(angle)) * box.height() * 0.72;
        // The four middle teeth, indices 3 to 6, are drawn smaller than the three on either side.
        const bool front = i >= 3 && i <= 6;
        const double rw = box.width() * (front ? 0.075 : 0.085);
        const double rh = box.height() * (front ? 0.06 : 0.085);
        QPainterPath crown;
        crown.addEllipse(QPointF(cx, cy), rw, rh);
        // Turns the crown about its own centre, so that its width follows the arch. Read the calls
        // from the last to the first: move the centre to the origin, rotate, move back. At 90
        // degrees, the front of the arch, the turn is zero.
        QTransform turn;
        turn.translate(cx, cy);
        turn.rotate(90.0 - angle * 180.0 / M_PI);
        turn.translate(-cx, -cy);
        strokeOrFill(p, turn.map(crown), ink, palette::enamel, lineWidth);
    }
}

// The lower face in profile, facing right, with the upper incisor between the lips.
void paintProfile(QPainter& p, const QRectF& box, const Ink& ink)
{
    const double lineWidth = std::max(1.0, box.width() / 60.0);
    // Takes fractions of the box, so the whole profile is written in coordinates from 0 to 1 and
    // stretches with the box.
    auto at = [&box](double x, double y) { return QPointF(box.left() + x * box.width(), box.top() + y * box.height()); };
    QPainterPath face;
    face.moveTo(at(0.1, 0.0));
    face.lineTo(at(0.55, 0.0));
    face.cubicTo(at(0.62, 0.12), at(0.8, 0.2), at(0.78, 0.3)); // nose
    face.cubicTo(at(0.72, 0.36), at(0.64, 0.34), at(0.66, 0.42));
    face.cubicTo(at(0.74, 0.46), at(0.74, 0.52), at(0.68, 0.56)); // upper lip
    face.lineTo(at(0.62, 0.58));
    face.cubicTo(at(0.72, 0.62), at(0.72, 0.7), at(0.62, 0.73)); // lower lip
    face.cubicTo(at(0.56, 0.78), at(0.7, 0.9), at(0.6, 1.0));    // chin
    face.lineTo(at(0.1, 1.0));
    if (ink.illustration) {
        // Only the filled face is closed. The contour style leaves the path open, so no line runs
        // down the back edge at x = 0.1.
        face.closeSubpath();
        p.setBrush(QColor(0xf1, 0xc9, 0xaf));
        p.setPen(QPen(palette::crownLine, lineWidth * 0.7));
        p.drawPath(face);
    } else {
        casedStroke(p, face, ink.line, lineWidth);
    }
    // Drawn after the face, since in an illustration the face's fill would cover it.
    QPainterPath incisor;
    incisor.moveTo(at(0.6, 0.47));
    incisor.cubicTo(at(0.66, 0.5), at(0.7, 0.56), at(0.69, 0.6));
    incisor.lineTo(at(0.64, 0.6));
    incisor.cubicTo(at(0.62, 0.56), at(0.58, 0.52), at(0.56, 0.5));
    incisor.closeSubpath();
    strokeOrFill(p, incisor, ink, palette::enamel, lineWidth * 0.8);
}

// From twelve o'clock, above and behind the patient: the incisal edges of the upper front teeth
// in an arc over the lower lip.
void paintTwelveHour(QPainter& p, const QRectF& box, const Ink& ink)
{
    const double lineWidth = std::max(1.0, box.width() / 70.0);
    if (ink.illustration) {
        p.setPen(Qt::NoPen);
        p.setBrush(palette::lip);
        p.drawEllipse(QRectF(box.left(), box.top() + box.height() * 0.45, box.width(), box.height() * 0.5));
    }
    for (int i = 0; i < 6; ++i) {
        const double t = (i + 0.5) / 6.0;
        // Runs from about 37 degrees for the first tooth to about 142 for the last. The cosine is
        // subtracted, so the row goes from left to right, and the sine is added, so the middle
        // teeth sit lowest.
        const double angle = M_PI * (0.15 + 0.7 * t);
        const double cx = box.center().x() - std::cos(angle) * box.width() * 0.38;
        const double cy = box.top() + box.height() * 0.42 + std::sin(angle) * box.height() * 0.3;
        const double rw = box.width() * ((i == 2 || i == 3) ? 0.085 : 0.07);
        QPainterPath edge;
        // The corner radius of 3 is in picture units and does not follow the size of the box,
        // unlike the other measures.
        edge.addRoundedRect(QRectF(cx - rw, cy - box.height() * 0.06, rw * 2, box.height() * 0.12), 3, 3);
        QTransform turn;
        turn.translate(cx, cy);
        turn.rotate(90.0 - angle * 180.0 / M_PI);
        turn.translate(-cx, -cy);
        strokeOrFill(p, turn.map(edge), ink, palette::enamel, lineWidth);
    }
}

// Reference lines over a faint frontal row: the midline, the incisal plane and the smile arc.
void paintReferenceLines(QPainter& p, View view, const QRectF& box, const QColor& color)
{
    // The backdrop comes first so that the lines lie on top. Its alpha of 120 out of 255 keeps it
    // at a little under half strength.
    paintView(p, view, box, Ink{false, QColor(0x8a, 0x9b, 0xb0, 120)});
    const double w = std::max(1.2, box.width() / 60.0);
    casedLine(p, QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom()), color, w);
    casedLine(p, QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()), color, w);
    QPainterPath arc;
    arc.moveTo(box.left() + box.width() * 0.1, box.top() + box.height() * 0.62);
    // The control point lies below the box, but the curve only goes part of the way to it. Its
    // lowest point is at 0.5 × 0.62 + 0.5 × 1.05 = 0.835 of the height, inside the box.
    arc.quadTo(box.center().x(), box.bottom() + box.height() * 0.05, box.right() - box.width() * 0.1,
               box.top() + box.height() * 0.62);
    casedStroke(p, arc, color, w * 0.8);
}

// Number 4, the reference lines, has no case of its own and takes the default green, as does any
// number not listed.
QColor contourColor(int contour)
{
    switch (contour) {
    case 1: return palette::contourRed;
    case 2: return palette::contourYellow;
    case 3: return palette::contourBlue;
    default: return palette::contourGreen;
    }
}

} // namespace

// Saves and restores the painter around the drawing, so the pens and brushes set by the view
// painters do not reach the caller. A new View needs a case here, or nothing is drawn for it.
void paintView(QPainter& painter, View view, const QRectF& box, const Ink& ink)
{
    painter.save();
    switch (view) {
    case View::Frontal: paintFrontal(painter, box, ink); break;
    case View::Occlusal: paintOcclusal(painter, box, ink); break;
    case View::Profile: paintProfile(painter, box, ink); break;
    case View::TwelveHour: paintTwelveHour(painter, box, ink); break;
    }
    painter.restore();
}

QImage viewPicture(View view)
{
    const QImage image = paintPicture(70, 70, palette::paper, [&](QPainter& p) {
        // The glow reaches its edge colour at a radius of 35, which touches the picture's sides.
        // The corners lie further out and keep that last colour.
        QRadialGradient glow(35, 35, 35);
        glow.setColorAt(0, palette::white);
        glow.setColorAt(1, palette::mist);
        p.fillRect(QRectF(0, 0, 70, 70), glow);
        // The thumbnail is the middle disc of this picture, so the drawing stays inside it.
        // The profile runs off the picture's top, left and bottom, as a cropped photograph does.
    const QRectF box = view == View::Profile ? QRectF(-8, -6, 70, 82) : QRectF(9, 16, 52, 38);
        // With the profile's box, the face's back edge falls at -8 + 0.1 × 70 = -1, and its top
        // and bottom at -6 and 76. Those three outlines are therefore outside the 70 × 70 picture.
        paintView(p, view, box, Ink{});
    });
    return image;
}

QImage viewPictureHighlighted(View view, bool selected)
{
    QImage image = viewPicture(view);
    QPainter p(&image);
    prepare(p);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(selected ? palette::accentDeep : palette::accent, selected ? 4.0 : 2.5));
    // A pen is centred on its path, so the 4 wide frame covers 0 to 4 and just touches the
    // picture's edge. The 2.5 wide one starts at 0.75.
    p.drawRoundedRect(QRectF(2, 2, 66, 66), 10, 10);
    // Ends painting before the image is handed back, so no painter is still active on it.
    p.end();
    return image;
}

QImage contourDrawing(View view, int contour)
{
    const QImage image = paintPicture(112, 65, palette::white, [&](QPainter& p) {
        const QRectF box = view == View::Profile ? QRectF(30, 4, 52, 57) : QRectF(14, 6, 84, 53);
        if (contour == 4)
            paintReferenceLines(p, view, box, contourColor(contour));
        else
            paintView(p, view, box, Ink{false, contourColor(contour)});
    });
    return image;
}

// The letter 'a' stands for the reference lines. It takes the default label and colour here and is
// tested by name below to choose the drawing, so a new kind may need a change in both places.
QImage loadViewPlaceholder(char kind)
{
    QString label;
    QColor color;
    switch (kind) {
    case 'i': label = QStringLiteral("Initial"); color = contourColor(1); break;
    case 'o': label = QStringLiteral("Orthodontic"); color = contourColor(2); break;
    case 'f': label = QStringLiteral("Final"); color = contourColor(3); break;
    default: label = QStringLiteral("Reference lines"); color = contourColor(4); break;
    }
    const QImage image = paintPicture(105, 73, palette::paper, [&](QPainter& p) {
        QPen dashed(palette::slate, 1.2, Qt::DashLine);
        p.setPen(dashed);
        p.setBrush(palette::white);
        // Leaves a margin of 3.5 on all four sides of the 105 × 73 picture, enough room for the
        // dashed pen.
        p.drawRoundedRect(QRectF(3.5, 3.5, 98, 66), 7, 7);
        const QRectF box(24, 10, 57, 36);
        if (kind == 'a')
            paintReferenceLines(p, View::Frontal, box, color);
        else
            paintView(p, View::Frontal, box, Ink{false, color});
        drawCenteredText(p, QRectF(4, 50, 97, 16), label, artFont(10, true), palette::slate);
    });
    // Drops the alpha channel. encodePng in main.cpp leaves this format as it is and converts the
    // others to ARGB32, so the saved placeholder stays without alpha.
    return image.convertToFormat(QImage::Format_RGB888);
}

QImage notAvailable()
{
    const QImage image = paintPicture(165, 124, palette::mist, [&](QPainter& p) {
        // A camera crossed out, inside the middle disc that thumbnails keep.
        p.translate(82.5, 52);
        p.setPen(Qt::NoPen);
        p.setBrush(palette::slate);
        QPainterPath body;
        body.addRoundedRect(QRectF(-32, -18, 64, 42), 7, 7);
        body.addRect(QRectF(-12, -26, 24, 10));
        QPainterPath lens;
        lens.addEllipse(QPointF(0, 3), 13, 13);
        p.drawPath(body.subtracted(lens));
        p.drawEllipse(QPointF(0, 3), 7, 7);
        // A wider stroke in the background colour goes under the red one. It leaves (9 - 4.5) / 2
        // = 2.25 clear on each side, which parts the bar from the camera.
        p.setPen(QPen(palette::mist, 9, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(-30, -28), QPointF(30, 32));
        p.setPen(QPen(palette::danger, 4.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(-30, -28), QPointF(30, 32));
        p.resetTransform();
        drawCenteredText(p, QRectF(0, 90, 165, 20), QStringLiteral("Not available"), artFont(13, true), palette::slate);
    });
    return image;
}

} // namespace artgen
