// The main window on a screen with a device pixel ratio of 2 (Qt's QT_SCALE_FACTOR=2 on a
// 3840 × 2160 screen: Qt works in 1920 × 1080 device-independent pixels, X in 3840 × 2160 native
// ones). What the program does must agree with what is on the screen: the capture shows what lies
// behind the window where it lies, a click beside a layer of the locked window lands in the
// window beneath, a dragged layer stays under the mouse.
#include "main_window_fixture.h"

#include "image/png_codec.h"
#include "platform/desktop/desktop_capture.h"
#include "platform/widgets/skin_button.h"
#include "skin/image_provider.h"
#include "toolbar/snapshot_compose.h"

#include <QGuiApplication>
#include <QResource>
#include <QScreen>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cmath>

namespace orvo::testing {
namespace {

double pixelRatio() { return QGuiApplication::primaryScreen()->devicePixelRatio(); }

// A device-independent global position in X's native pixels.
QPoint native(QPoint global)
{
    const double r = pixelRatio();
    return QPoint(int(std::lround(global.x() * r)), int(std::lround(global.y() * r)));
}

Display* xDisplay()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

void xMoveTo(QPoint global)
{
    const QPoint p = native(global);
    XTestFakeMotionEvent(xDisplay(), -1, p.x(), p.y(), CurrentTime);
    XSync(xDisplay(), False);
    settle(30);
}

void xButton(bool down)
{
    XTestFakeButtonEvent(xDisplay(), 1, down ? True : False, CurrentTime);
    XSync(xDisplay(), False);
    settle(60);
}

// The screen's colour at a device-independent global position, read in native pixels: the
// top-left one of the ratio × ratio native pixels there.
QColor nativeColorAt(QPoint global) { return colorAt(captureScreenNativePixels(QRect(global, QSize(1, 1))), {0, 0}); }

class MainWindowPixelRatio : public MainWindowTest {
protected:
    void SetUp() override
    {
        if (pixelRatio() != 2.0)
            GTEST_SKIP() << "needs a device pixel ratio of 2 (QT_SCALE_FACTOR=2)";
        ASSERT_NE(xDisplay(), nullptr);
        MainWindowTest::SetUp();
        beneath = std::make_unique<SolidWindow>(QRect(global({100, 100}), QSize(600, 400)), QColor(30, 60, 200));
        showAndWait(beneath.get());
        showMain();
        main->SetTransparentForm(true);
        settle();
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        beneath.reset();
    }

    std::unique_ptr<SolidWindow> beneath;
};

TEST_F(MainWindowPixelRatio, TheCaptureShowsWhatLiesBehindTheWindowWhereItLies)
{
    const Bitmap& capture = main->BackWindow();
    EXPECT_EQ(capture.width(), main->width());
    EXPECT_EQ(capture.height(), main->height());
    EXPECT_EQ(colorAt(capture, {150, 150}), QColor(30, 60, 200));
    EXPECT_EQ(colorAt(capture, {695, 495}), QColor(30, 60, 200)) << "the window's far corner";
    EXPECT_NE(colorAt(capture, {705, 505}), QColor(30, 60, 200)) << "beyond it";
    EXPECT_EQ(nativeColorAt(global({695, 495})), QColor(30, 60, 200)) << "and the capture is shown there";
    EXPECT_NE(nativeColorAt(global({705, 505})), QColor(30, 60, 200));
    EXPECT_EQ(screenColorAt(global({695, 495})), QColor(30, 60, 200)) << "a capture of one pixel agrees";
    const Bitmap physical = captureScreenNativePixels(main->geometry());
    EXPECT_EQ(physical.width(), 2 * main->width()) << "the physical screen's pixels";
    EXPECT_EQ(physical.height(), 2 * main->height());
}

TEST_F(MainWindowPixelRatio, AClickBesideALayerOfTheLockedWindowLandsInTheWindowBeneath)
{
    addSolidLayer(QColor(220, 40, 40), QRect(200, 200, 100, 100));
    main->SetTransparentWnd(true);
    settle(300);
    EXPECT_EQ(nativeColorAt(global({250, 250})), QColor(220, 40, 40)) << "the layer shows where it is";
    xMoveTo(global({150, 150}));
    xButton(true);
    xButton(false);
    ASSERT_EQ(beneath->presses.size(), 1u);
    EXPECT_EQ(beneath->presses.front(), global({150, 150}));
}

TEST_F(MainWindowPixelRatio, ADraggedLayerStaysUnderTheMouse)
{
    const int index = addSolidLayer(QColor(220, 40, 40), QRect(200, 200, 100, 100));
    main->SetLayerState(0); // dragging moves layers
    settle();
    xMoveTo(global({250, 250}));
    xButton(true);
    for (int step = 1; step <= 5; ++step)
        xMoveTo(global({250 + 30 * step, 250 + 16 * step}));
    xButton(false);
    settle(100);
    const SurfaceLayer& layer = main->workArea->layer(index);
    EXPECT_EQ(layer.PosX, 350);
    EXPECT_EQ(layer.PosY, 280);
    EXPECT_EQ(nativeColorAt(global({400, 330})), QColor(220, 40, 40)) << "under the mouse";
    EXPECT_EQ(nativeColorAt(global({355, 285})), QColor(220, 40, 40)) << "its top left, drawn where it is";
    EXPECT_NE(nativeColorAt(global({345, 275})), QColor(220, 40, 40));
}

// A snapshot has the physical screen's pixels, with the windows where they are on the screen.
TEST_F(MainWindowPixelRatio, ASnapshotIsTheSizeOfThePhysicalScreen)
{
    addSolidLayer(QColor(220, 40, 40), QRect(200, 200, 100, 100));
    settle();
    const Bitmap snapshot = ComposeSnapshot(main.get(), QImage(), nullptr);
    EXPECT_EQ(snapshot.width(), 2 * main->width());
    EXPECT_EQ(snapshot.height(), 2 * main->height());
    EXPECT_EQ(colorAt(snapshot, {401, 401}), QColor(220, 40, 40));
    EXPECT_EQ(colorAt(snapshot, {598, 598}), QColor(220, 40, 40));
    EXPECT_NE(colorAt(snapshot, {395, 395}), QColor(220, 40, 40));
    EXPECT_EQ(colorAt(snapshot, {301, 301}), QColor(30, 60, 200)) << "the captured window beneath";
}

// The skinned buttons are drawn with pictures of the device pixels: the help button's glyph on the
// screen is the double-size picture pixel for pixel, at the button's layout size.
TEST_F(MainWindowPixelRatio, ButtonsAreDrawnWithPicturesOfTheDevicePixels)
{
    main->SetTransparentForm(false);
    settle();
    EXPECT_EQ(main->btnHelp->sizeHint(), QSize(29, 29));
    EXPECT_EQ(main->btnHelp->picture(SkinButton::PicNormal).devicePixelRatio(), 2.0);
    const QResource twice(QStringLiteral(":/ZIP/imagini-2x"));
    const TOrvoImageProvider reader(twice.data(), std::size_t(twice.size()));
    const Bitmap sharp = decodePng(reader.OpenImageStream("help"));
    ASSERT_EQ(sharp.width(), 58);
    const QPoint at = main->btnHelp->mapToGlobal(QPoint(0, 0));
    const Bitmap shown = captureScreenNativePixels(QRect(at, QSize(29, 29)));
    ASSERT_EQ(shown.width(), 58);
    // The opaque middle of the button (its corners show the background through the picture's alpha).
    int differing = 0;
    for (int y = 14; y < 44; ++y)
        for (int x = 14; x < 44; ++x)
            differing += colorAt(shown, {x, y}) != colorAt(sharp, {x, y});
    EXPECT_EQ(differing, 0);
}

} // namespace
} // namespace orvo::testing
