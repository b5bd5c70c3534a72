/*
 * Paints the large artwork as code: gradients, cards, text and the logo ball are laid down at
 * fixed design-pixel positions and come back as a QImage. Most pictures are painted in a single
 * paintPicture call, from the ground up, so later steps cover earlier ones. The splash and
 * information pictures instead take a finished card from darkCard and open a second painter on it.
 * The functions keep no state between them; what they share is the small helpers at the top, the
 * palette and the drawing scale in force when a picture is created.
 */
#include "backgrounds.h"

#include "palette.h"
#include "scenes.h"
#include "teeth.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <cmath>

namespace artgen {
namespace {

// These strings are mostly drawn from a fixed point with no wrapping, so a longer text runs on to
// the right over whatever is there. kProduct and kMaker are also joined into the link captions of
// informationPicture, where they have to fit pills of fixed width.
const QString kProduct = QStringLiteral("Orvo Divuvev");
const QString kMaker = QStringLiteral("Brell Dentistry");
const QString kTagline = QStringLiteral("Smile design on dental photographs");

// The gradient runs from corner to corner of the given area, so a narrow band and a full window
// both show the whole range from inkDeep to ink.
void paintDeepGround(QPainter& p, const QRectF& area)
{
    QLinearGradient ground(area.topLeft(), area.bottomRight());
    ground.setColorAt(0, palette::inkDeep);
    ground.setColorAt(1, palette::ink);
    p.fillRect(area, ground);
}

// The point is the left end of the text's baseline, not its top corner, and the size is in pixels.
// Font and pen are restored afterwards, so a title can go between other drawing steps without
// changing them.
void paintTitle(QPainter& p, const QPointF& at, int size, const QColor& color, const QString& text, bool bold = true)
{
    p.save();
    p.setFont(artFont(size, bold));
    p.setPen(color);
    p.drawText(at, text);
    p.restore();
}

// A light plate on the tool bar panel that holds one group of buttons.
void plate(QPainter& p, const QRectF& r)
{
    // Pen and brush stay changed after the call, so whatever is drawn next has to set its own.
    p.setPen(QPen(palette::inkDeep, 1.0));
    p.setBrush(palette::paper);
    p.drawRoundedRect(r, 12, 12);
}

// A rounded card with the program's dark ground: the splash and information pictures.
QImage darkCard(int width, int height)
{
    const QImage image = paintPicture(width, height, [&](QPainter& p) {
        // The clip keeps the ground and the shine inside the rounded corners; outside them the
        // picture stays transparent.
        QPainterPath card;
        card.addRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), 28, 28);
        p.setClipPath(card);
        paintDeepGround(p, QRectF(0, 0, width, height));
        QRadialGradient shine(width * 0.25, height * 0.3, width * 0.6);
        shine.setColorAt(0, QColor(255, 255, 255, 28));
        shine.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(QRectF(0, 0, width, height), shine);
        // The rim is centred on the card's edge, so half of its width lies outside the path. With
        // the clip still on, that outer half would be cut away.
        p.setClipping(false);
        p.setPen(QPen(palette::accent, 2.0));
        p.setBrush(Qt::NoBrush);
        p.drawPath(card);
    });
    return image;
}

} // namespace

// Measures follow from the radius, so the ball keeps its proportions at any size; the line widths
// also have a lower limit to stay visible on small balls. The outer rim, for example, is 120 / 22
// = 5.5 pixels wide at radius 120, but 1.5 at any radius below 33.
void paintLogoBall(QPainter& p, const QPointF& centre, double radius)
{
    p.save();
    // The light sits up and to the left of the middle. The far edge of the ball is about 1.53
    // radii from that point, beyond the gradient's 1.4, so the lower right ends in plain inkDeep.
    QRadialGradient body(centre - QPointF(radius * 0.35, radius * 0.4), radius * 1.4);
    body.setColorAt(0, palette::accent.lighter(125));
    body.setColorAt(0.55, palette::accentDeep);
    body.setColorAt(1, palette::inkDeep);
    p.setBrush(body);
    p.setPen(QPen(palette::white, std::max(1.5, radius / 22.0)));
    p.drawEllipse(centre, radius, radius);
    const double w = radius * 0.9;
    const double h = radius * 0.95;
    const QRectF box(centre.x() - w / 2, centre.y() - h / 2, w, h);
    paintCrown(p, toothIcon(), box, palette::white, palette::white, std::max(1.0, radius / 30.0));
    // A contour line around the tooth: what the program draws.
    QTransform t;
    // The outline is enlarged 1.28 times about the ball's centre, 0.64 being half of that. The
    // path is mapped instead of scaling the painter, because a scaled painter would also stretch
    // the pen and its dashes.
    t.translate(centre.x() - w * 0.64, centre.y() - h * 0.64);
    t.scale(w * 1.28, h * 1.28);
    QPen contour(palette::accentPale, std::max(1.0, radius / 20.0), Qt::DashLine, Qt::RoundCap);
    p.setPen(contour);
    p.setBrush(Qt::NoBrush);
    p.drawPath(t.map(toothIcon()));
    p.restore();
}

QImage mainBackground()
{
    const QRectF area(0, 0, 1920, 1040);
    const QImage image = paintPicture(1920, 1040, palette::inkDeep, [&](QPainter& p) {
        paintDeepGround(p, area);
        // Three halos step down to the right while they shrink: centres (1250, 300), (1510, 520)
        // and (1770, 740) with radii 520, 410 and 300. Beyond its radius a halo has alpha 0, so
        // filling the whole area leaves the rest of the ground unchanged.
        for (int i = 0; i < 3; ++i) {
            QRadialGradient halo(QPointF(1250 + 260 * i, 300 + 220 * i), 520 - 110 * i);
            halo.setColorAt(0, QColor(palette::accent.red(), palette::accent.green(), palette::accent.blue(), 34));
            halo.setColorAt(1, QColor(0, 0, 0, 0));
            p.fillRect(area, halo);
        }
        // An alpha of 46 out of 255 leaves the drawing at about 18 % strength, a faint pattern in
        // the ground.
        paintView(p, View::Frontal, QRectF(820, 560, 760, 380), Ink{false, QColor(255, 255, 255, 46)});
        paintLogoBall(p, QPointF(900, 330), 120);
        paintTitle(p, QPointF(1060, 330), 96, palette::white, kProduct);
        paintTitle(p, QPointF(1066, 392), 34, palette::accentPale, kTagline, false);
        paintTitle(p, QPointF(1066, 460), 22, palette::mist, QStringLiteral("Start a new project or open one with the tool bar on the left."),
                   false);
        paintTitle(p, QPointF(1680, 1005), 20, palette::slate.lighter(150), kMaker, false);
    });
    return image;
}

QImage workForm()
{
    const QImage image = paintPicture(1920, 1040, palette::paper, [&](QPainter& p) {
        QLinearGradient ground(0, 0, 1920, 1040);
        ground.setColorAt(0, palette::paper);
        ground.setColorAt(1, palette::mist);
        p.fillRect(QRectF(0, 0, 1920, 1040), ground);
        p.setPen(QPen(QColor(palette::slate.red(), palette::slate.green(), palette::slate.blue(), 22), 1.0));
        // The half pixel puts a line of width 1 on the middle of a pixel column; on a whole number
        // antialiasing would smear it over two columns. The grid starts right of the 320-pixel
        // band.
        for (int x = 340; x < 1920; x += 40)
            p.drawLine(QPointF(x + 0.5, 0), QPointF(x + 0.5, 1040));
        for (int y = 0; y < 1040; y += 40)
            p.drawLine(QPointF(320, y + 0.5), QPointF(1920, y + 0.5));
        // The band behind the docked tool bar.
        paintDeepGround(p, QRectF(0, 0, 320, 1040));
        // Drawn after the grid and the band, this line covers x from 318.5 to 321.5 and so hides
        // the seam where the two meet.
        p.setPen(QPen(palette::accent, 3.0));
        p.drawLine(QPointF(320, 0), QPointF(320, 1040));
        paintView(p, View::Frontal, QRectF(1420, 780, 420, 210), Ink{false, QColor(0x1c, 0x34, 0x55, 40)});
        paintTitle(p, QPointF(1600, 1010), 20, palette::slate, kProduct, false);
    });
    return image;
}

QImage toolBarPanel()
{
    const QImage image = paintPicture(178, 975, [&](QPainter& p) {
        QPainterPath panel;
        // The panel ends at x = 151 and its rim at 152, which leaves the right 26 pixels of the
        // picture transparent.
        panel.addRoundedRect(QRectF(1, 1, 150, 972), 24, 24);
        QLinearGradient body(0, 0, 150, 0);
        body.setColorAt(0, palette::ink);
        body.setColorAt(1, palette::inkDeep);
        p.setPen(QPen(palette::accent, 2.0));
        p.setBrush(body);
        p.drawPath(panel);
        // The plates hold the groups: project, snapshots, views and wizard, sliders, calibration, lock.
        plate(p, QRectF(10, 164, 130, 88));
        plate(p, QRectF(10, 270, 130, 58));
        plate(p, QRectF(4, 338, 142, 272));
        plate(p, QRectF(4, 615, 142, 82));
        plate(p, QRectF(10, 702, 130, 176));
        plate(p, QRectF(10, 900, 130, 60));
        paintLogoBall(p, QPointF(73.5, 97.5), 58);
    });
    return image;
}

QImage toolBarBall()
{
    const QImage image = paintPicture(110, 110, [&](QPainter& p) {
        // Half the rim lies outside the radius: 53 + 53 / 44 is about 54.2, which still fits the
        // 55 pixels from the centre to the picture's edge.
        paintLogoBall(p, QPointF(55, 55), 53);
    });
    return image;
}

QImage uploadBackground()
{
    const QImage image = paintPicture(1141, 679, palette::paper, [&](QPainter& p) {
        struct Section {
            QString title;
            View view;
            QPointF tile; // the photo tile's top left
            // Left edge of the first of the four small slots; the others are found by adding the
            // steps below.
            double smallLeft;
        };
        const Section sections[] = {
            {QStringLiteral("Vestibular"), View::Frontal, {173, 23}, 48},
            {QStringLiteral("Occlusal"), View::Occlusal, {736, 23}, 606},
            {QStringLiteral("Profile"), View::Profile, {173, 365}, 48},
            {QStringLiteral("12 o'clock"), View::TwelveHour, {736, 365}, 606},
        };
        const QString contours[] = {QStringLiteral("Initial"), QStringLiteral("Orthodontic"), QStringLiteral("Final"),
                                    QStringLiteral("Lines")};
        // Offsets of the small slots from smallLeft, one table for each column because the right
        // cards are wider. The left slots land at 48, 173, 298 and 424, the right ones at 606,
        // 736, 866 and 996.
        const double smallStep[] = {0, 125, 250, 376};
        const double smallStepRight[] = {0, 130, 260, 390};
        for (const Section& s : sections) {
            // Tiles start at x = 173 or 736, so any limit between the two tells the columns apart.
            const bool right = s.tile.x() > 500;
            // The card is placed from the tile: for tile y 23 it spans 10 to 294, for 365 it spans
            // 352 to 636, which leaves room for the hint line at 650.
            const QRectF card(right ? 592 : 30, s.tile.y() - 13, right ? 531 : 522, 284);
            p.setPen(QPen(palette::mist, 1.5));
            p.setBrush(palette::white);
            p.drawRoundedRect(card, 14, 14);
            // Title with a small picture of the view, left of the photo tile.
            const QRectF icon(card.left() + 14, s.tile.y() + 6, 56, 42);
            paintView(p, s.view, icon, Ink{});
            p.setFont(artFont(15, true));
            p.setPen(palette::ink);
            // The text width below is what remains up to 8 pixels before the tile: 173 - 40 - 8 =
            // 125 on the left, 736 - 600 - 8 = 128 on the right.
            const double titleLeft = right ? 600 : card.left() + 10;
            p.drawText(QRectF(titleLeft, s.tile.y() + 56, s.tile.x() - titleLeft - 8, 22), Qt::AlignLeft | Qt::AlignVCenter,
                       s.title);
            p.setFont(artFont(11));
            p.setPen(palette::slate);
            p.drawText(QRectF(titleLeft, s.tile.y() + 78, s.tile.x() - titleLeft - 8, 18), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("Photograph"));
            // Slots under the tiles, with captions below the small ones.
            p.setPen(QPen(palette::mist, 1.5, Qt::DashLine));
            p.setBrush(palette::paper);
            p.drawRoundedRect(QRectF(s.tile.x() - 4, s.tile.y() - 4, 241, 121), 8, 8);
            for (int i = 0; i < 4; ++i) {
                const double x = s.smallLeft + (right ? smallStepRight[i] : smallStep[i]);
                const double y = s.tile.y() + 144;
                p.setPen(QPen(palette::mist, 1.5, Qt::DashLine));
                p.setBrush(palette::paper);
                p.drawRoundedRect(QRectF(x - 3, y - 3, 111, 79), 6, 6);
                drawCenteredText(p, QRectF(x, y + 76, 105, 18), contours[i], artFont(11, true), palette::slate);
            }
        }
        drawCenteredText(p, QRectF(0, 650, 1141, 22), QStringLiteral("Click a tile to load the photograph or a contour drawing of that view."),
                         artFont(12), palette::slate);
    });
    // The picture starts on an opaque fill, so dropping the alpha channel loses nothing.
    return image.convertToFormat(QImage::Format_RGB888);
}

QImage logoIntro()
{
    const QImage image = paintPicture(480, 270, palette::inkDeep, [&](QPainter& p) {
        paintDeepGround(p, QRectF(0, 0, 480, 270));
        paintLogoBall(p, QPointF(110, 135), 70);
        paintTitle(p, QPointF(198, 140), 34, palette::white, kProduct);
        paintTitle(p, QPointF(200, 170), 13, palette::accentPale, kTagline, false);
    });
    return image.convertToFormat(QImage::Format_RGB888);
}

QImage splashPicture()
{
    // The painter inside darkCard has already ended, so a new one may open on the picture. It
    // starts with default render hints, hence the call to prepare.
    QImage image = darkCard(600, 384);
    QPainter p(&image);
    prepare(p);
    // The animation runs at (515, 0)-(587, 72) around the "Loading" label: a dark disc for both.
    p.setPen(QPen(palette::accent, 1.5));
    // The disc shares its centre with the 72-pixel animation frame, 515 + 36 = 551 across and 36
    // down. The dots of loadingFrame circle at radius 30, so their centres fall inside this radius
    // of 33.
    p.setBrush(QColor(0x06, 0x0d, 0x18));
    p.drawEllipse(QPointF(551, 36), 33, 33);
    paintLogoBall(p, QPointF(130, 180), 88);
    paintTitle(p, QPointF(240, 180), 40, palette::white, kProduct);
    paintTitle(p, QPointF(243, 212), 16, palette::accentPale, kTagline, false);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1.0));
    p.drawLine(QPointF(40, 318), QPointF(560, 318));
    paintTitle(p, QPointF(40, 350), 15, palette::mist, kMaker, false);
    p.setFont(artFont(15));
    p.setPen(palette::mist);
    // Right-aligned in a box that ends at 560, the same x at which the dividing line ends.
    p.drawText(QRectF(300, 332, 260, 24), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("ver 1.0b"));
    p.end();
    return image;
}

QImage informationPicture()
{
    QImage image = darkCard(600, 409);
    QPainter p(&image);
    prepare(p);
    // The product area (0, 52)-(369, 193) opens the product's web site.
    paintLogoBall(p, QPointF(92, 122), 58);
    paintTitle(p, QPointF(170, 118), 34, palette::white, kProduct);
    paintTitle(p, QPointF(172, 146), 14, palette::accentPale, QStringLiteral("Official web site"), false);
    p.setFont(artFont(14));
    p.setPen(palette::mist);
    // The text wraps within 520 pixels, and its box ends at 206 + 80 = 286, above the pills at
    // 310.
    p.drawText(QRectF(46, 206, 520, 80), Qt::AlignLeft | Qt::TextWordWrap,
               kProduct + QStringLiteral(" plans the look of the front teeth on dental photographs: mark each tooth, "
                                         "move, resize and turn it over the patient's photograph, and compare contours."));
    // The three link areas, each a pill with its text.
    struct Link {
        QRectF area;
        QString text;
    };
    const Link links[] = {{{46, 310, 182, 19}, kMaker + QStringLiteral(" web site")},
                          {{269, 310, 113, 19}, QStringLiteral("Contact")},
                          {{424, 310, 145, 19}, kProduct + QStringLiteral(" online")}};
    for (const Link& link : links) {
        p.setPen(QPen(palette::accent, 1.2));
        p.setBrush(QColor(255, 255, 255, 18));
        // The half-pixel inset makes the pill 18 high, so a corner radius of 9 gives full
        // half-circle ends.
        p.drawRoundedRect(link.area.adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
        drawCenteredText(p, link.area, link.text, artFont(11, true), palette::accentPale);
    }
    drawCenteredText(p, QRectF(0, 360, 600, 20), QStringLiteral("Click anywhere else to close"), artFont(12),
                     palette::slate.lighter(150));
    p.end();
    return image;
}

QImage loadingFrame(int index)
{
    const QImage image = paintPicture(72, 72, [&](QPainter& p) {
        constexpr int kDots = 9;
        for (int i = 0; i < kDots; ++i) {
            // The bright dot walks clockwise; the three before it fade out behind it.
            const int age = (index - i + kDots) % kDots;
            // The quarter turn back puts dot 0 at the top. Since y grows downwards, a growing
            // angle moves clockwise.
            const double angle = -M_PI / 2 + 2 * M_PI * i / kDots;
            const QPointF at(36 + 30 * std::cos(angle), 36 + 30 * std::sin(angle));
            QColor c = age == 0 ? palette::accent.lighter(130) : palette::white;
            c.setAlpha(age == 0 ? 255 : age < 4 ? 200 - age * 40 : 50);
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            // The large dot reaches 30 + 4.6 = 34.6 pixels from the centre, within the 36 that the
            // frame allows.
            p.drawEllipse(at, age == 0 ? 4.6 : 3.8, age == 0 ? 4.6 : 3.8);
        }
    });
    return image;
}

} // namespace artgen
