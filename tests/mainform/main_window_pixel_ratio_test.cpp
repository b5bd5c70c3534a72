// The main window on a screen with a device pixel ratio of 2 (Qt's QT_SCALE_FACTOR=2, or the
// desktop's Xft.dpi of 192, on a 3840 × 2160 screen: Qt works in 1920 × 1080 device-independent
// pixels, X in 3840 × 2160 native ones). What the program does must agree with what is on the screen: the capture shows what lies
// behind the window where it lies, a click beside a layer of the locked window lands in the
// window beneath, a dragged layer stays under the mouse.
#include "main_window_fixture.h"

#include "app/information_window.h"
#include "app/splash_window.h"
#include "platform/desktop/window_effects.h"
#include "image/crop.h"
#include "image/png_codec.h"
#include "image/qt/qimage_convert.h"
#include "image/stretch.h"
#include "platform/desktop/desktop_capture.h"
#include "platform/widgets/skin_button.h"
#include "skin/edge_sharpness.h"
#include "skin/image_provider.h"
#include "toolbar/snapshot_compose.h"
#include "toolbar/tool_bar.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QResource>
#include <QScreen>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cmath>

namespace orvo::testing {
namespace {

double pixelRatio() { return QGuiApplication::primaryScreen()->devicePixelRatio(); }

// Whether the screen has the device pixel ratio of 2 these tests are for. Where the test is run
// to prove that a setting gives that ratio (ORVO_PIXEL_RATIO_REQUIRED=2), another ratio fails it.
bool atPixelRatioTwo()
{
    if (qEnvironmentVariable("ORVO_PIXEL_RATIO_REQUIRED") == QLatin1String("2")) {
        EXPECT_EQ(pixelRatio(), 2.0) << "the screen's device pixel ratio";
    }
    return pixelRatio() == 2.0;
}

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
    settle();
}

void xButton(bool down)
{
    XTestFakeButtonEvent(xDisplay(), 1, down ? True : False, CurrentTime);
    XSync(xDisplay(), False);
    settle();
}

// The screen's colour at a device-independent global position, read in native pixels: the
// top-left one of the ratio × ratio native pixels there.
QColor nativeColorAt(QPoint global) { return colorAt(captureScreenNativePixels(QRect(global, QSize(1, 1))), {0, 0}); }

// How sharp a window is on the screen, by the edge measure of the set-up screen's test: `shown`
// (native pixels) against the design-size picture `design`, region for region twice as large. It
// must be as sharp as the design picture at its own size (within 10 %), and sharper than the
// design picture enlarged twice, which is what the screen showed before.
void expectAsSharpAsTheDesign(const Bitmap& shown, const Bitmap& design, const Region& region, const char* what)
{
    SCOPED_TRACE(what);
    constexpr double kThreshold = 8.0;
    const EdgeMeasure reference = measureEdges(design, region, kThreshold);
    const EdgeMeasure now = measureEdges(shown, region.scaled(2), kThreshold);
    const Rect room = Rect::fromSize(region.left - 4, region.top - 4, region.width + 8, region.height + 8);
    const Bitmap part = cropped(design, room);
    const EdgeMeasure before = measureEdges(stretchedBicubic(part, 2 * part.width(), 2 * part.height()),
                                            Region{8, 8, 2 * region.width, 2 * region.height}, kThreshold);
    std::printf("%s: mean edge gradient of the design picture %.1f, on the screen at ratio 2 %.1f (enlarged: %.1f)\n",
                what, reference.mean(), now.mean(), before.mean());
    ASSERT_GT(reference.count, 50);
    EXPECT_NEAR(now.mean(), reference.mean(), 0.10 * reference.mean());
    EXPECT_LT(before.mean(), 0.80 * reference.mean());
}

Bitmap resourcePicture(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = file.readAll();
    return decodePng(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
}

// Native pixels of `shown` that differ from `picture` where the picture is opaque.
int opaqueDifferences(const Bitmap& shown, const Bitmap& picture)
{
    int differing = 0;
    for (int y = 0; y < std::min(shown.height(), picture.height()); ++y)
        for (int x = 0; x < std::min(shown.width(), picture.width()); ++x)
            if (picture.pixel(x, y).a == 255)
                differing += colorAt(shown, {x, y}) != colorAt(picture, {x, y});
    return differing;
}

class MainWindowPixelRatio : public MainWindowTest {
protected:
    void SetUp() override
    {
        if (!atPixelRatioTwo())
            GTEST_SKIP() << "needs a device pixel ratio of 2 (QT_SCALE_FACTOR=2 or Xft.dpi 192)";
        ASSERT_NE(xDisplay(), nullptr);
        MainWindowTest::SetUp();
        beneath = std::make_unique<SolidWindow>(QRect(global({100, 100}), QSize(600, 400)), QColor(30, 60, 200));
        ASSERT_TRUE(showAndWait(beneath.get()));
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
    EXPECT_TRUE(waitUntil([&] { return nativeColorAt(global({250, 250})) == QColor(220, 40, 40); }))
        << "the layer shows where it is";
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
    settle();
    const SurfaceLayer& layer = main->workArea->layer(index);
    EXPECT_EQ(layer.PosX, 350);
    EXPECT_EQ(layer.PosY, 280);
    EXPECT_TRUE(waitUntil([&] { return nativeColorAt(global({400, 330})) == QColor(220, 40, 40); })) << "under the mouse";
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

// A photograph with more pixels than it is shown with is drawn from its own pixels: each device
// pixel of the screen shows one of the picture's, where it was enlarged from a copy of its
// displayed size before.
TEST_F(MainWindowPixelRatio, ALargePhotographIsDrawnWithTheDevicePixelsItHas)
{
    main->SetTransparentForm(false);
    main->SetTransparentWnd(false);
    // Fine detail: antialiased rings and spokes, 400 × 400 pixels shown at 200 × 200.
    QImage detail(400, 400, QImage::Format_RGB32);
    detail.fill(QColor(235, 225, 210));
    {
        QPainter p(&detail);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(40, 30, 30), 1.5));
        for (int r = 12; r < 200; r += 9)
            p.drawEllipse(QPointF(200, 200), r, r);
        for (int a = 0; a < 360; a += 15)
            p.drawLine(QLineF::fromPolar(190, a).translated(200, 200));
    }
    const int index = main->workArea->addLayer();
    SurfaceLayer& layer = main->workArea->layer(index);
    layer.bitmap = fromQImage(detail);
    layer.PosX = 300;
    layer.PosY = 200;
    layer.ResizedWidth = 200;
    layer.ResizedHeight = 200;
    layer.VisibleBox = false;
    main->workArea->updateSurface();

    const QPoint at = main->workArea->mapToGlobal(main->workArea->margin() + QPoint(300, 200));
    Bitmap shown;
    EXPECT_TRUE(waitUntil([&] {
        shown = captureScreenNativePixels(QRect(at, QSize(200, 200)));
        return opaqueDifferences(shown, layer.bitmap) == 0;
    })) << "the photograph's own pixels";
    ASSERT_EQ(shown.width(), 400);
    // As the surface shows it at a ratio of 1: made smaller to its displayed size.
    const Bitmap designSize = fromQImage(detail.scaled(200, 200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    const EdgeMeasure displayed = measureEdges(designSize, Region{20, 20, 160, 160}, 8.0);
    const EdgeMeasure enlarged =
        measureEdges(stretchedBicubic(designSize, 400, 400), Region{40, 40, 320, 320}, 8.0);
    const EdgeMeasure own = measureEdges(layer.bitmap, Region{40, 40, 320, 320}, 8.0);
    const EdgeMeasure now = measureEdges(shown, Region{40, 40, 320, 320}, 8.0);
    std::printf("the photograph at its displayed size %.1f, that enlarged by 2 %.1f, its own pixels %.1f, on the "
                "screen %.1f\n",
                displayed.mean(), enlarged.mean(), own.mean(), now.mean());
    EXPECT_NEAR(now.mean(), own.mean(), 0.10 * own.mean());
    EXPECT_GT(now.mean(), 1.25 * enlarged.mean()) << "sharper than the displayed-size copy enlarged";
}

// The set-up background is drawn from the double-size artwork: its logo is as sharp on the screen
// as in the design picture, where it was the design-size picture enlarged before.
TEST_F(MainWindowPixelRatio, TheSetUpBackgroundIsDrawnWithPicturesOfTheDevicePixels)
{
    main->SetTransparentForm(false);
    settle();
    const QRect work = main->workArea->geometry();
    const Bitmap shown = captureScreenNativePixels(QRect(main->workArea->mapToGlobal(QPoint(0, 0)), work.size()));
    const QResource designArchive(QStringLiteral(":/ZIP/imagini"));
    const TOrvoImageProvider design(designArchive.data(), std::size_t(designArchive.size()));
    const Bitmap background = decodePng(design.OpenImageStream("main-background"));
    const QPoint margin = main->workArea->margin();
    // The shown picture from the background's top left on, so that its regions are the design's twice.
    const Bitmap fromBackground = cropped(shown, Rect::fromSize(2 * margin.x(), 2 * margin.y(), 2 * background.width(),
                                                                2 * background.height()));
    expectAsSharpAsTheDesign(fromBackground, background, Region{770, 200, 900, 280}, "the set-up background's logo");
}

// In the overlay the capture of what lies beneath is shown with the physical screen's pixels:
// fine detail of the window beneath looks the same through the main window as without it.
TEST_F(MainWindowPixelRatio, TheCaptureIsShownWithThePhysicalScreensPixels)
{
    QImage stripes(400, 400, QImage::Format_RGB32); // 200 × 200 at ratio 2: one line a device pixel
    for (int y = 0; y < stripes.height(); ++y)
        for (int x = 0; x < stripes.width(); ++x)
            stripes.setPixel(x, y, (x + y / 3) % 2 ? qRgb(250, 250, 250) : qRgb(20, 40, 160));
    stripes.setDevicePixelRatio(2.0);
    class Striped : public QWidget {
    public:
        Striped(const QRect& at, const QImage& picture) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_picture(picture)
        {
            setGeometry(at);
        }

    protected:
        void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(QPoint(0, 0), m_picture); }

    private:
        QImage m_picture;
    };
    main->SetTransparentForm(false);
    main->hide();
    Striped striped(QRect(global({800, 300}), QSize(200, 200)), stripes);
    ASSERT_TRUE(showAndWait(&striped));
    Bitmap direct;
    ASSERT_TRUE(waitUntil([&] {
        direct = captureScreenNativePixels(QRect(global({800, 300}), QSize(200, 200)));
        return opaqueDifferences(direct, fromQImage(stripes)) == 0;
    })) << "the window beneath shows its device pixels";
    showMain();
    main->SetTransparentForm(true); // captures what lies beneath
    settle();
    ASSERT_EQ(main->BackWindow().width(), main->width());
    EXPECT_TRUE(waitUntil([&] {
        return opaqueDifferences(captureScreenNativePixels(QRect(global({800, 300}), QSize(200, 200))), direct) == 0;
    })) << "the capture as the screen showed it";
}

// The splash, drawn from its double-size picture: pixel for pixel on the screen, as sharp as the
// design picture at its size.
TEST(PixelRatioWindows, TheSplashIsDrawnWithPicturesOfTheDevicePixels)
{
    if (!atPixelRatioTwo())
        GTEST_SKIP() << "needs a device pixel ratio of 2 (QT_SCALE_FACTOR=2 or Xft.dpi 192)";
    TfmSplah splash;
    EXPECT_EQ(splash.size(), QSize(600, 384));
    EXPECT_EQ(splash.preparedBitmap().devicePixelRatio(), 2.0);
    EXPECT_EQ(splash.preparedBitmap().size(), QSize(1200, 768));
    ASSERT_TRUE(showAndWait(&splash));
    const Bitmap sharp = resourcePicture(QStringLiteral(":/forms/splash@2x.png"));
    ASSERT_EQ(sharp.width(), 1200);
    Bitmap shown;
    EXPECT_TRUE(waitUntil([&] {
        shown = captureScreenNativePixels(QRect(splash.pos(), QSize(400, 300)));
        return opaqueDifferences(shown, cropped(sharp, Rect::fromSize(0, 0, 800, 600))) == 0;
    }));
    // The logo ball and the product's name.
    expectAsSharpAsTheDesign(shown, resourcePicture(QStringLiteral(":/forms/splash.png")), Region{40, 90, 340, 180},
                             "the splash's logo");
}

// The information window, the other picture window of its own: the same.
TEST(PixelRatioWindows, TheInformationWindowIsDrawnWithPicturesOfTheDevicePixels)
{
    if (!atPixelRatioTwo())
        GTEST_SKIP() << "needs a device pixel ratio of 2 (QT_SCALE_FACTOR=2 or Xft.dpi 192)";
    TfmInformation information(nullptr);
    EXPECT_EQ(information.size(), QSize(600, 409));
    ASSERT_TRUE(showAndWait(&information));
    const QImage look = layeredBitmapOf(&information);
    EXPECT_EQ(look.devicePixelRatio(), 2.0);
    EXPECT_EQ(look.size(), QSize(1200, 818));
    const Bitmap shown = captureScreenNativePixels(QRect(information.pos(), QSize(300, 200)));
    const Bitmap sharp = resourcePicture(QStringLiteral(":/forms/information@2x.png"));
    EXPECT_EQ(opaqueDifferences(shown, cropped(sharp, Rect::fromSize(0, 0, 600, 400))), 0);
    expectAsSharpAsTheDesign(shown, resourcePicture(QStringLiteral(":/forms/information.png")), Region{30, 60, 260, 120},
                             "the information window's logo");
}

// The tool bar's look is made from the double-size picture with its controls painted at the
// screen's resolution; the screen shows it pixel for pixel, and it is as sharp as the design.
TEST(PixelRatioWindows, TheToolBarIsDrawnWithPicturesOfTheDevicePixels)
{
    if (!atPixelRatioTwo())
        GTEST_SKIP() << "needs a device pixel ratio of 2 (QT_SCALE_FACTOR=2 or Xft.dpi 192)";
    TfmMainOptions options;
    options.captureWait = 30ms;
    options.startDelay = 10ms;
    options.arguments = QStringList();
    ScriptedUserDialogs dialogs;
    auto main = std::make_unique<TfmMain>(nullptr, options);
    auto toolBar = std::make_unique<TfmToolBar>(*main);
    main->SetToolBar(toolBar.get());
    ASSERT_TRUE(showAndWait(main.get()));
    // The start timer puts the tool bar docked into set-up mode.
    ASSERT_TRUE(waitUntil([&] { return toolBar->isVisible() && !toolBar->TransparentForm(); })) << "no docked tool bar";
    settle();

    const QImage& look = toolBar->LayeredBitmap();
    EXPECT_EQ(look.devicePixelRatio(), 2.0);
    EXPECT_EQ(look.size(), toolBar->size() * 2);
    Bitmap shown;
    EXPECT_TRUE(waitUntil([&] {
        shown = captureScreenNativePixels(QRect(toolBar->pos(), toolBar->size()));
        return opaqueDifferences(shown, fromQImage(look.convertToFormat(QImage::Format_ARGB32))) == 0;
    })) << "the look is on the screen pixel for pixel";
    ASSERT_EQ(shown.width(), look.width());
    const QResource designArchive(QStringLiteral(":/ZIP/imagini"));
    const TOrvoImageProvider design(designArchive.data(), std::size_t(designArchive.size()));
    const Bitmap picture = decodePng(design.OpenImageStream("tool-bar"));
    ASSERT_EQ(QSize(picture.width(), picture.height()), toolBar->size());
    // The ball, where no control lies over the picture.
    const QRect ball = toolBar->BilaRect();
    expectAsSharpAsTheDesign(shown, picture, Region{ball.x(), ball.y(), ball.width(), ball.height()}, "the tool bar's ball");
    main->SetToolBar(nullptr);
    toolBar.reset();
    main.reset();
    settle();
}

} // namespace
} // namespace orvo::testing
