/*
 * Draws the small interactive parts of the skin: buttons, swatches, boxes, toggles, slider parts
 * and the marker pin. A state is turned into colours first, and the shapes are then painted with
 * them from the outside in. Round buttons, the view ring and the contour toggles get their
 * disabled look by drawing the normal picture and passing it through greyedOut, while swatches and
 * boxes choose their own pale colours.
 */
#include "controls.h"

#include "glyphs.h"
#include "palette.h"
#include "teeth.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <QTransform>

#include <algorithm>

namespace artgen {
namespace {

// The colours that set one state of a round button apart from another; the shapes stay the same.
struct BodyColors {
    QColor top;
    QColor bottom;
    QColor rim;
    QColor glyph;
};

// The danger colours appear in the Move state alone, so such a button looks like its neighbours
// until the pointer is over it. Disabled shares the normal colours.
BodyColors bodyColors(State state, bool danger)
{
    switch (state) {
    case State::Move:
        return danger ? BodyColors{palette::danger.lighter(115), palette::danger, palette::white, palette::white}
                      : BodyColors{palette::accent.lighter(112), palette::accentDeep, palette::accentPale, palette::white};
    case State::Down:
        return {palette::inkDeep, palette::ink, palette::accent, palette::accentPale};
    case State::Disabled:
    case State::Normal:
        break;
    }
    return {palette::inkLight, palette::ink, palette::inkLight.lighter(130), palette::white};
}

QRectF faceRect(int width, int height)
{
    // The largest centred circle that leaves at least 1 pixel free all round: a 47 × 46 button
    // gets a face of 44 at (1.5, 1).
    const double d = std::min(width, height) - 2.0;
    return QRectF((width - d) / 2.0, (height - d) / 2.0, d, d);
}

} // namespace

QImage roundButton(const QString& glyph, int width, int height, State state)
{
    // Calls itself once with Normal, which does not enter this branch again.
    if (state == State::Disabled)
        return greyedOut(roundButton(glyph, width, height, State::Normal));
    const QImage image = paintPicture(width, height, [&](QPainter& p) {
        const BodyColors colors = bodyColors(state, glyph == QLatin1String("close"));
        const QRectF face = faceRect(width, height);

        QLinearGradient body(face.topLeft(), face.bottomLeft());
        body.setColorAt(0, colors.top);
        body.setColorAt(1, colors.bottom);
        p.setBrush(body);
        // A 33 × 32 button has a face of exactly 30 and so still gets the thin rim; a 39 × 38 one
        // has 36 and gets the wider.
        p.setPen(QPen(colors.rim, face.width() > 30 ? 1.5 : 1.0));
        p.drawEllipse(face.adjusted(0.5, 0.5, -0.5, -0.5));
        if (state == State::Down) {
            // Pressed: a shadow inside the upper rim, the glyph pushed down by a pixel.
            p.setPen(QPen(QColor(0, 0, 0, 70), 2.0));
            p.setBrush(Qt::NoBrush);
            // Qt counts arc angles in sixteenths of a degree, counter-clockwise from the right:
            // this arc runs from 30 to 150 degrees, over the top.
            p.drawArc(face.adjusted(2, 2, -2, -2), 30 * 16, 120 * 16);
        }

        const double glyphHalf = face.width() * 0.29;
        // The move comes before the scaling, so the push of 1.0 is a pixel and not a glyph unit.
        // The glyph is then drawn around the origin, at the centre of the face.
        p.translate(face.center() + QPointF(0, state == State::Down ? 1.0 : 0.0));
        p.scale(glyphHalf, glyphHalf);
        drawGlyph(p, glyph, colors.glyph);
    });
    return image;
}

// Three discs on top of each other leave a dark rim, a white ring and the colour. Hovering
// brightens the rim and widens the colour disc from 19 to 20 pixels; Down looks like Normal.
QImage colorSwatch(const QColor& color, State state)
{
    const QImage image = paintPicture(34, 33, [&](QPainter& p) {
        const QRectF face = faceRect(34, 33);
        const bool hover = state == State::Move;
        p.setPen(Qt::NoPen);
        const bool disabled = state == State::Disabled;
        // Disabled, the swatch keeps a pale hint of its colour so the buttons stay apart.
        p.setBrush(disabled ? palette::greyed : hover ? palette::accent : palette::ink);
        p.drawEllipse(face.adjusted(0.5, 0.5, -0.5, -0.5));
        p.setBrush(palette::white);
        p.drawEllipse(face.adjusted(3.5, 3.5, -3.5, -3.5));
        p.setBrush(disabled ? mix(color, palette::white, 0.65) : color);
        p.setPen(QPen(QColor(0, 0, 0, disabled ? 30 : 60), 1.0));
        p.drawEllipse(face.adjusted(hover ? 5.5 : 6, hover ? 5.5 : 6, hover ? -5.5 : -6, hover ? -5.5 : -6));
    });
    return image;
}

QImage checkBox(bool on, State state, bool round)
{
    const QImage image = paintPicture(34, 33, [&](QPainter& p) {
        const QRectF box(6.5, 6, 21, 21);
        const bool disabled = state == State::Disabled;
        // Disabled is tested first and overrides the on colours, while the tick depends on the on
        // flag alone. Move and Down look like Normal.
        p.setPen(QPen(disabled ? palette::greyed : (on ? palette::accentDeep : palette::slate), 1.6));
        p.setBrush(disabled ? palette::mist : (on ? palette::accent : palette::white));
        if (round)
            p.drawEllipse(box);
        else
            p.drawRoundedRect(box, 5, 5);
        if (on) {
            QPainterPath tick;
            // The tick runs through (11.5, 17), (15.5, 21) and (23, 12), inside the box of 21
            // pixels.
            tick.moveTo(box.left() + 5, box.center().y() + 0.5);
            tick.lineTo(box.left() + 9, box.center().y() + 4.5);
            tick.lineTo(box.right() - 4.5, box.top() + 6);
            p.setPen(QPen(palette::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(tick);
        }
    });
    return image;
}

namespace {
// The ring shared by the view buttons and the contour toggles; returns the inner disc.
QRectF paintRing(QPainter& p, State state)
{
    const QRectF outer(1, 1, 68, 68);
    // Starts from the normal colours, which Disabled also keeps; the callers grey that state
    // themselves.
    QColor ring = palette::ink;
    QColor rim = palette::inkLight.lighter(130);
    if (state == State::Move) {
        ring = palette::accent;
        rim = palette::accentPale;
    } else if (state == State::Down) {
        ring = palette::accentDeep;
        rim = palette::accent;
    }
    QLinearGradient body(outer.topLeft(), outer.bottomLeft());
    body.setColorAt(0, ring.lighter(118));
    body.setColorAt(1, ring);
    p.setBrush(body);
    p.setPen(QPen(rim, 1.5));
    p.drawEllipse(outer.adjusted(0.5, 0.5, -0.5, -0.5));
    const QRectF inner(9, 9, 52, 52);
    p.setBrush(palette::paper);
    p.setPen(QPen(state == State::Down ? palette::white : palette::inkDeep, 1.5));
    p.drawEllipse(inner);
    return inner;
}
} // namespace

QImage viewRing(State state)
{
    if (state == State::Disabled)
        return greyedOut(viewRing(State::Normal));
    const QImage image = paintPicture(70, 70, [&](QPainter& p) {
        paintRing(p, state);
    });
    return image;
}

QImage contourToggle(const QColor& contourColor, const QString& letter, bool axes, State state)
{
    if (state == State::Disabled)
        return greyedOut(contourToggle(contourColor, letter, axes, State::Normal));
    const QImage image = paintPicture(70, 70, [&](QPainter& p) {
        paintRing(p, state);
        if (axes) {
            casedLine(p, QPointF(35, 17), QPointF(35, 53), contourColor, 2.4);
            casedLine(p, QPointF(17, 35), QPointF(53, 35), contourColor, 2.4);
            casedLine(p, QPointF(21, 45), QPointF(49, 45), contourColor, 1.6);
        } else {
            QTransform toBox;
            // The crown outline is fitted into a box 20 wide and 25 high, centred on x = 35 and
            // ending at y = 38, above the letter at 42. Mapping the path and not the painter keeps
            // the stroke at 2.6 pixels.
            toBox.translate(25, 13);
            toBox.scale(20, 25);
            casedStroke(p, toBox.map(crownOutline(Tooth{1, 1})), contourColor, 2.6);
            drawCenteredText(p, QRectF(22, 42, 26, 15), letter, artFont(12, true), palette::ink);
        }
    });
    return image;
}

QImage markerPoint()
{
    const QImage image = paintPicture(32, 41, [&](QPainter& p) {
        QPainterPath pin;
        // The outline starts and ends at the tip, in the middle of the lower edge.
        pin.moveTo(16, 40);
        pin.cubicTo(12, 30, 2, 22, 2, 14);
        // A negative sweep runs clockwise in Qt, so the arc goes from the left side over the top
        // to the right side.
        pin.arcTo(QRectF(2, 1, 28, 27), 180, -180);
        pin.cubicTo(30, 22, 20, 30, 16, 40);
        p.setPen(QPen(palette::white, 1.5));
        QLinearGradient body(0, 0, 0, 41);
        body.setColorAt(0, palette::danger.lighter(115));
        body.setColorAt(1, palette::danger.darker(115));
        p.setBrush(body);
        p.drawPath(pin);
        p.setPen(Qt::NoPen);
        p.setBrush(palette::white);
        p.drawEllipse(QPointF(16, 14.5), 6, 6);
    });
    return image;
}

QImage sliderTrack(bool thickness)
{
    const QImage image = paintPicture(132, 13, [&](QPainter& p) {
        if (thickness) {
            // A wedge: thin lines on the left, thick on the right.
            QPainterPath wedge;
            // The wedge grows from a point to 10 pixels, evenly about y = 6.5, the middle of the
            // track.
            wedge.moveTo(4, 6.5);
            wedge.lineTo(128, 1.5);
            wedge.lineTo(128, 11.5);
            wedge.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(palette::slate);
            p.drawPath(wedge);
        } else {
            // Transparency: from see-through (checkered) to solid.
            for (int x = 2; x < 130; x += 4)
                for (int y = 3; y < 10; y += 4)
                    p.fillRect(QRectF(x + ((y / 4) % 2) * 2, y, 2, 2), palette::mist);
            // Laid over the checks, this fades from clear to opaque, so the checks show at the
            // left end and vanish towards the right.
            QLinearGradient solid(2, 0, 130, 0);
            solid.setColorAt(0, QColor(palette::mist.red(), palette::mist.green(), palette::mist.blue(), 0));
            solid.setColorAt(1, palette::mist);
            p.setBrush(solid);
            p.setPen(QPen(palette::slate, 1.0));
            p.drawRoundedRect(QRectF(1.5, 2.5, 129, 8), 4, 4);
        }
    });
    return image;
}

QImage sliderKnob(bool thickness)
{
    const QImage image = paintPicture(13, 13, [&](QPainter& p) {
        p.setPen(QPen(palette::white, 1.5));
        p.setBrush(thickness ? palette::accent : palette::inkLight);
        // With half its outline added, the knob spans 0.25 to 12.75 and so fits the 13-pixel
        // picture, which is as high as the track.
        p.drawEllipse(QRectF(1, 1, 11, 11));
    });
    return image;
}

} // namespace artgen
