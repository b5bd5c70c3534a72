// The splash on a real X server: its size, its place, its shape, its frames, dragging it.
#include "app/splash_window.h"
#include "desktop/gui_fixtures.h"
#include "platform/desktop/desktop_capture.h"
#include "platform/desktop/testing/x11_session.h"
#include "platform/desktop/window_effects.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

using orvo::test::ClickRecorder;
namespace xt = orvo::testing;

constexpr QSize kSplashSize(600, 384);
constexpr int kCorner = 24;

// A splash picture with transparent corners and frames of one colour each, so that every
// frame can be told apart on screen.
SplashPictures testPictures()
{
    SplashPictures pictures;
    pictures.background = orvo::test::cornerCutPicture(kSplashSize, kCorner, QColor(30, 60, 90));
    for (int i = 0; i < kSplashFrameCount; ++i) {
        QImage frame(72, 72, QImage::Format_ARGB32);
        frame.fill(Qt::transparent);
        QPainter(&frame).fillRect(10, 10, 52, 52, QColor(20 * i + 40, 255 - 20 * i, 7 * i));
        pictures.frames[std::size_t(i)] = frame;
    }
    return pictures;
}

QColor shownAt(const QWidget& window, QPoint at) { return orvo::layeredBitmapOf(&window).pixelColor(at); }

TEST(Splash, IsExactly600By384CentredOnTheScreenWithTheLoadingLabel)
{
    TfmSplah splash(testPictures());
    ASSERT_TRUE(xt::showAndWait(&splash));
    EXPECT_EQ(splash.size(), kSplashSize);
    EXPECT_EQ(splash.windowTitle(), QStringLiteral("fmSplah"));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(splash.geometry().center(), screen.center());
    EXPECT_TRUE(orvo::isTopmost(&splash));

    auto* label = splash.findChild<QLabel*>(QStringLiteral("lbLoading"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Loading"));
    EXPECT_EQ(label->geometry(), QRect(534, 27, 37, 13));
    // The label is painted into the picture: its black box shows where the picture is plain.
    EXPECT_EQ(splash.preparedBitmap().pixelColor(534, 27), QColor(Qt::black));
    EXPECT_EQ(splash.preparedBitmap().pixelColor(300, 100), QColor(30, 60, 90));
}

TEST(Splash, TransparentCornersLetClicksThroughToTheWindowBeneath)
{
    ClickRecorder beneath(Qt::darkGreen);
    beneath.setGeometry(QGuiApplication::primaryScreen()->geometry());
    ASSERT_TRUE(xt::showAndWait(&beneath));
    TfmSplah splash(testPictures());
    ASSERT_TRUE(xt::showAndWait(&splash));

    const QRect g = splash.geometry();
    for (const QPoint& corner : {g.topLeft() + QPoint(2, 2), g.bottomRight() - QPoint(2, 2)}) {
        const int before = beneath.presses;
        xt::clickAt(corner);
        EXPECT_EQ(beneath.presses, before + 1);
    }
    const orvo::Rgba seen = orvo::captureScreenRect(QRect(g.topLeft(), QSize(4, 4))).pixel(1, 1);
    EXPECT_EQ(seen.g, QColor(Qt::darkGreen).green()) << "the corner shows the window beneath";
}

TEST(Splash, NineFramesLoopOverThePictureAt515)
{
    const SplashPictures pictures = testPictures();
    TfmSplah splash(pictures);
    ASSERT_TRUE(xt::showAndWait(&splash));
    const QPoint inFrame = TfmSplah::kFramePosition + QPoint(36, 56); // below the label

    for (int tick = 0; tick < 2 * kSplashFrameCount; ++tick) {
        SCOPED_TRACE(tick);
        const int frame = tick % kSplashFrameCount;
        EXPECT_EQ(splash.animeIndex(), frame);
        splash.AnimeTimerTimer();
        EXPECT_EQ(shownAt(splash, inFrame), pictures.frames[std::size_t(frame)].pixelColor(36, 56));
        EXPECT_EQ(shownAt(splash, TfmSplah::kFramePosition + QPoint(2, 2)), QColor(30, 60, 90))
            << "the frame's own transparency lets the picture show";
        EXPECT_EQ(shownAt(splash, QPoint(300, 200)), QColor(30, 60, 90)) << "the rest stays as prepared";
    }
    EXPECT_EQ(splash.preparedBitmap().pixelColor(inFrame), QColor(30, 60, 90)) << "frames never touch the prepared picture";
}

TEST(Splash, AnimatesOnItsOwnTenTimesASecond)
{
    TfmSplah splash(testPictures());
    ASSERT_TRUE(xt::showAndWait(&splash));
    QElapsedTimer clock;
    clock.start();
    const int start = splash.animeIndex();
    const auto advanced = [&] { return (splash.animeIndex() - start + kSplashFrameCount) % kSplashFrameCount; };
    // It goes on by itself. A loaded machine may delay a tick, never bring one early: four frames
    // on take at least three whole tenths of a second (the first may come at once).
    ASSERT_TRUE(xt::waitUntil([&] { return advanced() >= 4; })) << "the frames do not go on";
    EXPECT_GE(clock.elapsed(), 300) << "ten frames a second, not more";
}

void expectDragMoves(TfmSplah& splash)
{
    const QPoint before = splash.frameGeometry().topLeft();
    const QPoint grab = before + QPoint(200, 150);
    xt::pressMouseAt(grab);
    for (int step = 1; step <= 6; ++step)
        xt::moveMouseTo(grab + QPoint(15 * step, 5 * step));
    xt::releaseMouseAt(grab + QPoint(90, 30));
    // Without a window manager it keeps the grab point exactly. A window manager is handed the
    // move once the mouse has gone the drag distance (so that a double-click stays the window's),
    // and the window trails by up to that first step.
    EXPECT_TRUE(xt::waitUntil([&] {
        return ((splash.frameGeometry().topLeft() - before) - QPoint(90, 30)).manhattanLength() <= QPoint(15, 5).manhattanLength();
    })) << "at " << splash.frameGeometry().x() << "," << splash.frameGeometry().y();
}

TEST(Splash, DraggingAnOpaquePointMovesIt)
{
    TfmSplah splash(testPictures());
    ASSERT_TRUE(xt::showAndWait(&splash));
    expectDragMoves(splash);
}

TEST(Splash, UnderAWindowManagerTheDragIsTheManagers)
{
    // Starts openbox for this test: with a manager the move goes through _NET_WM_MOVERESIZE.
    auto windowManager = xt::startWindowManager();
    ASSERT_TRUE(windowManager->running()) << "openbox did not start";
    TfmSplah splash(testPictures());
    ASSERT_TRUE(xt::showAndWait(&splash));
    expectDragMoves(splash);
}

TEST(Splash, TheBuiltInPicturesHaveTheirSizes)
{
    const SplashPictures pictures = loadSplashPictures();
    EXPECT_EQ(pictures.background.size(), kSplashSize);
    EXPECT_TRUE(pictures.background.hasAlphaChannel());
    for (const QImage& frame : pictures.frames) {
        EXPECT_EQ(frame.size(), QSize(72, 72));
        EXPECT_TRUE(frame.hasAlphaChannel());
    }
}

} // namespace
