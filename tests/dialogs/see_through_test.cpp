// The three pickers look transparent: wherever they show no control, the screen shows exactly
// what the main window shows beneath them — in set-up mode (the background centred), in overlay
// mode, and locked with a compositor (the screen behind the main window, no box).
#include "pickers_fixture.h"

#include "image/bitmap.h"
#include "platform/desktop/desktop_capture.h"
#include "platform/desktop/testing/x11_session.h"
#include "platform/desktop/window_effects.h"
#include "platform/surface/drawing_surface.h"

#include <QGuiApplication>
#include <QTest>

#include <X11/Xlib.h>

#include <functional>

namespace orvo::testing {
namespace {

// Everything the X server made so far has reached the windows and been handled.
void settleScreen() { ASSERT_TRUE(syncWithServer()) << "the X server did not answer"; }

QRgb rgbAt(const Bitmap& b, int x, int y)
{
    const Rgba c = b.pixel(x, y);
    return qRgb(c.r, c.g, c.b);
}

// A picture in which no two nearby pixels agree, so a shifted copy cannot pass for the right one.
Bitmap patternPicture(int width, int height)
{
    Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, Rgba{std::uint8_t(x * 7), std::uint8_t(y * 5), std::uint8_t((x + y) * 3), 255});
    return picture;
}

// Where a window shows only its background: outside every visible control.
bool outsideControls(const QWidget* window, QPoint p)
{
    for (const QObject* child : window->children()) {
        const auto* control = qobject_cast<const QWidget*>(child);
        if (control && control->isVisible() && control->geometry().contains(p))
            return false;
    }
    return true;
}

// The annotation window's corners outside its rounded box.
bool inCorner(const QWidget* window, QPoint p)
{
    const int w = window->width(), h = window->height();
    return (p.x() < 3 || p.x() >= w - 3) && (p.y() < 3 || p.y() >= h - 3);
}

class SeeThrough : public PickersTest {
protected:
    void SetUp() override
    {
        PickersTest::SetUp();
        showMain();
    }

    // Layers of a pattern under the places of all three windows (surface-picture pixels).
    void patternUnderThePickers()
    {
        const QPoint margin = main->workArea->margin();
        const int w = main->workArea->width(), h = main->workArea->height();
        for (const QRect& inWindow : {QRect(0, h - 400, w, 400), QRect(0, 0, 600, 300)}) {
            const int index = main->workArea->addLayer();
            SurfaceLayer& layer = main->workArea->layer(index);
            layer.bitmap = patternPicture(inWindow.width(), inWindow.height());
            layer.PosX = inWindow.x() - margin.x();
            layer.PosY = inWindow.y() - margin.y();
            layer.VisibleBox = false;
        }
        main->workArea->setCurrentLayer(0);
        main->workArea->updateSurface();
        settleScreen();
    }

    // Shows each picker in turn; the screen under it with it hidden and with it shown agree
    // wherever it shows its background.
    void expectEachPickerShowsWhatLiesBeneath()
    {
        viewWithTeeth({11, 12, 21, 22, 31, 41});
        expectShowsWhatLiesBeneath(toothPicker(), [this] { main->SelectTooth(); }, outsideControls);
        main->CloseSelectTooth();
        expectShowsWhatLiesBeneath(colorPicker(), [this] { main->SelectColor(); }, outsideControls);
        main->CloseSelectColor();
        const int marker = addMarker(QPoint(300, 250), "see-through");
        expectShowsWhatLiesBeneath(annotation.get(), [&] { annotation->Execute(marker); }, inCorner);
        annotation->CloseWindow();
    }

    void expectShowsWhatLiesBeneath(QWidget* window, const std::function<void()>& showIt,
                                    const std::function<bool(const QWidget*, QPoint)>& background)
    {
        SCOPED_TRACE(window->objectName().toStdString());
        showIt();
        settleScreen();
        const QRect onScreen(window->mapToGlobal(QPoint(0, 0)), window->size());
        window->hide();
        settleScreen();
        const Bitmap beneath = captureScreenRect(onScreen);
        showIt();
        settleScreen();
        int compared = 0, differing = 0;
        QPoint firstDifference;
        // Once the window's repaint has reached the screen, it stays as it is.
        waitUntil([&] {
            compared = differing = 0;
            const Bitmap shown = captureScreenRect(onScreen);
            compareWithBeneath(window, onScreen, shown, beneath, background, compared, differing, firstDifference);
            return differing == 0;
        });
        EXPECT_GT(compared, 30);
        EXPECT_EQ(differing, 0) << "first at " << firstDifference.x() << "," << firstDifference.y();
    }

    static void compareWithBeneath(QWidget* window, const QRect& onScreen, const Bitmap& shown, const Bitmap& beneath,
                                   const std::function<bool(const QWidget*, QPoint)>& background, int& compared,
                                   int& differing, QPoint& firstDifference)
    {
        for (int y = 0; y < window->height(); ++y)
            for (int x = 0; x < window->width(); ++x) {
                // Off the screen (the annotation window may stand out on the left) nothing shows.
                if (!QRect(QPoint(0, 0), window->screen()->size()).contains(onScreen.topLeft() + QPoint(x, y)))
                    continue;
                if (!background(window, QPoint(x, y)))
                    continue;
                ++compared;
                if (rgbAt(shown, x, y) != rgbAt(beneath, x, y) && differing++ == 0)
                    firstDifference = QPoint(x, y);
            }
    }
};

TEST_F(SeeThrough, InSetUpModeWithTheBackgroundCentred)
{
    patternUnderThePickers();
    expectEachPickerShowsWhatLiesBeneath();
}

TEST_F(SeeThrough, InOverlayMode)
{
    enterOverlayMode();
    patternUnderThePickers();
    expectEachPickerShowsWhatLiesBeneath();
}

// Locked with a compositor the main window is transparent where nothing is drawn; so are the
// pickers, whatever lies behind the main window.
class SeeThroughLocked : public PickersTest {
protected:
    void SetUp() override
    {
        m_compositor = startCompositor();
        ASSERT_TRUE(m_compositor->running()) << "xcompmgr did not start";
        PickersTest::SetUp();
        ASSERT_TRUE(main->HasAlphaVisual());
        behind = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
        behind->setGeometry(main->geometry());
        behind->setStyleSheet("background: rgb(230, 120, 20)");
        behind->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(behind.get(), kPatientWaitMs));
        showMain();
        enterOverlayMode();
        main->SetTransparentWnd(true);
        settleScreen();
    }
    void TearDown() override
    {
        PickersTest::TearDown();
        behind.reset();
        m_compositor.reset();
    }

    std::unique_ptr<QWidget> behind;

private:
    std::unique_ptr<HelperProgram> m_compositor;
};

TEST_F(SeeThroughLocked, APickerShowsTheScreenBehindWhereItShowsNoControl)
{
    main->SelectColor();
    settleScreen();
    TfmSelectColor* picker = colorPicker();
    const QRgb behindColor = qRgb(230, 120, 20);
    const QPoint corner = picker->mapToGlobal(QPoint(2, 2));
    // The compositor blends in its own time.
    EXPECT_TRUE(waitUntil([&] { return rgbAt(captureScreenRect(QRect(corner, QSize(1, 1))), 0, 0) == behindColor; }))
        << "no box";
    const QPoint button = picker->mapToGlobal(picker->ColorButton("btncolorred")->geometry().center());
    EXPECT_NE(rgbAt(captureScreenRect(QRect(button, QSize(1, 1))), 0, 0), behindColor) << "its buttons are drawn";
}

} // namespace
} // namespace orvo::testing
