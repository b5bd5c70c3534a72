// Dragging a frameless window: from the points the window allows, never from the others.
#include "desktop/gui_fixtures.h"
#include "platform/desktop/testing/x11_session.h"
#include "platform/desktop/window_drag.h"

#include <gtest/gtest.h>

namespace orvo {
namespace {

// Moved by `by`, or trailing it by at most the first of dragBy's four steps: a window manager is
// handed the move only once the mouse has gone the drag distance.
bool movedBy(const QWidget& window, QPoint start, QPoint by)
{
    return ((window.pos() - start) - by).manhattanLength() <= (by / 4).manhattanLength();
}

void dragBy(QPoint from, QPoint by)
{
    testing::pressMouseAt(from);
    for (int step = 1; step <= 4; ++step)
        testing::moveMouseTo(from + by * step / 4);
    testing::releaseMouseAt(from + by);
}

TEST(WindowDragger, MovesFromAllowedPointsOnlyAndLeavesTheOthersToTheControls)
{
    test::ClickRecorder window(Qt::gray);
    window.setGeometry(300, 300, 200, 200);
    auto* control = new test::ClickRecorder(Qt::red, &window, Qt::Widget);
    control->setGeometry(0, 0, 50, 50);
    // As the tool bar does: free spots drag, controls do not.
    new WindowDragger(&window, [&](const QPoint& at) { return !control->geometry().contains(at); });
    ASSERT_TRUE(testing::showAndWait(&window));

    dragBy(QPoint(325, 325), QPoint(60, 20));
    EXPECT_EQ(window.pos(), QPoint(300, 300)) << "a press on a control does not drag";
    EXPECT_EQ(control->presses, 1) << "the control got its press";

    dragBy(QPoint(400, 400), QPoint(60, 20));
    EXPECT_TRUE(testing::waitUntil([&] { return movedBy(window, QPoint(300, 300), QPoint(60, 20)); }))
        << window.pos().x() << "," << window.pos().y();
    const QPoint dragged = window.pos();
    EXPECT_EQ(window.presses, 0) << "a drag is not a click on the window";

    testing::clickAt(QPoint(420, 420), 3);
    EXPECT_EQ(window.presses, 1) << "other buttons are not drags";
    EXPECT_EQ(window.pos(), dragged);
}

// A double-click on a free spot is the window's, with or without a window manager: the manager
// is handed the move only once the mouse moves, never at the press.
TEST(WindowDragger, ADoubleClickOnAFreeSpotReachesTheWindowAndMovesNothing)
{
    struct DoubleClicks : test::ClickRecorder {
        int doubleClicks = 0;
        void mouseDoubleClickEvent(QMouseEvent*) override { ++doubleClicks; }
    } window;
    window.setGeometry(300, 300, 200, 200);
    new WindowDragger(&window);
    ASSERT_TRUE(testing::showAndWait(&window));
    const QPoint start = window.pos();

    testing::doubleClickAt(QPoint(400, 400));
    EXPECT_TRUE(testing::waitUntil([&] { return window.doubleClicks == 1; })) << window.doubleClicks;
    EXPECT_EQ(window.pos(), start);

    dragBy(QPoint(400, 400), QPoint(80, 60));
    EXPECT_TRUE(testing::waitUntil([&] { return movedBy(window, start, QPoint(80, 60)); }))
        << "a drag still moves it: " << window.pos().x() << "," << window.pos().y();
}

} // namespace
} // namespace orvo
