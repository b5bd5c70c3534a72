// The waits: wrap-safe, events keep flowing, a request to quit ends them early.
#include "platform/desktop/clock.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace orvo {
namespace {

// A clock the test drives: every reading advances it by `step`.
struct SteppingClock {
    TickCount now;
    TickCount step;
    // Advances before returning, so the first reading is already one step past the initial value.
    TickCount operator()() { return now += step; }
};

TEST(Clock, TicksBetweenSurvivesTheWrapOfTheCounter)
{
    // Unsigned subtraction stays right across the wrap: 0x388 - 0xFFFFF000 is 0x1388 modulo 2^32,
    // the same 5000 ticks as in the first case.
    const struct {
        TickCount since, now, elapsed;
    } cases[] = {{0, 5000, 5000}, {0xFFFFF000u, 0x00000388u, 0x1388}, {0xFFFFFFFFu, 0, 1}, {7, 7, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.since);
        EXPECT_EQ(ticksBetween(c.since, c.now), c.elapsed);
    }
}

TEST(Clock, WaitEndsAfterItsDurationAcrossAWrap)
{
    // The counter starts 256 ticks before the wrap, so at 10 a reading it passes zero on the 26th.
    SteppingClock clock{0xFFFFFF00u, 10};
    int readings = 0;
    const bool whole = waitProcessingEvents(Milliseconds(5000), [&] {
        ++readings;
        return clock();
    });
    EXPECT_TRUE(whole);
    // 5000 ms at 10 ms a reading: about 500 readings, not 2^32 / 10 (a stalled wait)
    EXPECT_GE(readings, 500);
    // The few readings above 500 leave room for the one that marks the start and for those around
    // the end.
    EXPECT_LE(readings, 503);
}

TEST(Clock, TimersRunDuringTheWait)
{
    int fired = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++fired; });
    timer.start();
    EXPECT_TRUE(waitProcessingEvents(Milliseconds(150)));
    // Up to 15 ticks fit into 150 ms; asking for five tolerates a loaded machine.
    EXPECT_GE(fired, 5);
}

TEST(Clock, AQuitRequestEndsTheWaitAtOnce)
{
    QTimer::singleShot(20, [] { QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit)); });
    const TickCount start = systemTickCount();
    EXPECT_FALSE(waitProcessingEvents(Milliseconds(5000)));
    // The limit is generous against the 20 ms timer, yet far enough below 5000 to show that the
    // wait was cut short.
    EXPECT_LT(ticksBetween(start, systemTickCount()), 2000u);
}

TEST(Clock, AStopConditionEndsTheWait)
{
    int polls = 0;
    // The third poll returns true and must be the last one.
    EXPECT_FALSE(waitProcessingEvents(Milliseconds(5000), systemTickCount, [&] { return ++polls == 3; }));
    EXPECT_EQ(polls, 3);
}

TEST(Clock, TheProgramsOwnWaits)
{
    EXPECT_EQ(kSplashWait, Milliseconds(5000));
    EXPECT_EQ(kCaptureWait, Milliseconds(400));
    EXPECT_EQ(kStartTimerDelay, Milliseconds(50));
}

} // namespace
} // namespace orvo
