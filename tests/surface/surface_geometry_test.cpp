/*
 * Checks the arithmetic that places layers on the widget: margins, displayed sizes, turning and
 * scaling, and how selections are kept inside a picture. Layers are built as plain values and
 * handed to free functions, so no window is needed. The last test compares the surface's outline
 * of a turned layer with the one the measure rules work out separately.
 */
#include "platform/surface/surface_geometry.h"

#include "model/tooth_measure.h"

#include <gtest/gtest.h>

namespace orvo {
namespace {

Layer layerAt(int x, int y, int w, int h, double rotate = 0)
{
    Layer l;
    l.bitmap = Bitmap(w, h);
    l.PosX = x;
    l.PosY = y;
    l.Rotate = rotate;
    return l;
}

TEST(SurfaceGeometry, MarginCentresSmallerPicturesOnly)
{
    struct Case {
        QSize widget, picture;
        QPoint margin;
    };
    const Case cases[] = {
        {{1920, 1080}, {1920, 1080}, {0, 0}},
        {{1920, 1040}, {1848, 1040}, {36, 0}}, // a 1920 x 1040 work area, ScreenScale 26/27
        {{1000, 700}, {801, 600}, {99, 50}},   // integer division truncates
        {{800, 600}, {1000, 900}, {0, 0}},     // larger than the widget: top-left, no scrolling
        {{800, 600}, {0, 0}, {0, 0}},          // no background picture yet
        {{801, 601}, {1, 1}, {400, 300}},      // the 1 x 1 picture of a fresh main window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widget.width());
        EXPECT_EQ(surfaceMargin(c.widget, c.picture), c.margin);
    }
}

TEST(SurfaceGeometry, DisplayedSizeFollowsResizedValuesButNotForTheBackground)
{
    Layer l = layerAt(0, 0, 40, 30);
    EXPECT_EQ(displayedSize(l, false), QSize(40, 30));
    // Only the width is set, so the height still comes from the bitmap.
    l.ResizedWidth = 80;
    EXPECT_EQ(displayedSize(l, false), QSize(80, 30));
    EXPECT_EQ(displayedSize(l, true), QSize(40, 30));
}

TEST(SurfaceGeometry, RotationTurnsCounterClockwiseAroundTheCentre)
{
    const Layer l = layerAt(100, 50, 40, 20, 90);
    // The centre is position plus half the size plus margin: 100 + 20 + 10 = 130 and 50 + 10 + 5 =
    // 65.
    const QTransform t = boxToWidget(l, {40, 20}, {10, 5});
    // The centre stays; the box's top-left corner turns to the bottom-left.
    EXPECT_EQ(t.map(QPointF(20, 10)), QPointF(130, 65));
    // Seen from the centre the corner lies at (-20, -10). The quarter turn takes it to (-10, 20),
    // which is (120, 85) on the widget.
    const QPointF tl = t.map(QPointF(0, 0));
    EXPECT_NEAR(tl.x(), 120, 1e-9);
    EXPECT_NEAR(tl.y(), 85, 1e-9);
    EXPECT_EQ(boxBounds(l, {40, 20}, {10, 5}), QRect(120, 45, 20, 40));
}

TEST(SurfaceGeometry, PictureToWidgetScalesToTheDisplayedSize)
{
    Layer l = layerAt(10, 20, 50, 40);
    l.ResizedWidth = 100;
    l.ResizedHeight = 20;
    // The picture's far corner scales to (100, 20), and the position (10, 20) is added.
    EXPECT_EQ(pictureToWidget(l, {100, 20}, {0, 0}).map(QPointF(50, 40)), QPointF(110, 40));
}

TEST(SurfaceGeometry, PositionKeepingPutsABoxPointOnAWidgetPoint)
{
    const Layer l = layerAt(0, 0, 40, 20, 30);
    const QPoint pos = positionKeeping(l, {40, 20}, {7, 3}, {40, 20}, {300, 200});
    Layer moved = l;
    moved.PosX = pos.x();
    moved.PosY = pos.y();
    const QPointF corner = boxToWidget(moved, {40, 20}, {7, 3}).map(QPointF(40, 20));
    // Positions are whole pixels, so the turned corner can miss the target by up to half a pixel.
    EXPECT_NEAR(corner.x(), 300, 0.5);
    EXPECT_NEAR(corner.y(), 200, 0.5);
}

TEST(SurfaceGeometry, ASelectionIsCutToThePictureWhenDrawnAndStopsAtItsEdgeWhenMoved)
{
    const QSize picture(200, 100);
    const struct {
        QRect rect, clipped, moved;
    } cases[] = {
        {{10, 20, 30, 40}, {10, 20, 30, 40}, {10, 20, 30, 40}},
        {{180, 20, 30, 40}, {180, 20, 20, 40}, {170, 20, 30, 40}},
        {{-5, -8, 30, 40}, {0, 0, 25, 32}, {0, 0, 30, 40}},
        {{-50, 90, 300, 40}, {0, 90, 200, 10}, {0, 60, 200, 40}},
        {{300, 300, 10, 10}, {}, {190, 90, 10, 10}},
    };
    // In the second case the rectangle ends at 210 in a picture 200 wide: cutting takes 10 off its
    // width, moving shifts it left to 170. In the fourth it is wider than the picture, so moving
    // also shrinks it to 200.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rect.x());
        EXPECT_EQ(clippedToPicture(c.rect, picture), c.clipped);
        EXPECT_EQ(movedInsidePicture(c.rect, picture), c.moved);
    }
}

} // namespace
} // namespace orvo

namespace orvo {

// The readout places its labels by the plain arithmetic of the measure rules; it must find a
// turned, resized layer where the surface draws it.
TEST(SurfaceGeometry, TheMeasureRulesFindATurnedLayerWhereTheSurfaceDrawsIt)
{
    for (const double angle : {0.0, 12.5, -37.0, 90.0, -90.0, 181.0}) {
        Layer l;
        l.bitmap = Bitmap(40, 50);
        l.ResizedWidth = 70;
        l.ResizedHeight = 45;
        l.PosX = 120;
        l.PosY = -30;
        // Off the middle on both axes, so ignoring these values on one side only would give
        // different bounds.
        l.RotateCenterX = 0.3;
        l.RotateCenterY = 0.8;
        l.setRotate(angle);
        // A margin of zero leaves the box in surface-picture pixels, the coordinates turnedBounds
        // answers in.
        const QRectF drawn = boxPolygon(l, displayedSize(l, false), QPoint(0, 0)).boundingRect();
        const measure::BoxF plain = measure::turnedBounds(l);
        EXPECT_NEAR(plain.left, drawn.left(), 1e-6) << angle;
        EXPECT_NEAR(plain.top, drawn.top(), 1e-6) << angle;
        EXPECT_NEAR(plain.right, drawn.right(), 1e-6) << angle;
        EXPECT_NEAR(plain.bottom, drawn.bottom(), 1e-6) << angle;
        EXPECT_EQ(measure::displayedSize(l), (measure::SizeF{70, 45})) << "the surface's displayed size";
    }
}

} // namespace orvo
