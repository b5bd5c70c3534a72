// The set-up screen's edge extension: every pixel around the picture takes the colour of the
// picture's nearest edge pixel, and the picture's own pixels are left alone.
#include "app/setup_backdrop.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>

namespace orvo {
namespace {

// A picture whose every pixel has a colour of its own.
QImage distinctPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    // 17 shares no factor with 240, nor 29 with 230, so red differs for every column below 240 and
    // green for every row below 230. A pixel copied from the wrong place then shows as a wrong
    // colour.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(10 + 17 * x % 240, 20 + 29 * y % 230, (x * 7 + y * 13) % 256));
    return picture;
}

TEST(SetUpBackdrop, EveryPixelAroundThePictureTakesItsNearestEdgePixel)
{
    // No picture below contains this grey: red 240 would need 17 * x % 240 to be 230, which no x
    // from 0 to 19 gives. A border pixel left unpainted therefore cannot pass as a copied one.
    const QRgb untouched = qRgb(240, 240, 240);
    const struct {
        const char* what;
        QSize picture;
        QPoint at;
        QSize area;
    } cases[] = {
        {"bands above and below (1920 x 1080 screen)", {12, 6}, {0, 2}, {12, 10}},
        {"bands left and right (1920 x 1040 screen)", {9, 7}, {3, 0}, {15, 8}},
        {"bands all round", {7, 5}, {3, 2}, {13, 9}},
        {"the picture wider than the area", {20, 4}, {0, 3}, {16, 11}},
        {"an uneven band", {5, 5}, {1, 4}, {8, 10}},
        {"the picture filling the area", {6, 6}, {0, 0}, {6, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage picture = distinctPicture(c.picture.width(), c.picture.height());
        QImage area(c.area, QImage::Format_RGB32);
        area.fill(untouched);
        {
            // The block ends the painter before the pixels are read.
            QPainter painter(&area);
            PaintEdgeExtension(painter, picture, c.at, c.area);
        }
        const QRect inside(c.at, c.picture);
        for (int y = 0; y < c.area.height(); ++y)
            for (int x = 0; x < c.area.width(); ++x) {
                SCOPED_TRACE(testing::Message() << "at " << x << ", " << y);
                if (inside.contains(x, y)) {
                    ASSERT_EQ(area.pixel(x, y), untouched) << "the picture's own place is not painted";
                    continue;
                }
                // With the 7 x 5 picture at (3, 2), area pixel (12, 0) gives x 9 clamped to 6 and
                // y -2 clamped to 0: the picture's top right corner. Corner areas thus take one
                // single colour.
                const int px = std::clamp(x - c.at.x(), 0, c.picture.width() - 1);
                const int py = std::clamp(y - c.at.y(), 0, c.picture.height() - 1);
                ASSERT_EQ(area.pixel(x, y), picture.pixel(px, py));
            }
    }
}

TEST(SetUpBackdrop, NoPictureNoPaint)
{
    QImage area(4, 4, QImage::Format_RGB32);
    area.fill(Qt::white);
    {
        QPainter painter(&area);
        // A default QImage is null and has no edge pixel to extend, so the white must stay. The
        // pixel checked, (0, 0), lies outside the given position (1, 1), where a border would be
        // painted.
        PaintEdgeExtension(painter, QImage(), QPoint(1, 1), QSize(4, 4));
    }
    EXPECT_EQ(area.pixel(0, 0), qRgb(255, 255, 255));
}

} // namespace
} // namespace orvo
