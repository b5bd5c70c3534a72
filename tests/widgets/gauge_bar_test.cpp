// The gauge bar: the position stays in its range, and every real change is reported once,
// whoever made it.
#include "platform/widgets/gauge_bar.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace orvo {
namespace {

// A bar at its maximum, 132 pixels wide. The pixel and event counts in the tests below are worked
// out from this size and starting position.
struct Gauge {
    Gauge()
    {
        // The range comes first because a position is clamped to the range in force when it is
        // set.
        bar.setRange(0, 255);
        bar.setPosition(255);
        bar.resize(132, 13);
    }
    GaugeBar bar;
};

TEST(GaugeBar, CodeSetsAreClampedAndReportedOnlyWhenTheValueChanges)
{
    const struct {
        const char* name;
        int set;
        int expected;
        int events;
    } cases[] = {
        {"same value", 255, 255, 0},
        {"above the range", 400, 255, 0},
        {"inside", 100, 100, 1},
        {"below the range", -5, 0, 1},
        {"down to the minimum", 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Gauge g;
        // The bar starts at 255, so this row first moves to 10. That happens before the spy is
        // attached and is not counted, leaving the step from 10 to 0 as the one event.
        if (c.set == 0)
            g.bar.setPosition(10);
        QSignalSpy spy(&g.bar, &GaugeBar::changed);
        g.bar.setPosition(c.set);
        EXPECT_EQ(g.bar.position(), c.expected);
        // An ASSERT, because the next check takes the first recorded signal and there must be one.
        ASSERT_EQ(spy.size(), c.events);
        if (c.events) {
            EXPECT_EQ(spy.front().front().toInt(), c.expected);
        }
    }
}

TEST(GaugeBar, ARangeThatExcludesThePositionMovesItAndSaysSo)
{
    Gauge g;
    QSignalSpy spy(&g.bar, &GaugeBar::changed);
    // The position 255 no longer fits, so it is pulled to the new maximum of 40 and reported like
    // any other change.
    g.bar.setRange(0, 40);
    EXPECT_EQ(g.bar.position(), 40);
    EXPECT_EQ(spy.size(), 1);
    g.bar.setRange(0, 100);
    EXPECT_EQ(spy.size(), 1) << "40 is still inside";
}

TEST(GaugeBar, UserMovesReportOnceEach)
{
    Gauge g;
    g.bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g.bar, 15000));
    QSignalSpy spy(&g.bar, &GaugeBar::changed);

    // A click beside the handle takes it there: the middle of the track is the middle of the range.
    QTest::mouseClick(&g.bar, Qt::LeftButton, {}, QPoint(66, 6));
    // The handle is 10 wide and is centred on the pointer, so its left edge goes to 61 of the 122
    // pixels it can travel: half of 255, about 128.
    EXPECT_EQ(spy.size(), 1);
    EXPECT_NEAR(g.bar.position(), 128, 2);

    // A click on the handle where it already is moves nothing.
    QTest::mouseClick(&g.bar, Qt::LeftButton, {}, g.bar.handleRect().center());
    EXPECT_EQ(spy.size(), 1);

    // Keys and the wheel step by one.
    const int before = g.bar.position();
    g.bar.setFocus();
    QTest::keyClick(&g.bar, Qt::Key_Right);
    EXPECT_EQ(g.bar.position(), before + 1);
    QTest::keyClick(&g.bar, Qt::Key_Home);
    EXPECT_EQ(g.bar.position(), 0);
    QTest::keyClick(&g.bar, Qt::Key_Left);
    EXPECT_EQ(g.bar.position(), 0) << "already at the minimum: no event";
    // An angle delta of 120 is one notch of a common mouse wheel, expected to move the bar from 0
    // to 1.
    QWheelEvent up(QPointF(60, 6), g.bar.mapToGlobal(QPointF(60, 6)), QPoint(), QPoint(0, 120), Qt::NoButton, {},
                   Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&g.bar, &up);
    EXPECT_EQ(g.bar.position(), 1);
    EXPECT_EQ(spy.size(), 4) << "click, right, home, wheel";
}

TEST(GaugeBar, ReleasesOfItsOwnKeysStayWithIt)
{
    QWidget parent;
    auto* bar = new GaugeBar(&parent);
    for (const auto& [key, own] : {std::pair{Qt::Key_Right, true}, {Qt::Key_Home, true}, {Qt::Key_A, false}}) {
        SCOPED_TRACE(key);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        // A new key event starts out accepted. Clearing that first means an accepted event
        // afterwards was accepted by the bar itself.
        release.ignore();
        QCoreApplication::sendEvent(bar, &release);
        EXPECT_EQ(release.isAccepted(), own) << "others go on to the form";
    }
}

TEST(GaugeBar, TheHandleSpansItsLengthAndTravelsTheWholeTrack)
{
    Gauge g;
    // The left edge travels 132 - 10 = 122 pixels, so the maximum puts it at 122.
    EXPECT_EQ(g.bar.handleRect(), QRect(122, 0, 10, 13)) << "at the maximum, at the right end";
    g.bar.setPosition(0);
    EXPECT_EQ(g.bar.handleRect(), QRect(0, 0, 10, 13));
    // Pointer positions refer to the handle's centre, so the ends of the range lie half a handle
    // in from the edges, at 5 and 127. Anything further out is clamped.
    EXPECT_EQ(g.bar.positionAt(5), 0);
    EXPECT_EQ(g.bar.positionAt(127), 255);
    EXPECT_EQ(g.bar.positionAt(-50), 0);
    EXPECT_EQ(g.bar.positionAt(500), 255);
}

} // namespace
} // namespace orvo
