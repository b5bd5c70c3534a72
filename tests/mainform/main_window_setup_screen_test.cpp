// The set-up screen on the screen it runs on (this binary runs on 1920 × 1080 and, each under an
// X server of its own, on 1920 × 1040, 2560 × 1440 and 3840 × 2160): no pixel of the window colour
// clBtnFace anywhere, the background's place and the layers untouched, and on the 4K screen
// pictures as sharp as on the design screen.
#include "main_window_fixture.h"

#include "app/main_window_see_through.h"
#include "app/main_window_support.h"
#include "image/crop.h"
#include "image/png_codec.h"
#include "image/stretch.h"
#include "platform/desktop/desktop_capture.h"
#include "platform/desktop/testing/x11_session.h"
#include "platform/widgets/skin_button.h"
#include "skin/edge_sharpness.h"
#include "skin/geometry.h"
#include "skin/image_provider.h"
#include "toolbar/tool_bar.h"

#include <QResource>
#include <QTest>

#include <algorithm>

namespace orvo::testing {
namespace {

using MainWindowSetUpScreen = MainWindowTest;

const QColor kButtonFace(kWindowColorKey.r, kWindowColorKey.g, kWindowColorKey.b);

long countColor(const Bitmap& picture, QColor color)
{
    long count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += colorAt(picture, {x, y}) == color;
    return count;
}

// The colour of the background picture's pixel nearest to a window position.
QColor nearestBackgroundColor(const TfmMain& main, QPoint windowPos)
{
    const Bitmap& back = main.workArea->layer(0).bitmap;
    const QPoint p = windowPos - main.workArea->margin();
    return colorAt(back, {std::clamp(p.x(), 0, back.width() - 1), std::clamp(p.y(), 0, back.height() - 1)});
}

TEST_F(MainWindowSetUpScreen, TheBackgroundFillsTheWholeWorkArea)
{
    showMain();
    for (const QString& background : {QStringLiteral("main-background"), QStringLiteral("workForm")}) {
        SCOPED_TRACE(background.toStdString());
        main->SetBackImage(background);
        settle();
        const QPoint margin = main->workArea->margin();
        const Bitmap& back = main->workArea->layer(0).bitmap;
        const QPoint inside = margin + QPoint(back.width() * 3 / 4, back.height() / 3);
        Bitmap screen;
        EXPECT_TRUE(waitUntil([&] {
            screen = captureScreenRect(main_window_support::workAreaRect());
            return colorAt(screen, inside) == colorAt(back, inside - margin);
        })) << "the picture reaches the screen";
        EXPECT_EQ(countColor(screen, kButtonFace), 0) << "no pixel of the window colour on the screen";
        EXPECT_EQ(countColor(main->workArea->toBitmap(), kButtonFace), 0) << "nor in the surface's own picture";

        // Around the picture every pixel is its nearest edge pixel; the picture itself is as it was.
        const QPoint corners[] = {{0, 0},
                                  {screen.width() - 1, 0},
                                  {0, screen.height() - 1},
                                  {screen.width() - 1, screen.height() - 1},
                                  {screen.width() / 2, 0},
                                  {screen.width() / 2, screen.height() - 1},
                                  {0, screen.height() / 2},
                                  {screen.width() - 1, screen.height() / 2}};
        for (const QPoint p : corners) {
            SCOPED_TRACE(::testing::Message() << "at " << p.x() << ", " << p.y());
            EXPECT_EQ(colorAt(screen, p), nearestBackgroundColor(*main, p));
        }
    }
}

TEST_F(MainWindowSetUpScreen, ThePlaceOfTheBackgroundAndOfTheLayersIsUntouched)
{
    showMain();
    const Bitmap& back = main->workArea->layer(0).bitmap;
    const QPoint margin = main->workArea->margin();
    EXPECT_EQ(back.width(), ScaleProduct(1920, ScreenScale));
    EXPECT_EQ(back.height(), ScaleProduct(1040, ScreenScale));
    EXPECT_EQ(margin, QPoint((main->width() - back.width()) / 2, (main->height() - back.height()) / 2));

    // A layer reaching out over the filled border is drawn over it, where its position says.
    const QRect layer(QPoint(-margin.x() - 5, -margin.y() - 5), QSize(60, 50));
    addSolidLayer(QColor(0, 200, 0), layer);
    settle();
    const QRect inWindow = layer.translated(margin);
    const QRect onScreen = inWindow.intersected(main->rect());
    EXPECT_EQ(screenColorOnceAt(global(onScreen.topLeft()), QColor(0, 200, 0)), QColor(0, 200, 0));
    EXPECT_EQ(screenColorOnceAt(global(onScreen.bottomRight()), QColor(0, 200, 0)), QColor(0, 200, 0));
    const QPoint beside(onScreen.right() + 3, std::max(0, margin.y() - 1));
    const QColor fill = nearestBackgroundColor(*main, beside);
    EXPECT_EQ(screenColorOnceAt(global(beside), fill), fill);
}

// The real tool bar docks at its home position of this screen (the design's (95, 50) scaled and
// moved by the margins) and shows its panel there, over the filled set-up screen.
TEST_F(MainWindowSetUpScreen, TheToolBarSitsAtItsHomePosition)
{
    auto toolBar = std::make_unique<TfmToolBar>(*main);
    main->SetToolBar(toolBar.get());
    showMain();
    ASSERT_TRUE(waitUntil([&] { return toolBar->isVisible() && !toolBar->TransparentForm(); }));
    settle();
    EXPECT_EQ(toolBar->pos(), QPoint(ScaleValue(95) + MarginX, ScaleValue(50) + MarginY));
    EXPECT_EQ(toolBar->width(), ScaleValue(178));
    EXPECT_FALSE(toolBar->Collapsed());

    // The panel's own pixels are on the screen where it says it is: the middle of its logo ball
    // and a point on its body beside the plates.
    const QImage& look = toolBar->LayeredBitmap();
    for (const QPoint design : {QPoint(73, 97), QPoint(6, 333)}) {
        SCOPED_TRACE(::testing::Message() << "design point " << design.x() << ", " << design.y());
        const QPoint at(ScaleValue(design.x()), ScaleValue(design.y()));
        const QColor expected = look.pixelColor(at);
        ASSERT_EQ(expected.alpha(), 255);
        const QColor opaque(expected.red(), expected.green(), expected.blue());
        EXPECT_EQ(screenColorOnceAt(toolBar->pos() + at, opaque), opaque);
    }
    EXPECT_EQ(countColor(captureScreenRect(main_window_support::workAreaRect()), kButtonFace), 0);
    main->SetToolBar(nullptr);
    toolBar.reset();
}

// Paint only, in set-up mode only: locked, the window colour is still the see-through key.
TEST_F(MainWindowSetUpScreen, LockedTheWindowColourIsStillTheColourKey)
{
    showMain();
    main->SetTransparentForm(true);
    main->SetTransparentWnd(true);
    settle();
    const Bitmap locked = main->workArea->toBitmap();
    EXPECT_EQ(colorAt(locked, {3, 3}), kButtonFace);
    EXPECT_EQ(colorAt(locked, {locked.width() - 3, locked.height() - 3}), kButtonFace);
    main->SetTransparentWnd(false);
    main->SetTransparentForm(false);
    settle();
    EXPECT_EQ(countColor(main->workArea->toBitmap(), kButtonFace), 0) << "back in set-up mode the fill returns";
}

// On a 3840 × 2160 screen the logo of the set-up background and the information and help buttons
// are as sharp on the screen as the same regions on a 1920 × 1080 screen (scaled by 2), and
// sharper than the design-size pictures enlarged, as the program showed them before.
TEST_F(MainWindowSetUpScreen, OnAFourKScreenThePicturesAreSharp)
{
    if (WorkAreaWidth != 3840 || WorkAreaHeight != 2160)
        GTEST_SKIP() << "measured on the 3840 x 2160 screen";
    showMain();
    settle();
    const Bitmap screen = captureScreenRect(main_window_support::workAreaRect());
    const QResource designArchive(QStringLiteral(":/ZIP/imagini"));
    const TOrvoImageProvider design(designArchive.data(), std::size_t(designArchive.size()));
    auto designPicture = [&](const char* name) { return decodePng(design.OpenImageStream(name)); };
    // The design picture's region enlarged twice as the repository enlarged it, from a crop with
    // room for the filter around it.
    auto enlargedRegion = [](const Bitmap& picture, const Region& r) {
        const Rect room = Rect::fromSize(r.left - 4, r.top - 4, r.width + 8, r.height + 8);
        const Bitmap part = cropped(picture, room);
        return stretchedBicubic(part, 2 * part.width(), 2 * part.height());
    };
    constexpr double kThreshold = 8.0;

    struct Sample {
        const char* picture;
        Region region;      // design pixels of the picture
        QPoint pictureAt;   // where the picture's top left is in the window
    };
    const QPoint margin = main->workArea->margin();
    const Sample logo[] = {{"main-background", {770, 200, 900, 280}, margin}};
    // The glyphs of the two buttons (their opaque middle, so the ground beneath does not count).
    const Sample buttons[] = {{"help", {7, 7, 15, 15}, main->btnHelp->mapTo(main.get(), QPoint(0, 0))},
                              {"info", {7, 6, 15, 16}, main->btnInfo->mapTo(main.get(), QPoint(0, 0))}};
    for (const auto& [what, samples] : {std::pair{"logo", std::vector<Sample>(std::begin(logo), std::end(logo))},
                                        std::pair{"buttons", std::vector<Sample>(std::begin(buttons), std::end(buttons))}}) {
        SCOPED_TRACE(what);
        EdgeMeasure reference, now, before;
        for (const Sample& s : samples) {
            const Bitmap picture = designPicture(s.picture);
            reference.add(measureEdges(picture, s.region, kThreshold));
            const Region onScreen = s.region.scaled(2);
            now.add(measureEdges(screen, Region{s.pictureAt.x() + onScreen.left, s.pictureAt.y() + onScreen.top,
                                                onScreen.width, onScreen.height},
                                 kThreshold));
            before.add(measureEdges(enlargedRegion(picture, s.region), Region{8, 8, onScreen.width, onScreen.height}, kThreshold));
        }
        std::printf("%s on the screen: mean edge gradient at 1920 x 1080 %.1f, at 3840 x 2160 %.1f (enlarged: %.1f)\n",
                    what, reference.mean(), now.mean(), before.mean());
        ASSERT_GT(reference.count, 50);
        EXPECT_NEAR(now.mean(), reference.mean(), 0.10 * reference.mean());
        EXPECT_LT(before.mean(), 0.80 * reference.mean());
    }
}

} // namespace
} // namespace orvo::testing
