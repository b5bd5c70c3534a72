// The preview's arithmetic: fitting, zooming around a point, moving, and the edges it keeps.
#include "dialogs/image_library_zoom.h"

#include <gtest/gtest.h>

namespace orvo {
namespace {

const QSize kView(950, 499);
const QSize kShot(1920, 1080);

TEST(ImageLibraryZoom, FitShowsTheWholePictureCentred)
{
    struct Case {
        QSize picture;
        double zoom;
        QPointF offset;
    } cases[] = {
        {kShot, 499.0 / 1080, {(950 - 1920 * 499.0 / 1080) / 2, 0}},
        {{1900, 499}, 0.5, {0, (499 - 499 * 0.5) / 2}},
        {{95, 49}, 10, {0, (499 - 490) / 2.0}}, // small pictures are enlarged to fit too
    };
    for (const Case& c : cases) {
        const Placement p = FitPlacement(kView, c.picture);
        EXPECT_DOUBLE_EQ(p.zoom, c.zoom) << c.picture.width();
        EXPECT_NEAR(p.offset.x(), c.offset.x(), 1e-9);
        EXPECT_NEAR(p.offset.y(), c.offset.y(), 1e-9);
    }
}

TEST(ImageLibraryZoom, ZoomKeepsThePointUnderTheMouse)
{
    const Placement fit = FitPlacement(kView, kShot);
    for (QPointF mouse : {QPointF(475, 250), QPointF(300, 200), QPointF(600, 320)}) {
        for (double factor : {1.25, 1.25 * 1.25, 4.0}) {
            const Placement zoomed = ZoomAround(fit, mouse, factor, kView, kShot);
            EXPECT_DOUBLE_EQ(zoomed.zoom, fit.zoom * factor);
            const QPointF before = PicturePoint(fit, mouse), after = PicturePoint(zoomed, mouse);
            EXPECT_NEAR(after.x(), before.x(), 1e-6) << mouse.x() << " x" << factor;
            EXPECT_NEAR(after.y(), before.y(), 1e-6) << mouse.y() << " x" << factor;
        }
    }
    // Zooming back out returns to the fit.
    const QPointF mouse(400, 260);
    const Placement back = ZoomAround(ZoomAround(fit, mouse, 1.25, kView, kShot), mouse, 1 / 1.25, kView, kShot);
    EXPECT_NEAR(back.zoom, fit.zoom, 1e-12);
    EXPECT_NEAR(back.offset.x(), fit.offset.x(), 1e-6);
}

TEST(ImageLibraryZoom, LimitsAndEdges)
{
    const Placement fit = FitPlacement(kView, kShot);
    EXPECT_DOUBLE_EQ(ZoomAround(fit, {0, 0}, 1e6, kView, kShot).zoom, kMaxZoom);
    EXPECT_DOUBLE_EQ(ZoomAround(fit, {0, 0}, 1e-6, kView, kShot).zoom, kMinZoom);
    const Placement one{1.0, {}};
    // A picture larger than the view moves only until its edge meets the view's.
    EXPECT_EQ(MoveBy(one, {-100, -50}, kView, kShot).offset, QPointF(-100, -50));
    EXPECT_EQ(MoveBy(one, {100, 50}, kView, kShot).offset, QPointF(0, 0));
    EXPECT_EQ(MoveBy(one, {-5000, -5000}, kView, kShot).offset, QPointF(950 - 1920, 499 - 1080));
    // A picture smaller than the view stays centred whatever the drag.
    const Placement small{0.1, {}};
    EXPECT_EQ(MoveBy(small, {300, 300}, kView, kShot).offset, QPointF((950 - 192) / 2.0, (499 - 108) / 2.0));
}

} // namespace
} // namespace orvo
