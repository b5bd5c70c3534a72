/*
 * Renders the surface with toBitmap() and checks the resulting pixels, either against a picture
 * drawn with QPainter or against colours that can be worked out by hand. Positions are given in
 * picture pixels and turned into widget pixels with widgetPos(), because some sizes leave a margin
 * around the picture. The tests cover blending and rotation, the frame, selection and grips drawn
 * over the layers, visibility, and when a layer's prepared copy has to be made again. Most use
 * pictures of a single colour, so one pixel is enough to tell what was drawn there.
 */
#include "surface_fixture.h"

#include "image/qt/qimage_convert.h"

#include <QPainter>

#include <cstdlib>

namespace orvo::test {
namespace {

class SurfacePaint : public SurfaceTest {
protected:
    static constexpr Rgba kPlain{200, 180, 160, 255};
    // A frameless 100 x 60 layer at (200, 100) of the background's own colour: only what the
    // surface draws over the layers shows.
    int plainLayerOnPlainBackground();
};

// The flag decides whether the bitmap is created with alpha; every pixel gets the given colour
// either way.
Bitmap filled(int w, int h, Rgba colour, bool alpha)
{
    Bitmap b(w, h, alpha);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, colour);
    return b;
}

// Returns the largest difference in any colour channel of any pixel. The loops follow the size of
// a and do not check the reference, so both must be equally large; the caller asserts the size
// first.
int maxDifference(const Bitmap& a, const QImage& reference)
{
    // Gives the reference the byte order red, green, blue, filler, so that both rows can be
    // compared byte by byte.
    const QImage ref = reference.convertToFormat(QImage::Format_RGBX8888);
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        const std::uint8_t* pa = a.constScanLine(y);
        const std::uint8_t* pr = ref.constScanLine(y);
        // Every fourth byte is filler or alpha, not colour, and is skipped.
        for (int x = 0; x < a.width() * 4; ++x)
            if (x % 4 != 3)
                worst = std::max(worst, std::abs(int(pa[x]) - int(pr[x])));
    }
    return worst;
}

int SurfacePaint::plainLayerOnPlainBackground()
{
    // The new picture has the size of the one it replaces, so the margin and all positions stay as
    // they were.
    surface->layer(0).bitmap = filled(GetParam().background.width(), GetParam().background.height(), kPlain, false);
    const int i = surface->addLayer();
    surface->layer(i).bitmap = filled(100, 60, kPlain, false);
    surface->layer(i).PosX = 200;
    surface->layer(i).PosY = 100;
    surface->layer(i).VisibleBox = false;
    return i;
}

TEST_P(SurfacePaint, RotatedSemiTransparentLayerMatchesAQPainterReference)
{
    const QColor background(240, 240, 240);
    surface->setBackgroundColor(background);
    surface->layer(0).bitmap = filled(GetParam().background.width(), GetParam().background.height(), {0, 0, 255, 255}, false);
    // A picture with alpha: opaque red with a transparent left half.
    Bitmap tooth = filled(80, 40, {255, 0, 0, 255}, true);
    // Columns 0 to 19 get green with alpha zero. Green occurs nowhere in the expected result, so
    // hidden colour leaking in while scaling or turning would show as a difference.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 20; ++x)
            tooth.setPixel(x, y, {0, 255, 0, 0});
    const int i = surface->addLayer();
    SurfaceLayer& l = surface->layer(i);
    l.bitmap = tooth;
    l.PosX = 300;
    l.PosY = 200;
    l.ResizedWidth = 160; // shown at twice its size
    l.ResizedHeight = 80;
    l.Rotate = 30;
    l.Transparency = 128;
    l.VisibleBox = false;

    const Bitmap painted = surface->toBitmap();
    ASSERT_EQ(QSize(painted.width(), painted.height()), surface->size());

    QImage reference(surface->size(), QImage::Format_RGB32);
    reference.fill(background);
    {
        QPainter p(&reference);
        const QPoint m = surface->margin();
        p.drawImage(m, toQImage(surface->layer(0).bitmap));
        // QPainter turns around its origin, so the origin goes to the middle of the 160 x 80 box,
        // at picture position (380, 240), and back by half the box after turning.
        p.translate(m.x() + 300 + 80, m.y() + 200 + 40);
        // QPainter counts positive angles clockwise, while the layer's Rotate counts
        // counter-clockwise.
        p.rotate(-30);
        p.translate(-80, -40);
        // Transparency works as an opacity out of 255: a higher value covers more.
        p.setOpacity(128 / 255.0);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The surface draws a layer from a copy scaled once to its displayed size.
        const QImage shown = toQImage(tooth).scaled(160, 80, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        p.drawImage(QPointF(0, 0), shown.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    EXPECT_LE(maxDifference(painted, reference), 2);

    // And the values that follow from the arithmetic alone.
    const QPoint centre = widgetPos({380, 240});
    // At the centre the picture is opaque red over blue, so red is 255 * 128 / 255 = 128 and blue
    // is the remaining 127.
    const Rgba mixed = painted.pixel(centre.x(), centre.y());
    EXPECT_NEAR(mixed.r, 128, 2);
    EXPECT_NEAR(mixed.b, 127, 2);
    // It lies 78 left of and 38 above the centre. Measured along the turned box's own axes that is
    // about 72 above the centre, and the box reaches only 40.
    const QPoint unturnedCorner = widgetPos({302, 202}); // inside the box before turning, outside after
    EXPECT_EQ(painted.pixel(unturnedCorner.x(), unturnedCorner.y()), (Rgba{0, 0, 255, 255}));
    // Some sizes have no margin, and then there is no such pixel to look at.
    if (surface->margin() != QPoint(0, 0)) {
        EXPECT_EQ(painted.pixel(2, 2), (Rgba{240, 240, 240, 255})) << "the margin shows the background colour";
    }
}

TEST_P(SurfacePaint, LayerBoxIsDottedMaskPenNotAndGripsAreCreamBoxes)
{
    surface->setBackgroundColor(QColor(240, 240, 240));
    surface->layer(0).bitmap = filled(GetParam().background.width(), GetParam().background.height(), {200, 180, 160, 255}, false);
    const int i = surface->addLayer();
    surface->layer(i).bitmap = filled(100, 60, {200, 180, 160, 255}, false);
    surface->layer(i).PosX = 200;
    surface->layer(i).PosY = 100;
    surface->setMouseInteraction(MouseInteraction::MoveResizeLayers);

    const Bitmap painted = surface->toBitmap();
    // Each pixel is masked, untouched or something else. Requiring zero of the last kind rules out
    // smoothed or blended edges.
    int masked = 0, other = 0;
    const QPoint left = widgetPos({208, 100}); // between the corner grip and the middle grip
    // Walks the top edge from x 208 to 243, clear of the grips centred at 200 and 250.
    for (int x = left.x(); x < left.x() + 36; ++x) {
        const Rgba p = painted.pixel(x, left.y());
        if (p == Rgba{200, 0, 160, 255})
            ++masked; // dest AND NOT lime: the green is masked out
        else if (!(p == Rgba{200, 180, 160, 255}))
            ++other;
    }
    EXPECT_GE(masked, 10);
    EXPECT_GE(36 - masked, 10) << "the line is dotted";
    EXPECT_EQ(other, 0);

    const QPoint grip = widgetPos({300, 160}); // bottom-right corner
    // The grip is centred on the corner: 2 pixels out is still its fill, and 5 pixels out is its
    // dark blue border.
    EXPECT_EQ(painted.pixel(grip.x() + 2, grip.y() + 2), (Rgba{255, 251, 240, 255}));
    EXPECT_EQ(painted.pixel(grip.x() + 5, grip.y() + 2), (Rgba{0, 0, 128, 255}));
}

TEST_P(SurfacePaint, SelectionIsDrawnWithCreamGripsAndFollowsAMove)
{
    const Rgba back = kPlain;
    plainLayerOnPlainBackground();
    surface->setMouseInteraction(MouseInteraction::Select);
    // The layer starts at (200, 100), so the selection's corner appears at (210, 110) and the
    // middle of its top edge at 210 + 40 / 2 = 230.
    surface->setSelection(QRect(10, 10, 40, 20)); // in the layer's picture

    for (const QPoint shift : {QPoint(0, 0), QPoint(20, 10)}) {
        SCOPED_TRACE(shift.x());
        // The first round checks the selection where it was set, the second after moving it by
        // (20, 10).
        if (!shift.isNull())
            surface->moveSelection(shift.x(), shift.y());
        const Bitmap painted = surface->toBitmap();
        const QPoint corner = widgetPos(QPoint(210, 110) + shift);
        const QPoint middle = widgetPos(QPoint(230, 110) + shift); // the grip in the middle of the top edge
        for (const QPoint grip : {corner, middle}) {
            EXPECT_EQ(painted.pixel(grip.x() + 2, grip.y() + 2), (Rgba{255, 251, 240, 255}));
            EXPECT_EQ(painted.pixel(grip.x() + 5, grip.y() + 2), (Rgba{0, 0, 128, 255}));
        }
        const QPoint onLine = widgetPos(QPoint(220, 110) + shift); // between the two grips
        // Only a difference from the plain colour is required; the outline's own colour is left
        // open.
        EXPECT_NE(painted.pixel(onLine.x(), onLine.y()), back) << "the selection's outline";
        const QPoint inside = widgetPos(QPoint(225, 120) + shift);
        EXPECT_EQ(painted.pixel(inside.x(), inside.y()), back);
    }
    const Bitmap moved = surface->toBitmap();
    const QPoint oldCorner = widgetPos({210, 110});
    // The selection now starts at (230, 120), so its grips no longer reach the old corner.
    EXPECT_EQ(moved.pixel(oldCorner.x() + 2, oldCorner.y() + 2), back) << "nothing is left where it was";
}

TEST_P(SurfacePaint, RotationGripsAreCirclesAtTheCornersOnly)
{
    const Rgba back = kPlain;
    surface->setCurrentLayer(plainLayerOnPlainBackground());
    surface->setMouseInteraction(MouseInteraction::MoveRotateLayers);

    const Bitmap painted = surface->toBitmap();
    const QPoint corner = widgetPos({300, 160});
    EXPECT_EQ(painted.pixel(corner.x(), corner.y()), (Rgba{255, 251, 240, 255}));
    EXPECT_EQ(painted.pixel(corner.x() + 5, corner.y()), (Rgba{0, 0, 128, 255}));
    // The point (4, 4) is about 5.7 pixels from the centre: outside a circle whose border is at 5,
    // but inside a square grip of the same reach.
    EXPECT_EQ(painted.pixel(corner.x() + 4, corner.y() + 4), back) << "round, not a box";
    // The middle of the right edge, which has a grip when resizing.
    const QPoint edgeMiddle = widgetPos({300, 130});
    EXPECT_EQ(painted.pixel(edgeMiddle.x(), edgeMiddle.y()), back) << "no grip in the middle of an edge";
}

TEST_P(SurfacePaint, HiddenLayersAreNotPainted)
{
    surface->layer(0).bitmap = filled(GetParam().background.width(), GetParam().background.height(), {0, 0, 255, 255}, false);
    const int i = surface->addLayer();
    surface->layer(i).bitmap = filled(50, 50, {255, 0, 0, 255}, false);
    surface->layer(i).Visible = false;
    // Lies inside the 50 x 50 layer, so the same pixel shows either the layer or the background.
    const QPoint at = widgetPos({25, 25});
    EXPECT_EQ(surface->toBitmap().pixel(at.x(), at.y()), (Rgba{0, 0, 255, 255}));
    surface->layer(i).Visible = true;
    EXPECT_EQ(surface->toBitmap().pixel(at.x(), at.y()), (Rgba{255, 0, 0, 255}));
}

TEST_P(SurfacePaint, APictureWrittenInPlaceIsPreparedAgain)
{
    const int i = surface->addLayer();
    surface->layer(i).bitmap = filled(50, 50, {255, 0, 0, 255}, false);
    const QPoint at = widgetPos({25, 25});
    // This first rendering makes the surface prepare the picture. The pixels below are then
    // written straight into the same bitmap, with no call that tells the surface, and it still has
    // to notice.
    EXPECT_EQ(surface->toBitmap().pixel(at.x(), at.y()), (Rgba{255, 0, 0, 255}));
    for (int y = 0; y < 50; ++y)
        for (int x = 20; x < 30; ++x)
            surface->layer(i).bitmap.setPixel(x, y, {0, 255, 0, 255});
    EXPECT_EQ(surface->toBitmap().pixel(at.x(), at.y()), (Rgba{0, 255, 0, 255}));
    // Twice the width moves the green columns 20 to 29 to 40 to 59. Pixel 25 + 25 = 50 is
    // therefore green, while 25 + 5 = 30 shows column 15, which is red.
    surface->layer(i).ResizedWidth = 100;
    EXPECT_EQ(surface->toBitmap().pixel(at.x() + 25, at.y()), (Rgba{0, 255, 0, 255})) << "shown at the new size";
    EXPECT_EQ(surface->toBitmap().pixel(at.x() + 5, at.y()), (Rgba{255, 0, 0, 255}));
}

// A layer record from a damaged project file may claim any displayed size. The surface must not
// try to keep a copy of the picture scaled to it (here that would be 160 GB).
TEST_P(SurfacePaint, AHugeDisplayedSizeIsDrawnWithoutAHugeCopy)
{
    const int i = surface->addLayer();
    SurfaceLayer& l = surface->layer(i);
    l.bitmap = filled(10, 10, {255, 0, 0, 255}, false);
    l.PosX = 100;
    l.PosY = 100;
    // At four bytes a pixel, 200,000 x 200,000 would need 160,000,000,000 bytes.
    l.ResizedWidth = 200'000;
    l.ResizedHeight = 200'000;
    l.VisibleBox = false;
    const Bitmap painted = surface->toBitmap();
    // One picture pixel is now 20,000 pixels wide, so this point, 50 pixels into the layer, shows
    // the first one.
    const QPoint inside = widgetPos({150, 150});
    EXPECT_EQ(painted.pixel(inside.x(), inside.y()), (Rgba{255, 0, 0, 255}));
    // Above and to the left of the layer's position, so the enlargement has to grow from (100,
    // 100) and not spill back.
    const QPoint before = widgetPos({90, 90});
    EXPECT_NE(painted.pixel(before.x(), before.y()), (Rgba{255, 0, 0, 255}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, SurfacePaint, ::testing::ValuesIn(kSurfaceSizes), surfaceSizeName);

} // namespace
} // namespace orvo::test
