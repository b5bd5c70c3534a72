// Screen geometry: the worked values and the extended-precision truncation.
#include "skin/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvo {
namespace {

// The geometry lives in globals that SetupAreaBox() overwrites, so TearDown puts the starting
// values back; InitialValuesAreTheDesignScreen would otherwise see the screen an earlier test
// left.
class GeometryTest : public ::testing::Test {
protected:
    void TearDown() override { ResetAreaBox(); }
};

struct WorkedValue {
    int width, height;
    double scale;
    int scaledWidth, scaledHeight, marginX, marginY;
};

// In these rows the scale is the smaller of width / 1920 and height / 1080, and a margin is half
// the unused space, truncated: 1280 x 984 gives 0.6667, a height of 719 and (984 - 719) / 2 = 132.
TEST_F(GeometryTest, WorkedValues)
{
    const WorkedValue table[] = {
        {1920, 1080, 1.0, 1920, 1080, 0, 0},
        {1920, 1040, 0.962962962962963, 1848, 1039, 36, 0},
        {1366, 728, 0.674074074074074, 1294, 727, 36, 0},
        {1280, 984, 0.666666666666667, 1279, 719, 0, 132},
        {1440, 860, 0.75, 1440, 810, 0, 25},
        {1680, 1010, 0.875, 1680, 945, 0, 32},
    };
    for (const WorkedValue& row : table) {
        SCOPED_TRACE(testing::Message() << row.width << " x " << row.height);
        SetupAreaBox(WorkArea{0, 0, row.width, row.height});
        // The table gives the scale to 15 digits, hence the tolerance; the pixel values must match
        // exactly.
        EXPECT_NEAR(ScreenScale, row.scale, 5e-16);
        EXPECT_EQ(ScaledWidth, row.scaledWidth);
        EXPECT_EQ(ScaledHeight, row.scaledHeight);
        EXPECT_EQ(MarginX, row.marginX);
        EXPECT_EQ(MarginY, row.marginY);
    }
}

TEST_F(GeometryTest, ProductIsNotRoundedToDoubleFirst)
{
    SetupAreaBox(WorkArea{0, 0, 1920, 1040});
    // The case that tells the two apart: a double product rounds up to 1040.
    ASSERT_EQ(int(1080 * ScreenScale), 1040);
    EXPECT_EQ(ScaleValue(1080), 1039);
    // 1040 / 1080 as a double lies a little below 26/27, so the product is just under 26 and
    // truncates to 25.
    EXPECT_EQ(ScaleValue(27), 25);
    EXPECT_EQ(ScaleValue(777), 748);
    EXPECT_EQ(ScaleValue(0), 0);
    EXPECT_EQ(ScaleValue(-27), -25); // truncated toward zero
}

TEST_F(GeometryTest, WorkAreaPositionIsKept)
{
    SetupAreaBox(WorkArea{-1440, 40, 1440, 860});
    EXPECT_EQ(WorkAreaLeft, -1440);
    EXPECT_EQ(WorkAreaTop, 40);
    EXPECT_EQ(WorkAreaWidth, 1440);
    EXPECT_EQ(WorkAreaHeight, 860);
    EXPECT_EQ(ScaleValue(47), 35);
}

TEST_F(GeometryTest, InitialValuesAreTheDesignScreen)
{
    EXPECT_EQ(DesignWidth, 1920);
    EXPECT_EQ(DesignHeight, 1080);
    EXPECT_EQ(WorkAreaWidth, 1920);
    EXPECT_EQ(WorkAreaHeight, 1080);
    EXPECT_EQ(ScreenScale, 1.0);
    EXPECT_EQ(ScaleValue(777), 777);
}

TEST_F(GeometryTest, ScaleRectScalesEveryCoordinate)
{
    SetupAreaBox(WorkArea{0, 0, 1920, 1040});
    Rect scaled;
    // Each of the four numbers is truncated by itself: 38 becomes 36.6 and so 36, 137 becomes
    // 131.9 and so 131.
    ScaleRect(Rect{10, 38, 137, 157}, scaled);
    EXPECT_EQ(scaled, (Rect{9, 36, 131, 151}));
}

} // namespace
} // namespace orvo
