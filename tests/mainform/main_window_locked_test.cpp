// Locked mode: click-through, on top, see-through wherever nothing is drawn — with a compositor
// (per-pixel alpha) and without one (the window's shape).
#include "main_window_fixture.h"

#include "platform/desktop/window_effects.h"

#include <QTest>

namespace orvo::testing {
namespace {

// Each test runs twice, and its bool parameter says whether a compositor is running. The set-up
// stacks a blue window at (100, 100), 600 × 400 in size, under the main window, whose only added
// layer is a red square covering 200 to 299 on both axes. So (150, 150) is beside the layer and
// (250, 250) is on it, both over the blue window. The tests click at these points or read the
// screen's colour there, locking and unlocking with SetTransparentWnd. Events have to settle after
// each change before the screen or the window's state is read.
class MainWindowLocked : public MainWindowTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        // The compositor comes first, so that it is already running when the windows are shown. A
        // failed assertion here ends the set-up, and GoogleTest then skips the test body.
        if (GetParam()) {
            m_compositor = startCompositor();
            ASSERT_TRUE(m_compositor->running()) << "xcompmgr did not start";
        }
        MainWindowTest::SetUp();
        beneath = std::make_unique<SolidWindow>(QRect(global({100, 100}), QSize(600, 400)), QColor(30, 60, 200));
        // The blue window has to be on the screen before the main window goes over it and turns
        // transparent, because the picture taken then is of what lies beneath.
        ASSERT_TRUE(showAndWait(beneath.get()));
        showMain();
        main->SetTransparentForm(true);
        layer = addSolidLayer(QColor(220, 40, 40), QRect(200, 200, 100, 100));
        settle();
    }
    void TearDown() override
    {
        // Taken down in reverse: the main window's fixture, the window beneath it, then the
        // compositor, so no window outlives the compositor it was shown with. Without one, the
        // last reset does nothing.
        MainWindowTest::TearDown();
        beneath.reset();
        m_compositor.reset();
    }

    std::unique_ptr<SolidWindow> beneath;
    int layer = 0;

private:
    std::unique_ptr<HelperProgram> m_compositor;
};

TEST_P(MainWindowLocked, ClicksGoToTheWindowBeneathOnALayerAndBesideIt)
{
    xClick(global({150, 150}));
    // Fatal, because the locked clicks below prove nothing if clicks reached the lower window
    // anyway.
    ASSERT_TRUE(beneath->presses.empty()) << "unlocked, the main window takes the click";

    main->SetTransparentWnd(true);
    settle();
    EXPECT_TRUE(isClickThrough(main.get()));
    EXPECT_TRUE(isTopmost(main.get()));
    xClick(global({150, 150}));
    xClick(global({250, 250}));
    // The whole list is compared, so each click must arrive exactly once, in order and at its own
    // global position, also the one on the red layer.
    EXPECT_EQ(beneath->presses, (std::vector<QPoint>{global({150, 150}), global({250, 250})}));

    main->SetTransparentWnd(false);
    settle();
    EXPECT_FALSE(isClickThrough(main.get()));
    EXPECT_FALSE(isTopmost(main.get()));
    // Drops the two locked clicks, so that the last check sees just the click made after
    // unlocking.
    beneath->presses.clear();
    xClick(global({150, 150}));
    EXPECT_TRUE(beneath->presses.empty()) << "unlocked again, the main window takes clicks";
}

TEST_P(MainWindowLocked, SeeThroughWhereNothingIsDrawn)
{
    main->SetTransparentWnd(true);
    beneath->setColor(QColor(30, 200, 60)); // what shows now is the live window, not a capture
    settle();
    // Layer 0 holds the capture of what lies beneath. Left visible, it would cover the live window
    // with an old picture.
    EXPECT_FALSE(main->workArea->layer(0).Visible);
    EXPECT_EQ(screenColorOnceAt(global({150, 150}), QColor(30, 200, 60)), QColor(30, 200, 60)) << "beside the layer";
    EXPECT_EQ(screenColorOnceAt(global({250, 250}), QColor(220, 40, 40)), QColor(220, 40, 40)) << "on the layer";
    // The two sides are equal in both runs: with a compositor the shape is empty and the parameter
    // true, without one the shape is not empty and the parameter false.
    EXPECT_EQ(main->SeeThroughShape().isEmpty(), GetParam()) << "the shape is cut only without a compositor";

    main->SetTransparentWnd(false);
    settle();
    // Green and not the first blue: unlocking took a new capture after the colour had changed.
    EXPECT_EQ(screenColorOnceAt(global({150, 150}), QColor(30, 200, 60)), QColor(30, 200, 60)) << "the fresh capture on layer 0";
    EXPECT_TRUE(main->SeeThroughShape().isEmpty());
    // Black beneath tells the capture from the live window: a main window that was still
    // see-through would show black here.
    beneath->setColor(QColor(0, 0, 0));
    settle();
    EXPECT_EQ(screenColorAt(global({150, 150})), QColor(30, 200, 60)) << "opaque again: the capture shows";
}

TEST_P(MainWindowLocked, TheShapeFollowsTheLayers)
{
    main->SetTransparentWnd(true);
    settle();
    // Moves the layer from columns 200–299 to 400–499 with its rows unchanged, so (250, 250)
    // becomes uncovered and (450, 250) covered. Without a compositor, a shape left at the old
    // place would cut the layer off.
    main->workArea->layer(layer).PosX = 400;
    main->workArea->updateSurface();
    settle();
    EXPECT_EQ(screenColorOnceAt(global({250, 250}), QColor(30, 60, 200)), QColor(30, 60, 200)) << "where the layer was";
    EXPECT_EQ(screenColorOnceAt(global({450, 250}), QColor(220, 40, 40)), QColor(220, 40, 40)) << "where it is now";
}

TEST_P(MainWindowLocked, KeepsTheToolBarOnTop)
{
    // Shown before locking, since a hidden tool bar is not put on top.
    toolBar.window.show();
    settle();
    main->SetTransparentWnd(true);
    EXPECT_TRUE(isTopmost(&toolBar.window));
}

// The names replace GoogleTest's plain indexes in the test list, and have to be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(Display, MainWindowLocked, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "WithCompositor" : "WithoutCompositor";
                         });

// A picker paints the surface beneath it as its background (PaintSeeThrough), with one opaque
// button on it.
class SeeThroughPickerWithButton : public QWidget {
public:
    explicit SeeThroughPickerWithButton(TfmMain* main) : m_main(main)
    {
        resize(100, 80);
        auto* button = new QWidget(this);
        // Covers 10 to 29 on both axes of the picker: (15, 15) is on the button, (60, 50) on the
        // see-through background.
        button->setGeometry(10, 10, 20, 20);
        // A plain QWidget child paints no background of its own. With this set, Qt fills it with
        // the palette's Window colour, which makes it opaque.
        button->setAutoFillBackground(true);
        QPalette palette = button->palette();
        palette.setColor(QPalette::Window, QColor(200, 0, 0));
        button->setPalette(palette);
    }

protected:
    void paintEvent(QPaintEvent*) override { PaintSeeThrough(m_main, this, m_main->workArea); }

private:
    TfmMain* m_main;
};

TEST_F(MainWindowTest, WithoutCompositorAPickerIsSeeThroughWhereItShowsNothing)
{
    // With a compositor the shape stays empty, and the checks on its contents would mean nothing.
    ASSERT_FALSE(compositorRunning()) << "this case is the cut shape";
    auto* picker = new SeeThroughPickerWithButton(main.get());
    main->SetColorPicker(picker);
    showMain();
    main->SetTransparentForm(true);
    main->SetTransparentWnd(true);
    main->SelectColor();
    settle();
    // The shape is in the main window's coordinates, so the picker's origin is mapped there first.
    const QPoint at = picker->mapTo(main.get(), QPoint(0, 0));
    EXPECT_TRUE(waitUntil([&] { return main->SeeThroughShape().contains(at + QPoint(15, 15)); })) << "its button";
    // Checked after the wait for the button, when the shape is known to have taken in the picker.
    // Asked earlier, it could pass just because the shape was not cut yet.
    EXPECT_FALSE(main->SeeThroughShape().contains(at + QPoint(60, 50))) << "its background, with nothing drawn beneath";
}

TEST_F(MainWindowTest, WithoutCompositorALayerAddedToAnEmptyLockedWindowAppears)
{
    ASSERT_FALSE(compositorRunning()) << "this case is the cut shape";
    showMain();
    main->SetTransparentForm(true);
    main->SetTransparentWnd(true);
    settle();
    addSolidLayer(QColor(40, 220, 40), QRect(800, 500, 100, 100));
    // (850, 550) is the middle of the new layer. The wait leaves time for the shape to be cut
    // again after the layer is added.
    EXPECT_TRUE(waitUntil([&] { return main->SeeThroughShape().contains(QPoint(850, 550)); }))
        << "the window showed nothing before";
}

TEST_F(MainWindowTest, KeepOnTopOnlyWhileLockedAndWithAVisibleToolBar)
{
    showMain();
    toolBar.window.show();
    settle();
    // Visible but not locked: one of the two conditions alone must not raise the tool bar.
    main->KeepOnTop();
    EXPECT_FALSE(isTopmost(&toolBar.window)) << "not locked";
    main->SetTransparentForm(true);
    toolBar.window.hide();
    main->SetTransparentWnd(true);
    EXPECT_FALSE(isTopmost(&toolBar.window)) << "hidden";
    toolBar.window.show();
    // Called directly, in place of a real loss of focus. By now the window is locked and the tool
    // bar visible, so both conditions hold.
    main->AppEventsDeactivate();
    EXPECT_TRUE(isTopmost(&toolBar.window));
}

} // namespace
} // namespace orvo::testing
