// The per-pixel-alpha look, click-through, topmost and shapes, on real X windows.
#include "desktop/gui_fixtures.h"
#include "platform/desktop/desktop_capture.h"
#include "platform/desktop/testing/x11_session.h"
#include "platform/desktop/window_effects.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "platform/desktop/x11_display.h"

namespace orvo {
namespace {

using orvo::test::ClickRecorder;
using orvo::test::cornerCutPicture;

// Checks the window effects in two stages. The LayeredLook tests, mostly on windows that are never
// shown, pass a picture to updateLayeredFromPicture and compare the resulting image, window size
// and mask with values worked out from the picture's own pixels. The later tests put windows on
// the X server, send mouse input and read the screen back with captureScreenRect. The server,
// window manager and compositor act in their own time, so most screen checks there poll until a
// condition holds. A test that needs a window manager or compositor starts it before showing its
// windows.
QImage onePixelRow(const std::vector<QColor>& pixels)
{
    // This format stores colour and alpha separately, so a pixel with alpha 0 or 1 keeps its full
    // colour until the code under test multiplies it.
    QImage picture(int(pixels.size()), 1, QImage::Format_ARGB32);
    for (int x = 0; x < int(pixels.size()); ++x)
        picture.setPixelColor(x, 0, pixels[std::size_t(x)]);
    return picture;
}

TEST(LayeredLook, PremultipliesEveryColourByThePicturesAlpha)
{
    // The alphas include both ends and their neighbours. At alpha 1 the rounding shows: red 200
    // gives (200 + 127) / 255 = 1, while green 100 gives 227 / 255 = 0.
    const std::vector<QColor> pixels = {QColor(200, 100, 50, 0), QColor(200, 100, 50, 1), QColor(200, 100, 50, 128),
                                        QColor(255, 255, 255, 254), QColor(10, 20, 30, 255), QColor(255, 0, 129, 77)};
    QWidget form;
    QImage layered;
    updateLayeredFromPicture(&form, onePixelRow(pixels), layered);

    ASSERT_EQ(layered.format(), QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(form.size(), QSize(int(pixels.size()), 1));
    for (int x = 0; x < int(pixels.size()); ++x) {
        SCOPED_TRACE(x);
        const QColor p = pixels[std::size_t(x)];
        // Reads the stored, premultiplied value. pixelColor() would convert it back to the plain
        // colour and hide what is being tested.
        const QRgb out = reinterpret_cast<const QRgb*>(layered.constScanLine(0))[x];
        EXPECT_EQ(qAlpha(out), p.alpha());
        // colour × alpha / 255, rounded to the nearest integer
        EXPECT_EQ(qRed(out), (p.red() * p.alpha() + 127) / 255);
        EXPECT_EQ(qGreen(out), (p.green() * p.alpha() + 127) / 255);
        EXPECT_EQ(qBlue(out), (p.blue() * p.alpha() + 127) / 255);
    }
    EXPECT_EQ(layeredBitmapOf(&form), layered);
}

TEST(LayeredLook, PaintsTheControlsOnThePictureOnlyWhereThePictureIsNotTransparent)
{
    // Left half opaque blue, right half fully transparent; a red control across both halves.
    QImage picture(40, 20, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so the right half must be cleared explicitly.
    picture.fill(Qt::transparent);
    // The temporary painter ends with this statement, so nothing is still painting on the picture
    // when it is used below.
    QPainter(&picture).fillRect(0, 0, 20, 20, Qt::blue);
    QWidget form;
    auto* control = new QWidget(&form);
    control->setGeometry(5, 5, 30, 10);
    // A plain QWidget paints its palette's window colour only with this set. clickArea below
    // leaves it off and so paints nothing.
    control->setAutoFillBackground(true);
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, Qt::red);
    control->setPalette(palette);
    // The form is never shown, so no child is on the screen, yet control must be painted and this
    // one not. What counts is the explicit hide().
    auto* hidden = new QWidget(&form);
    hidden->setGeometry(0, 15, 10, 5);
    hidden->setAutoFillBackground(true);
    hidden->setPalette(palette);
    hidden->hide();

    auto* clickArea = new QWidget(&form); // draws nothing, fills nothing
    clickArea->setGeometry(0, 0, 4, 4);

    QImage layered;
    updateLayeredFromPicture(&form, picture, layered);

    EXPECT_EQ(layered.pixel(1, 1), qRgba(0, 0, 255, 255)) << "a control that paints nothing leaves the picture";
    EXPECT_EQ(layered.pixel(10, 10), qRgba(255, 0, 0, 255)) << "control over the opaque half";
    // The control covers x 5 to 34, so it reaches 15 pixels into the transparent half. The
    // picture's alpha of 0 there wins over the red.
    EXPECT_EQ(layered.pixel(30, 10), qRgba(0, 0, 0, 0)) << "control over the transparent half stays invisible";
    EXPECT_EQ(layered.pixel(2, 2), qRgba(0, 0, 255, 255)) << "picture where no control is";
    EXPECT_EQ(layered.pixel(2, 17), qRgba(0, 0, 255, 255)) << "a hidden control is not painted";
}

TEST(LayeredLook, APictureWithoutAlphaStaysOpaqueAndShapesTheWholeWindow)
{
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(QColor(1, 2, 3));
    QWidget form;
    QImage layered;
    updateLayeredFromPicture(&form, picture, layered);
    EXPECT_EQ(layered.pixel(4, 3), qRgba(1, 2, 3, 255));
    // The exclusive-or of two regions is empty exactly when they cover the same pixels.
    EXPECT_TRUE((form.mask() ^ QRegion(0, 0, 8, 6)).isEmpty());
}

TEST(LayeredLook, ShapeIsExactlyThePixelsWithAlpha)
{
    QImage picture(23, 17, QImage::Format_ARGB32);
    // Makes a shape full of holes. Row 0 and column 0 have alpha 0 because x * y is 0; (1, 1) is a
    // hole because 7 + 3 is divisible by 5; (2, 1) has alpha 2 and must still belong to the shape.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor(9, 9, 9, ((x * 7 + y * 3) % 5 == 0) ? 0 : (x * y) % 256));
    const QRegion shape = regionFromAlpha(picture);
    // ASSERT ends the test at the first wrong pixel, whose position is printed, instead of
    // reporting up to 391 of them.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_EQ(shape.contains(QPoint(x, y)), qAlpha(picture.pixel(x, y)) > 0) << x << "," << y;

    QWidget form;
    QImage layered;
    updateLayeredFromPicture(&form, picture, layered);
    EXPECT_TRUE((form.mask() ^ shape).isEmpty());
}

// A picture of device pixels (device pixel ratio 2) makes a window of half its pixels each way, its
// shape in the window's pixels: each one that holds a visible device pixel.
TEST(LayeredLook, APictureOfDevicePixelsShapesTheWindowInItsOwnPixels)
{
    QImage picture(24, 18, QImage::Format_ARGB32);
    // Visible pixels are sparse here, so many 2 × 2 blocks hold one or none. That tells "one
    // visible pixel is enough" apart from sampling a single pixel of the block.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor(9, 9, 9, ((x * 7 + y * 3) % 11 == 0) ? 40 : 0));
    picture.setDevicePixelRatio(2.0);
    const QRegion shape = regionFromAlpha(picture);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x) {
            bool visible = false;
            // Looks at the four device pixels behind one window pixel. For (0, 0) the device pixel
            // (0, 0) is visible, which is enough. For (1, 0) the sums are 14, 21, 17 and 24, none
            // divisible by 11, so it stays outside the shape.
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    visible = visible || qAlpha(picture.pixel(2 * x + dx, 2 * y + dy)) > 0;
            ASSERT_EQ(shape.contains(QPoint(x, y)), visible) << x << "," << y;
        }
    // The loop above looks only inside 12 × 9, so this rules out a shape that reaches beyond the
    // window.
    EXPECT_TRUE(shape.boundingRect().width() <= 12 && shape.boundingRect().height() <= 9);

    QWidget form;
    QImage layered;
    updateLayeredFromPicture(&form, picture, layered);
    EXPECT_EQ(form.size(), QSize(12, 9));
    EXPECT_EQ(layered.devicePixelRatio(), 2.0);
    EXPECT_EQ(layered.size(), QSize(24, 18)) << "the device pixels are kept";
    EXPECT_TRUE((form.mask() ^ shape).isEmpty());
    const QImage opaque = [] {
        QImage plain(8, 6, QImage::Format_RGB32);
        plain.fill(Qt::red);
        plain.setDevicePixelRatio(2.0);
        return plain;
    }();
    EXPECT_EQ(regionFromAlpha(opaque), QRegion(0, 0, 4, 3)) << "without alpha: the whole window";
}

TEST(LayeredLook, ConstantAlphaScalesEveryPremultipliedChannel)
{
    QWidget form;
    QImage layered;
    updateLayeredFromPicture(&form, onePixelRow({QColor(200, 100, 50, 255)}), layered);
    // The constant alpha applies on top of the premultiplied image: alpha goes from 255 to 128,
    // and red from 200 to (200 * 128 + 127) / 255 = 100.
    pushLayeredBitmap(&form, layered, 128);
    const QRgb shown = layeredBitmapOf(&form).pixel(0, 0);
    EXPECT_EQ(qAlpha(shown), 128);
    EXPECT_EQ(qRed(shown), (200 * 128 + 127) / 255);
    EXPECT_EQ(layered.pixel(0, 0), qRgba(200, 100, 50, 255)) << "the caller's image is not touched";
}

TEST(LayeredLook, AFullyTransparentPictureLeavesNoWindowToClick)
{
    QImage picture(10, 10, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QWidget form;
    QImage layered;
    updateLayeredFromPicture(&form, picture, layered);
    // Together the two checks ask for a mask that has some area but none of it within the 10 × 10
    // window, so no point of the window can take a click.
    EXPECT_FALSE(form.mask().isEmpty()) << "an empty mask would mean: no shape at all";
    EXPECT_FALSE(form.mask().intersects(QRect(0, 0, 10, 10)));
}

TEST(LayeredLook, AWindowAlreadyUpStaysUpWhenItBecomesLayered)
{
    // Passes Qt::Window alone because ClickRecorder's default flags already include the frameless
    // hint, which the update has to add here. Qt hides a visible window when its flags change,
    // hence the check that it is still up.
    ClickRecorder window(Qt::gray, nullptr, Qt::Window);
    window.setGeometry(50, 50, 80, 60);
    ASSERT_TRUE(testing::showAndWait(&window));
    QImage layered;
    updateLayeredFromPicture(&window, cornerCutPicture(QSize(40, 30), 5, Qt::red), layered);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window.size(), QSize(40, 30));
}

// ---- on the X server ----

class LayeredWindowOnScreen : public ::testing::Test {
protected:
    // The form lies wholly within the window beneath: x 150 to 349 in 100 to 499, y 150 to 269 in
    // 100 to 399. A click that passes through the form therefore lands on a window that counts it.
    static constexpr QRect kBeneath{100, 100, 400, 300};
    static constexpr QRect kForm{150, 150, 200, 120};
    static constexpr int kCorner = 20;

    // The order matters: the window beneath is shown first so that the form comes up over it, and
    // the form has its layered look before it is first shown.
    void showBoth()
    {
        beneath = std::make_unique<ClickRecorder>(QColor(0, 200, 0));
        beneath->setGeometry(kBeneath);
        ASSERT_TRUE(testing::showAndWait(beneath.get()));

        form = std::make_unique<ClickRecorder>();
        form->setWindowFlag(Qt::WindowStaysOnTopHint);
        prepareLayeredWindow(form.get());
        updateLayeredFromPicture(form.get(), cornerCutPicture(kForm.size(), kCorner, QColor(200, 0, 0)), layered);
        // The picture has already given the form its size, so only the position is set. The
        // geometry check below guards the fixed points that the tests click and capture.
        form->move(kForm.topLeft());
        ASSERT_TRUE(testing::showAndWait(form.get()));
        ASSERT_EQ(form->geometry(), kForm);
    }

    void expectCornersReachTheWindowBeneath()
    {
        // Each point lies 3 pixels inside its transparent 20-pixel square. QRect's right edge is
        // left + width - 1, so the top right point is (349 - 3, 150 + 3) = (346, 153), which the
        // window beneath sees as (246, 53).
        const QPoint corners[] = {kForm.topLeft() + QPoint(3, 3), kForm.topRight() + QPoint(-3, 3),
                                  kForm.bottomLeft() + QPoint(3, -3), kForm.bottomRight() + QPoint(-3, -3)};
        for (const QPoint& at : corners) {
            SCOPED_TRACE(std::to_string(at.x()) + "," + std::to_string(at.y()));
            // The presses add up over the four corners, so each click is measured against the
            // count just before it.
            const int before = beneath->presses;
            testing::clickAt(at);
            EXPECT_EQ(beneath->presses, before + 1) << "a click on a transparent corner reaches the window beneath";
            EXPECT_EQ(beneath->lastPress, at - kBeneath.topLeft());
        }
        EXPECT_EQ(form->presses, 0);
        // The centre, (249, 209), falls in the half-transparent band, which covers y 205 to 214.
        // Going 30 pixels down reaches a fully opaque row.
        testing::clickAt(kForm.center() + QPoint(0, 30));
        EXPECT_EQ(form->presses, 1) << "an opaque point belongs to the window";
    }

    std::unique_ptr<ClickRecorder> beneath;
    std::unique_ptr<ClickRecorder> form;
    QImage layered;
};

TEST_F(LayeredWindowOnScreen, WithoutCompositorTheShapeComesFromTheAlpha)
{
    ASSERT_FALSE(compositorRunning()) << "this test needs a display without a compositing manager";
    showBoth();
    expectCornersReachTheWindowBeneath();

    const Bitmap shot = captureScreenRect(kForm);
    const Rgba corner = shot.pixel(2, 2);
    EXPECT_EQ((std::array{corner.r, corner.g, corner.b}), (std::array<std::uint8_t, 3>{0, 200, 0}))
        << "the window beneath shows through the corner";
    // Column 100 is clear of the corner squares and row 20 lies above the band, which starts at
    // row 55, so the plain opaque colour is expected.
    const Rgba opaque = shot.pixel(100, 20);
    EXPECT_EQ((std::array{opaque.r, opaque.g, opaque.b}), (std::array<std::uint8_t, 3>{200, 0, 0}));
}

TEST_F(LayeredWindowOnScreen, WithCompositorHalfTransparentPixelsAreBlended)
{
    // Starts xcompmgr for this test: only a compositing manager blends by alpha.
    auto compositor = testing::startCompositor();
    ASSERT_TRUE(compositor->running()) << "xcompmgr did not start";
    showBoth();
    expectCornersReachTheWindowBeneath();

    // The compositor redraws in its own time, hence the polling. With alpha 128 the red is 200 *
    // 128 / 255, about 100, and the green beneath 200 * 127 / 255, also about 100; the margin of 3
    // allows for rounding.
    ASSERT_TRUE(testing::waitUntil([&] {
        const Rgba band = captureScreenRect(kForm).pixel(100, kForm.height() / 2);
        return std::abs(band.r - 100) <= 3 && std::abs(band.g - 100) <= 3 && band.b <= 3;
    })) << "half of (200, 0, 0) over half of (0, 200, 0)";
}

// A green window at (100, 100), 300 × 300, and a blue one over it.
struct TwoWindows {
    // Only places the windows; nothing is on the screen until show() is called.
    explicit TwoWindows(const QRect& overPlace)
    {
        beneath.setGeometry(100, 100, 300, 300);
        over.setGeometry(overPlace);
    }
    // Shows the lower window first so that the other one comes up above it, and skips the second
    // if the first fails.
    bool show() { return testing::showAndWait(&beneath) && testing::showAndWait(&over); }
    ClickRecorder beneath{Qt::green};
    ClickRecorder over{Qt::blue};
};

TEST(WindowEffects, ClickThroughSendsEveryClickToTheWindowBeneath)
{
    TwoWindows windows(QRect(150, 150, 100, 100));
    ASSERT_TRUE(windows.show());
    ClickRecorder& beneath = windows.beneath;
    ClickRecorder& over = windows.over;
    // Lies in both windows, as the upper one covers 150 to 249 each way. The click can therefore
    // only tell which of them takes input.
    const QPoint middle(200, 200);

    testing::clickAt(middle);
    ASSERT_EQ(over.presses, 1);
    ASSERT_EQ(beneath.presses, 0);

    setClickThrough(&over, true);
    EXPECT_TRUE(isClickThrough(&over));
    EXPECT_TRUE(over.isVisible()) << "switching does not hide the window";
    testing::clickAt(middle);
    EXPECT_EQ(over.presses, 1);
    EXPECT_EQ(beneath.presses, 1);

    // Switching back must restore normal input: the next click counts for the upper window, and
    // the lower one stays at 1.
    setClickThrough(&over, false);
    testing::clickAt(middle);
    EXPECT_EQ(over.presses, 2);
    EXPECT_EQ(beneath.presses, 1);
}

TEST(WindowEffects, WindowShapeLetsClicksThroughOutsideIt)
{
    TwoWindows windows(QRect(100, 100, 300, 300));
    ASSERT_TRUE(windows.show());
    ClickRecorder& beneath = windows.beneath;
    ClickRecorder& over = windows.over;

    // The region is in the window's own coordinates. With the window at (100, 100) it covers 100
    // to 149 on the screen, so (120, 120) is inside and (300, 300) outside.
    setWindowShape(&over, QRegion(0, 0, 50, 50));
    testing::clickAt(QPoint(120, 120));
    testing::clickAt(QPoint(300, 300));
    EXPECT_EQ(over.presses, 1);
    EXPECT_EQ(beneath.presses, 1);

    setWindowShape(&over, QRegion());
    testing::clickAt(QPoint(300, 300));
    EXPECT_EQ(over.presses, 2) << "an empty shape gives the whole window back";
}

// Whether the screen shows `colour` at `at` within a few seconds (the window manager's time).
bool screenShowsSoon(QPoint at, QColor colour)
{
    // Captures a single pixel on each try and wants an exact match, so it suits plain colours;
    // blended ones need a margin, as in the opacity test.
    return testing::waitUntil([&] {
        const Rgba p = captureScreenRect(QRect(at, QSize(1, 1))).pixel(0, 0);
        return p.r == colour.red() && p.g == colour.green() && p.b == colour.blue();
    });
}

// A task bar restores a window by asking the window manager to activate it (_NET_ACTIVE_WINDOW
// from a pager); the program itself does nothing for it.
void restoreAsATaskBarDoes(const QWidget& window)
{
    Display* display = x11Display();
    ASSERT_NE(display, nullptr);
    XEvent event{};
    event.xclient.type = ClientMessage;
    // windowHandle() is null until the widget has a native window, so the window must have been
    // shown before this is called.
    event.xclient.window = static_cast<::Window>(window.windowHandle()->winId());
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2; // from a pager
    event.xclient.data.l[1] = CurrentTime;
    // The message goes to the root window with the substructure masks, because that is where a
    // window manager listens for such requests. The window itself is only named in the event.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // XSendEvent merely queues the request in Xlib's buffer; without the flush it could stay there
    // while the test waits for its effect.
    XFlush(display);
}

// Asks the X server itself, so that its answer can be compared with Qt's own idea of the active
// window. The two can differ. XGetInputFocus needs somewhere to put the revert state, which is not
// used.
Window xInputFocus()
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(x11Display(), &focus, &revert);
    return focus;
}

// What the capture in overlay mode does with our windows: what lies beneath shows, the window
// keeps the keyboard focus, for X and for Qt, with and without a window manager.
TEST(WindowEffects, AWithdrawnWindowShowsWhatLiesBeneathAndKeepsTheKeyboardFocus)
{
    for (const bool withWindowManager : {false, true}) {
        SCOPED_TRACE(withWindowManager ? "under openbox" : "without a window manager");
        // Declared before the windows so that it is destroyed after them. In the first round it
        // stays null.
        std::unique_ptr<testing::HelperProgram> windowManager;
        if (withWindowManager) {
            windowManager = testing::startWindowManager();
            ASSERT_TRUE(windowManager->running()) << "openbox did not start";
        }
        TwoWindows windows(QRect(150, 150, 100, 100));
        ASSERT_TRUE(windows.show());
        ClickRecorder& over = windows.over;
        // Focus is taken explicitly because in the first round no window manager is there to give
        // it. The X focus is recorded only once Qt reports the window active, as the later checks
        // compare with it.
        takeKeyboardFocus(&over);
        ASSERT_TRUE(testing::waitUntil([&] { return QApplication::activeWindow() == &over; }, 10000));
        const Window focused = xInputFocus();

        withdrawFromScreen(&over);
        EXPECT_TRUE(isWithdrawnFromScreen(&over));
        EXPECT_TRUE(screenShowsSoon(QPoint(200, 200), Qt::green)) << "the window beneath shows";
        // Longer than Qt waits for a focus coming back before it takes the program as inactive.
        QTest::qWait(300);
        EXPECT_EQ(xInputFocus(), focused) << "the X input focus stays";
        EXPECT_EQ(QApplication::activeWindow(), &over) << "Qt keeps the window active";
        EXPECT_TRUE(over.isVisible());

        // In window coordinates, so 150 to 199 on the screen. (160, 160) lies inside the new
        // shape, while (230, 230) is in the window but outside the shape and must stay green after
        // the return.
        setWindowShape(&over, QRegion(0, 0, 50, 50)); // as the see-through or the layered look may
        EXPECT_TRUE(screenShowsSoon(QPoint(160, 160), Qt::green)) << "a new shape waits for the return";
        returnToScreen(&over);
        EXPECT_FALSE(isWithdrawnFromScreen(&over));
        EXPECT_TRUE(screenShowsSoon(QPoint(160, 160), Qt::blue)) << "back, in the shape set meanwhile";
        EXPECT_TRUE(screenShowsSoon(QPoint(230, 230), Qt::green)) << "outside that shape";
        EXPECT_EQ(QApplication::activeWindow(), &over);
    }
}

// Under a compositing manager the window's opacity, which the overlay's blending sets, comes
// back with it.
TEST(WindowEffects, UnderACompositorAWithdrawnWindowReturnsAsTranslucentAsItWas)
{
    auto windowManager = testing::startWindowManager();
    ASSERT_TRUE(windowManager->running()) << "openbox did not start";
    auto compositor = testing::startCompositor();
    ASSERT_TRUE(compositor->running()) << "xcompmgr did not start";
    TwoWindows windows(QRect(150, 150, 100, 100));
    ASSERT_TRUE(windows.show());
    windows.over.setWindowOpacity(0.5);
    // Half of blue (0, 0, 255) over green (0, 255, 0) gives about 128 green and 127 blue. The
    // margin of 2 absorbs rounding; red is 0 in both colours and must stay exactly 0.
    const auto blended = [] {
        const Rgba p = captureScreenRect(QRect(200, 200, 1, 1)).pixel(0, 0);
        return p.r == 0 && std::abs(p.g - 128) <= 2 && std::abs(p.b - 127) <= 2;
    };
    ASSERT_TRUE(testing::waitUntil(blended)) << "half blue over green";

    withdrawFromScreen(&windows.over);
    EXPECT_TRUE(screenShowsSoon(QPoint(200, 200), Qt::green)) << "the window beneath shows";
    returnToScreen(&windows.over);
    EXPECT_TRUE(testing::waitUntil(blended)) << "half blue over green again";
}

TEST(WindowEffects, AWindowRestoredFromTheTaskBarStaysOnTheScreenWhenWithdrawnAndReturned)
{
    auto windowManager = testing::startWindowManager();
    ASSERT_TRUE(windowManager->running()) << "openbox did not start";

    ClickRecorder window(Qt::blue);
    window.setGeometry(200, 200, 200, 200);
    ASSERT_TRUE(testing::showAndWait(&window));
    // Restoring through the window manager, and not with a Qt call, is the point of this test: the
    // window then comes back without the program having asked for it.
    window.showMinimized();
    ASSERT_TRUE(testing::waitUntil([&] { return window.isMinimized(); })) << "minimised by the window manager";
    restoreAsATaskBarDoes(window);
    ASSERT_TRUE(testing::waitUntil([&] { return !window.isMinimized(); })) << "restored";
    ASSERT_TRUE(screenShowsSoon(QPoint(300, 300), Qt::blue)) << "restored onto the screen";

    // What the capture in overlay mode does at the next activation.
    withdrawFromScreen(&window);
    // Nothing of the test's own lies beneath this window, so the colour that appears is unknown.
    // The check waits only for the blue to go.
    ASSERT_TRUE(testing::waitUntil([] {
        const Rgba p = captureScreenRect(QRect(300, 300, 1, 1)).pixel(0, 0);
        return !(p.r == 0 && p.g == 0 && p.b == 255);
    })) << "the window is off the screen";
    returnToScreen(&window);
    EXPECT_TRUE(screenShowsSoon(QPoint(300, 300), Qt::blue)) << "the window is on the screen";
    EXPECT_FALSE(window.isMinimized()) << "back on the task bar";
}

TEST(WindowEffects, TopmostStaysAboveAWindowRaisedLater)
{
    // Starts openbox for this test: keeping a window above others is the window manager's job.
    auto windowManager = testing::startWindowManager();
    ASSERT_TRUE(windowManager->running()) << "openbox did not start";

    ClickRecorder top(Qt::blue);
    top.setGeometry(200, 200, 200, 200);
    ASSERT_TRUE(testing::showAndWait(&top));
    // Set while the window is already up, so the change has to work on a live window and leave it
    // visible.
    setTopmost(&top, true);
    EXPECT_TRUE(isTopmost(&top));
    EXPECT_TRUE(top.isVisible());

    ClickRecorder later(Qt::green);
    later.setGeometry(150, 150, 300, 300);
    ASSERT_TRUE(testing::showAndWait(&later));
    // The centre is (299, 299), which the first window covers too, as it spans 200 to 399 each
    // way. Both compete for this point.
    const QPoint middle = later.geometry().center();
    // What the screen shows at the middle, once the window manager has restacked.
    const auto showsAtMiddle = [&](QColor colour) { return screenShowsSoon(middle, colour); };
    // Raising and activating would normally bring the newer window to the front, so blue at the
    // middle shows that the topmost state holds against both.
    later.raise();
    later.activateWindow();
    EXPECT_TRUE(showsAtMiddle(Qt::blue)) << "the topmost window stays above";
    // The click confirms that input goes to the same window that the screen shows.
    testing::clickAt(middle);
    EXPECT_EQ(top.presses, 1);
    EXPECT_EQ(later.presses, 0);

    setTopmost(&top, false);
    // The earlier raise had no visible effect while the other window was topmost, so it is
    // repeated to bring this one over it.
    later.raise();
    later.activateWindow();
    EXPECT_TRUE(showsAtMiddle(Qt::green)) << "no longer topmost: the newer window covers it";
    testing::clickAt(middle);
    EXPECT_EQ(later.presses, 1);
}

} // namespace
} // namespace orvo
