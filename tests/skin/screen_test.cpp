// The geometry comes from the first screen's work area.
#include "skin/geometry.h"
#include "skin/image_provider.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace orvo {
namespace {

TEST(ScreenGeometryTest, SetupAreaBoxReadsTheFirstScreensWorkArea)
{
    int argc = 1;
    // QGuiApplication keeps references to argc and argv, so these locals are declared before it
    // and outlive it.
    char name[] = "skin_screen_test";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    ASSERT_FALSE(QGuiApplication::screens().isEmpty()) << "needs an X server (run through ./test.sh)";
    const QRect area = QGuiApplication::screens().first()->availableGeometry();
    TOrvoImageProvider::SetupAreaBox();
    EXPECT_EQ(WorkAreaLeft, area.left());
    EXPECT_EQ(WorkAreaTop, area.top());
    EXPECT_EQ(WorkAreaWidth, area.width());
    EXPECT_EQ(WorkAreaHeight, area.height());
    // Holds for whatever screen the test runs on, since no fixed size is assumed.
    EXPECT_EQ(ScaledWidth, ScaleValue(DesignWidth));
    ResetAreaBox();
}

// The application of the test above was local to it and is gone by now. 1440 differs from the
// initial 1920, so a fall back to the starting values would be noticed.
TEST(ScreenGeometryTest, WithoutAGuiApplicationTheGeometryStays)
{
    SetupAreaBox(WorkArea{0, 0, 1440, 860});
    TOrvoImageProvider::SetupAreaBox();
    EXPECT_EQ(WorkAreaWidth, 1440);
    ResetAreaBox();
}

} // namespace
} // namespace orvo
