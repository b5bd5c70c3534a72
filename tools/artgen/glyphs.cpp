/*
 * Draws the button pictograms by name out of one table of small drawing functions. drawGlyph finds
 * the entry, saves the painter, clears its brush, runs the entry and restores the painter, so an
 * entry may change pen, brush and transform freely. Simple shapes are written straight into the
 * table, while helpers such as arrow, padlock and squares serve two entries each through a flag.
 * Pen widths are in the same units as the coordinates, so the caller's scaling enlarges lines and
 * shapes alike. glyphNames reads the same table, so the list and the lookup agree.
 */
#include "glyphs.h"

#include "canvas.h"
#include "palette.h"
#include "teeth.h"

#include <QPainterPath>
#include <QTransform>

#include <functional>
#include <map>
#include <stdexcept>

namespace artgen {
namespace {

constexpr double kStroke = 0.17; // line width of outline glyphs, in glyph units

// Many glyphs are built from separate drawLine calls that share an end point. The round ends fill
// the corner where two lines meet; flat ends would leave a notch there.
QPen strokePen(const QColor& color, double width = kStroke)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Multiplies every x by s, so one set of numbers serves both directions: the tip at 0.62 becomes
// -0.62. The head is an open path and no brush is set here, so it relies on the NoBrush from
// drawGlyph. With a brush, Qt would fill the head as a triangle.
void arrow(QPainter& p, const QColor& c, bool pointsRight)
{
    const double s = pointsRight ? 1.0 : -1.0;
    p.setPen(strokePen(c, 0.22));
    // The shaft stops at 0.6, just short of the tip at 0.62, so its end is covered by the head's
    // stroke.
    p.drawLine(QPointF(-0.62 * s, 0), QPointF(0.6 * s, 0));
    QPainterPath head;
    head.moveTo(0.08 * s, -0.55);
    head.lineTo(0.62 * s, 0);
    head.lineTo(0.08 * s, 0.55);
    p.drawPath(head);
}

// Order matters: the shackle is stroked first, then the filled body covers its lower ends, and the
// keyhole goes on last. Closed legs reach down to -0.02, below the body's top edge at -0.08, so no
// gap shows.
void padlock(QPainter& p, const QColor& c, bool open)
{
    p.setPen(strokePen(c, 0.18));
    p.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    // Raises the arc of the open shackle. Its free right leg then ends at -0.38 - 0.28 + 0.12 =
    // -0.54, well above the body.
    const double lift = open ? 0.28 : 0.0;
    shackle.moveTo(-0.36, -0.02 - (open ? lift : 0));
    shackle.lineTo(-0.36, -0.38 - lift);
    // The arc's centre lies at y = -0.38 - lift, so its start at 180 degrees is exactly where the
    // left leg ended. If the two differ, arcTo adds a connecting line. The negative sweep runs
    // clockwise over the top.
    shackle.arcTo(QRectF(-0.36, -0.74 - lift, 0.72, 0.72), 180, -180);
    shackle.lineTo(0.36, open ? -0.38 - lift + 0.12 : -0.02);
    p.drawPath(shackle);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(-0.58, -0.08, 1.16, 0.86), 0.14, 0.14);
    p.setBrush(palette::ink);
    p.drawEllipse(QPointF(0, 0.28), 0.11, 0.11);
    p.drawRect(QRectF(-0.045, 0.3, 0.09, 0.24));
}

void camera(QPainter& p, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    QPainterPath body;
    body.addRoundedRect(QRectF(-0.8, -0.42, 1.6, 1.1), 0.16, 0.16);
    body.addRect(QRectF(-0.32, -0.62, 0.64, 0.24));
    QPainterPath lens;
    lens.addEllipse(QPointF(0, 0.13), 0.36, 0.36);
    // The lens is cut out, not painted over, so the button face shows through. The disc of radius
    // 0.2 drawn next inside the 0.36 hole leaves a see-through ring 0.16 wide.
    p.drawPath(body.subtracted(lens));
    p.drawEllipse(QPointF(0, 0.13), 0.2, 0.2);
}

// Places the mountain and the sun from the edges and size of r, so the picture fits a frame of
// another size. Margins of 0.1, line widths and the sun's radius are fixed and do not shrink with
// r.
void photoFrame(QPainter& p, const QColor& c, const QRectF& r)
{
    p.setPen(strokePen(c, 0.13));
    // The opaque fill lets a frame drawn later hide the part of an earlier one that it overlaps;
    // showprint needs this.
    p.setBrush(palette::ink);
    p.drawRoundedRect(r, 0.08, 0.08);
    QPainterPath mountain;
    mountain.moveTo(r.left() + 0.1, r.bottom() - 0.1);
    mountain.lineTo(r.left() + r.width() * 0.4, r.top() + r.height() * 0.45);
    mountain.lineTo(r.left() + r.width() * 0.62, r.top() + r.height() * 0.68);
    mountain.lineTo(r.left() + r.width() * 0.75, r.top() + r.height() * 0.55);
    mountain.lineTo(r.right() - 0.1, r.bottom() - 0.1);
    mountain.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(mountain);
    p.drawEllipse(QPointF(r.right() - r.width() * 0.25, r.top() + r.height() * 0.28), 0.09, 0.09);
}

void squares(QPainter& p, const QColor& c, bool grouped)
{
    p.setBrush(c);
    // The two grouped squares have the same colour and overlap from -0.12 to 0.12 on both axes.
    // This dark outline is what keeps them apart to the eye.
    p.setPen(QPen(palette::ink, 0.08));
    if (grouped) {
        p.drawRoundedRect(QRectF(-0.5, -0.5, 0.62, 0.62), 0.08, 0.08);
        p.drawRoundedRect(QRectF(-0.12, -0.12, 0.62, 0.62), 0.08, 0.08);
        p.setBrush(Qt::NoBrush);
        QPen frame = strokePen(c, 0.1);
        frame.setDashPattern({1.2, 0.9});
        p.setPen(frame);
        p.drawRoundedRect(QRectF(-0.82, -0.82, 1.64, 1.64), 0.2, 0.2);
    } else {
        // The two layers pulled apart, each with an arrow pointing away from the other.
        p.drawRoundedRect(QRectF(-0.85, -0.85, 0.66, 0.66), 0.08, 0.08);
        p.drawRoundedRect(QRectF(0.19, 0.19, 0.66, 0.66), 0.08, 0.08);
        p.setPen(strokePen(c, 0.12));
        p.drawLine(QPointF(0.12, -0.12), QPointF(0.62, -0.62));
        p.drawLine(QPointF(0.62, -0.62), QPointF(0.36, -0.62));
        p.drawLine(QPointF(0.62, -0.62), QPointF(0.62, -0.36));
        // The second arrow is the first with all signs flipped, a half turn about the origin.
        // Change both together to keep the symmetry.
        p.drawLine(QPointF(-0.12, 0.12), QPointF(-0.62, 0.62));
        p.drawLine(QPointF(-0.62, 0.62), QPointF(-0.36, 0.62));
        p.drawLine(QPointF(-0.62, 0.62), QPointF(-0.62, 0.36));
    }
}

void glyphText(QPainter& p, const QColor& c, const QString& text)
{
    // Laid out at a large size and scaled down, so the shape does not depend on pixel hinting.
    p.save();
    // The box from -100 to 100 lands on -1 to 1 after this scaling. Sizes given inside it are a
    // hundred times their value in glyph units.
    p.scale(0.01, 0.01);
    drawCenteredText(p, QRectF(-100, -100, 200, 200), text, artFont(150, true), c);
    p.restore();
}

// Built upright and turned by 45 degrees, which moves the head from the top to the upper right.
void wrench(QPainter& p, const QColor& c)
{
    p.save();
    p.rotate(45);
    QPainterPath tool;
    tool.addRoundedRect(QRectF(-0.13, -0.3, 0.26, 1.15), 0.12, 0.12);
    QPainterPath head;
    head.addEllipse(QPointF(0, -0.5), 0.36, 0.36);
    // The jaw starts at -0.95, above the head's top edge at -0.86, so the cut opens outwards as a
    // slot. Starting it below that edge would leave a closed hole.
    QPainterPath jaw;
    jaw.addRect(QRectF(-0.12, -0.95, 0.24, 0.42));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(tool.united(head).subtracted(jaw));
    p.restore();
}

using Glyph = std::function<void(QPainter&, const QColor&)>;

// Returns a reference to one table, built on the first call. drawGlyph compares iterators from two
// calls, which is valid only because both calls refer to the same map.
const std::map<QString, Glyph>& glyphs()
{
    // A name used twice gives no error: the map keeps just one of the entries. To add a glyph, add
    // one entry here; both public functions then know it.
    static const std::map<QString, Glyph> table = {
        {"new", [](QPainter& p, const QColor& c) {
             QPainterPath page;
             page.moveTo(-0.55, -0.8);
             page.lineTo(0.2, -0.8);
             page.lineTo(0.55, -0.45);
             page.lineTo(0.55, 0.8);
             page.lineTo(-0.55, 0.8);
             page.closeSubpath();
             p.setPen(strokePen(c, 0.14));
             p.drawPath(page);
             p.drawLine(QPointF(0.2, -0.8), QPointF(0.2, -0.45));
             p.drawLine(QPointF(0.2, -0.45), QPointF(0.55, -0.45));
             p.setPen(strokePen(c, 0.18));
             p.drawLine(QPointF(0, -0.05), QPointF(0, 0.5));
             p.drawLine(QPointF(-0.27, 0.22), QPointF(0.27, 0.22));
         }},
        {"load", [](QPainter& p, const QColor& c) {
             QPainterPath back;
             back.moveTo(-0.8, 0.6);
             back.lineTo(-0.8, -0.55);
             back.lineTo(-0.3, -0.55);
             back.lineTo(-0.18, -0.4);
             back.lineTo(0.55, -0.4);
             back.lineTo(0.55, -0.1);
             p.setPen(strokePen(c, 0.14));
             // The back of the folder is drawn before the brush is set, so it stays an outline.
             // The front is filled afterwards and covers the lower part of it.
             p.drawPath(back);
             QPainterPath front;
             front.moveTo(-0.8, 0.6);
             front.lineTo(-0.48, -0.1);
             front.lineTo(0.85, -0.1);
             front.lineTo(0.55, 0.6);
             front.closeSubpath();
             p.setBrush(c);
             p.drawPath(front);
         }},
        {"save", [](QPainter& p, const QColor& c) {
             QPainterPath disk;
             disk.moveTo(-0.72, -0.72);
             disk.lineTo(0.45, -0.72);
             disk.lineTo(0.72, -0.45);
             disk.lineTo(0.72, 0.72);
             disk.lineTo(-0.72, 0.72);
             disk.closeSubpath();
             QPainterPath shutter;
             shutter.addRect(QRectF(-0.4, -0.72, 0.72, 0.42));
             QPainterPath label;
             label.addRoundedRect(QRectF(-0.48, 0.08, 0.96, 0.52), 0.06, 0.06);
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawPath(disk.subtracted(shutter).subtracted(label));
             // This bar lies inside the shutter cut-out, which spans -0.4 to 0.32 across and -0.72
             // to -0.3 down, so it must be drawn after the cut.
             p.drawRect(QRectF(0.06, -0.66, 0.18, 0.3));
         }},
        {"lock", [](QPainter& p, const QColor& c) { padlock(p, c, false); }},
        {"unlock", [](QPainter& p, const QColor& c) { padlock(p, c, true); }},
        {"ok", [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 0.26));
             QPainterPath tick;
             tick.moveTo(-0.62, 0.02);
             tick.lineTo(-0.18, 0.46);
             tick.lineTo(0.64, -0.42);
             p.drawPath(tick);
         }},
        {"apply", [](QPainter& p, const QColor& c) {
             // Corner brackets of a selection around a crown: take the marked tooth.
             p.setPen(strokePen(c, 0.13));
             const double a = 0.82, b = 0.42;
             for (int sx : {-1, 1})
                 for (int sy : {-1, 1}) {
                     // Each corner gets two arms of length 0.82 - 0.42 = 0.4, and the sign pair
                     // mirrors them into all four corners.
                     p.drawLine(QPointF(sx * a, sy * a), QPointF(sx * b, sy * a));
                     p.drawLine(QPointF(sx * a, sy * a), QPointF(sx * a, sy * b));
                 }
             // Calls made later act on the points first: the icon is scaled, then moved. A unit
             // square thus lands centred on the origin, from (-0.42, -0.44) to (0.42, 0.44).
             QTransform toGlyph;
             toGlyph.translate(-0.42, -0.44);
             toGlyph.scale(0.84, 0.88);
             p.setBrush(c);
             p.setPen(Qt::NoPen);
             p.drawPath(toGlyph.map(toothIcon()));
         }},
        {"color", [](QPainter& p, const QColor& c) {
             QPainterPath board;
             board.addEllipse(QRectF(-0.85, -0.7, 1.7, 1.45));
             QPainterPath thumb;
             thumb.addEllipse(QPointF(0.3, 0.35), 0.2, 0.2);
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawPath(board.subtracted(thumb));
             // The dots keep their fixed colours whatever colour the caller passes; that one
             // reaches only the board. The two arrays are read by the same index, so keep them and
             // the loop's limit equal in length.
             const QColor dots[] = {palette::contourRed, palette::contourYellow, palette::contourGreen,
                                    palette::contourBlue};
             const QPointF at[] = {{-0.45, -0.2}, {-0.05, -0.4}, {0.38, -0.25}, {-0.4, 0.25}};
             for (int i = 0; i < 4; ++i) {
                 p.setBrush(dots[i]);
                 p.drawEllipse(at[i], 0.16, 0.16);
             }
         }},
        {"annotation", [](QPainter& p, const QColor& c) {
             QPainterPath pin;
             pin.moveTo(-0.1, 0.85);
             pin.cubicTo(-0.3, 0.35, -0.65, 0.1, -0.65, -0.25);
             // The box has its centre at (-0.1, -0.25) and a radius of 0.55, so the arc starts
             // where the first curve ended and stops at (0.45, -0.25), where the second begins.
             // The hole shares that centre.
             pin.arcTo(QRectF(-0.65, -0.8, 1.1, 1.1), 180, -180);
             pin.cubicTo(0.45, 0.1, 0.1, 0.35, -0.1, 0.85);
             QPainterPath hole;
             hole.addEllipse(QPointF(-0.1, -0.25), 0.2, 0.2);
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawPath(pin.subtracted(hole));
             p.setPen(strokePen(c, 0.13));
             p.drawLine(QPointF(0.72, -0.85), QPointF(0.72, -0.35));
             p.drawLine(QPointF(0.47, -0.6), QPointF(0.97, -0.6));
         }},
        {"print", [](QPainter& p, const QColor& c) { camera(p, c); }},
        {"showprint", [](QPainter& p, const QColor& c) {
             // The back frame comes first, because the second one has to cover its lower right
             // corner.
             photoFrame(p, c, QRectF(-0.82, -0.72, 1.2, 0.95));
             photoFrame(p, c, QRectF(-0.38, -0.22, 1.2, 0.95));
         }},
        {"export", [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 0.14));
             QPainterPath tray;
             tray.moveTo(-0.1, -0.62);
             tray.lineTo(-0.72, -0.62);
             tray.lineTo(-0.72, 0.72);
             tray.lineTo(0.62, 0.72);
             tray.lineTo(0.62, 0.1);
             p.drawPath(tray);
             p.setPen(strokePen(c, 0.18));
             p.drawLine(QPointF(-0.2, 0.22), QPointF(0.72, -0.7));
             p.drawLine(QPointF(0.72, -0.7), QPointF(0.22, -0.7));
             p.drawLine(QPointF(0.72, -0.7), QPointF(0.72, -0.2));
         }},
        {"minimize", [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 0.26));
             p.drawLine(QPointF(-0.55, 0.4), QPointF(0.55, 0.4));
         }},
        {"close", [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 0.24));
             p.drawLine(QPointF(-0.5, -0.5), QPointF(0.5, 0.5));
             p.drawLine(QPointF(-0.5, 0.5), QPointF(0.5, -0.5));
         }},
        {"back", [](QPainter& p, const QColor& c) { arrow(p, c, false); }},
        {"next", [](QPainter& p, const QColor& c) { arrow(p, c, true); }},
        {"group", [](QPainter& p, const QColor& c) { squares(p, c, true); }},
        {"ungroup", [](QPainter& p, const QColor& c) { squares(p, c, false); }},
        {"help", [](QPainter& p, const QColor& c) { glyphText(p, c, QStringLiteral("?")); }},
        {"info", [](QPainter& p, const QColor& c) { glyphText(p, c, QStringLiteral("i")); }},
        {"tools", [](QPainter& p, const QColor& c) { wrench(p, c); }},
    };
    return table;
}

} // namespace

// The names come in the map's key order, not in the order of the table above.
QStringList glyphNames()
{
    QStringList names;
    for (const auto& [name, glyph] : glyphs())
        names << name;
    return names;
}

void drawGlyph(QPainter& painter, const QString& name, const QColor& color)
{
    const auto it = glyphs().find(name);
    // The lookup comes before save, so an unknown name throws with the painter's state untouched.
    if (it == glyphs().end())
        throw std::invalid_argument("no glyph named " + name.toStdString());
    painter.save();
    // Entries that stroke open paths, such as the tick and the export tray, count on this. A brush
    // left by the caller would fill them.
    painter.setBrush(Qt::NoBrush);
    it->second(painter, color);
    painter.restore();
}

} // namespace artgen
