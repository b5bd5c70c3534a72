// Overlay mode: layer 0 is a capture of the screen behind the window.
#include "main_window_fixture.h"

#include "platform/desktop/window_effects.h"
#include "skin/geometry.h"
#include "skin/image_provider.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "platform/desktop/x11_display.h" // after Qt: Xlib defines None, Bool, ...

namespace orvo::testing {
namespace {

using MainWindowCapture = MainWindowTest;

TEST_F(MainWindowCapture, CaptureShowsTheWindowBeneathNotItself)
{
    SolidWindow beneath(QRect(global({300, 200}), QSize(400, 300)), QColor(200, 30, 40));
    ASSERT_TRUE(showAndWait(&beneath));
    showMain();
    toolBar.window.show();
    ASSERT_TRUE(waitUntil([&] { return screenColorAt(global({450, 350})) != QColor(200, 30, 40); }))
        << "the main window covers it";

    main->SetTransparentForm(true);
    const Bitmap& back = main->workArea->layer(0).bitmap;
    ASSERT_EQ(back.width(), WorkAreaWidth);
    ASSERT_EQ(back.height(), WorkAreaHeight);
    EXPECT_EQ(colorAt(back, {300, 200}), QColor(200, 30, 40)) << "top-left corner of the window beneath";
    EXPECT_EQ(colorAt(back, {699, 499}), QColor(200, 30, 40)) << "bottom-right corner";
    EXPECT_NE(colorAt(back, {299, 200}), QColor(200, 30, 40));
    EXPECT_NE(colorAt(back, {700, 499}), QColor(200, 30, 40));
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(toolBar.window.isVisible()) << "the tool bar comes back after the capture";
    EXPECT_FALSE(main->btnHelp->isVisible());
    EXPECT_FALSE(main->btnInfo->isVisible());
    EXPECT_EQ(main->BackWindow(), back);

    main->SetTransparentForm(false);
    EXPECT_EQ(main->workArea->layer(0).bitmap, RepositoryImage("main-background")->IEBitmap());
    EXPECT_TRUE(main->btnHelp->isVisible());
}

TEST_F(MainWindowCapture, TheToolBarIsNotInTheCapture)
{
    toolBar.window.setGeometry(QRect(global({100, 100}), QSize(120, 120)));
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(10, 200, 10));
    toolBar.window.setPalette(palette);
    toolBar.window.setAutoFillBackground(true);
    SolidWindow beneath(QRect(global({50, 50}), QSize(300, 300)), QColor(20, 20, 220));
    ASSERT_TRUE(showAndWait(&beneath));
    showMain();
    ASSERT_TRUE(showAndWait(&toolBar.window));
    ASSERT_EQ(screenColorOnceAt(global({150, 150}), QColor(10, 200, 10)), QColor(10, 200, 10));

    main->UpdateBackImage(true);
    EXPECT_EQ(colorAt(main->workArea->layer(0).bitmap, {150, 150}), QColor(20, 20, 220));
    EXPECT_TRUE(toolBar.window.isVisible());
}

TEST_F(MainWindowCapture, CaptureLinesUpWhenTheWorkAreaDoesNotStartAtTheOrigin)
{
    // A task bar 40 pixels high at the top and one 30 wide on the left of the screen.
    const WorkArea saved{WorkAreaLeft, WorkAreaTop, WorkAreaWidth, WorkAreaHeight};
    SetupAreaBox(WorkArea{30, 40, saved.width - 30, saved.height - 40});
    main = std::make_unique<TfmMain>(nullptr, options());
    main->SetToolBar(&toolBar);
    SolidWindow beneath(QRect(QPoint(130, 140), QSize(50, 60)), QColor(250, 200, 0));
    ASSERT_TRUE(showAndWait(&beneath));
    showMain();
    EXPECT_EQ(main->geometry(), QRect(30, 40, saved.width - 30, saved.height - 40));

    main->UpdateBackImage(true);
    const Bitmap& back = main->workArea->layer(0).bitmap;
    EXPECT_EQ(colorAt(back, {100, 100}), QColor(250, 200, 0)) << "screen (130, 140) is window (100, 100)";
    EXPECT_EQ(colorAt(back, {149, 159}), QColor(250, 200, 0));
    EXPECT_NE(colorAt(back, {99, 100}), QColor(250, 200, 0));
    EXPECT_NE(colorAt(back, {100, 99}), QColor(250, 200, 0));
    main.reset();
    SetupAreaBox(saved);
}

TEST_F(MainWindowCapture, KeepsTheCurrentLayerOrPicksTheTopOne)
{
    showMain();
    const int first = addSolidLayer(Qt::red, QRect(0, 0, 10, 10));
    addSolidLayer(Qt::blue, QRect(0, 0, 10, 10));
    main->workArea->setCurrentLayer(first);
    main->UpdateBackImage(false);
    EXPECT_EQ(main->workArea->currentLayer(), first);
    main->workArea->setCurrentLayer(0);
    main->UpdateBackImage(false);
    EXPECT_EQ(main->workArea->currentLayer(), 2) << "from layer 0 to the top layer";
}

TEST_F(MainWindowCapture, UnlockingTakesAFreshCapture)
{
    SolidWindow beneath(QRect(global({400, 400}), QSize(200, 200)), QColor(0, 160, 0));
    ASSERT_TRUE(showAndWait(&beneath));
    showMain();
    main->SetTransparentForm(true);
    ASSERT_EQ(colorAt(main->workArea->layer(0).bitmap, {500, 500}), QColor(0, 160, 0));

    main->SetTransparentWnd(true);
    beneath.setColor(QColor(160, 0, 160));
    settle();
    main->SetTransparentWnd(false);
    EXPECT_EQ(colorAt(main->workArea->layer(0).bitmap, {500, 500}), QColor(160, 0, 160));
    EXPECT_TRUE(main->workArea->layer(0).Visible);
}

TEST_F(MainWindowCapture, ActivationRefreshesTheCaptureOnceButNotWhenLocked)
{
    SolidWindow beneath(QRect(global({10, 600}), QSize(100, 100)), QColor(0, 0, 90));
    ASSERT_TRUE(showAndWait(&beneath));
    showMain();
    main->SetTransparentForm(true);
    const auto captured = [&] { return colorAt(main->workArea->layer(0).bitmap, {50, 650}); };
    ASSERT_EQ(captured(), QColor(0, 0, 90));

    beneath.setColor(QColor(0, 90, 0));
    settle();
    // A window manager minimises and restores in its own time.
    main->setWindowState(Qt::WindowMinimized);
    settle();
    main->setWindowState(Qt::WindowNoState);
    settle();
    ASSERT_TRUE(waitUntil([&] { return !main->isMinimized() && main->isVisible(); })) << "restored";
    // What restoring captures depends on when the window manager maps the window again: without
    // one the window never left the screen.

    // Longer ago than the last capture: a new activation. The program measures that time itself,
    // so it has to pass.
    QTest::qWait(550);
    beneath.setColor(QColor(90, 0, 0));
    settle();
    main->AppEventsActivate();
    EXPECT_EQ(captured(), QColor(90, 0, 0)) << "activation captures beneath the main window";
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(isWithdrawnFromScreen(main.get())) << "back on the screen";
    beneath.setColor(QColor(0, 0, 200));
    settle();
    main->AppEventsActivate();
    EXPECT_EQ(captured(), QColor(90, 0, 0)) << "the same activation reported twice captures once";
    QTest::qWait(550); // past the program's echo time again

    main->SetTransparentWnd(true);
    beneath.setColor(QColor(200, 200, 0));
    settle();
    const QColor locked = captured();
    main->AppEventsActivate();
    EXPECT_EQ(captured(), locked) << "locked: no capture on activation";
}

// The window that has the keyboard focus when the capture takes it off the screen keeps it, for X
// and for Qt, so the keys typed next (Ctrl+S, the arrows) still reach the program.
TEST_F(MainWindowCapture, TheCaptureOnActivationGivesTheKeyboardFocusBack)
{
    showMain();
    main->SetTransparentForm(true);
    Display* display = x11Display();
    ASSERT_NE(display, nullptr);
    const auto xFocus = [display] {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        return focus;
    };
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), kPatientWaitMs));
    ASSERT_EQ(xFocus(), Window(main->winId()));
    // Longer ago than the echo of the capture SetTransparentForm took: the program measures that
    // time, so it has to pass.
    QTest::qWait(550);

    main->AppEventsActivate();
    settle();
    // Qt would let go of a focus taken from it after 100 ms: that time has to pass for a loss to
    // show, and nothing announces that none comes.
    QTest::qWait(300);
    EXPECT_EQ(xFocus(), Window(main->winId())) << "the X input focus stays on the main window";
    EXPECT_EQ(QApplication::activeWindow(), main.get());
}

// The windows are off the screen while the capture on activation is taken: a click made then
// would reach the window beneath. It reaches the window it was meant for once they are back.
class MainWindowCaptureDisplays : public MainWindowCapture, public ::testing::WithParamInterface<bool> {};

TEST_P(MainWindowCaptureDisplays, AClickDuringTheCaptureReachesOurWindowAfterItNotTheOneBeneath)
{
    std::unique_ptr<HelperProgram> compositor;
    if (GetParam()) {
        compositor = startCompositor();
        ASSERT_TRUE(compositor->running()) << "xcompmgr did not start";
    }
    SolidWindow beneath(QRect(global({100, 100}), QSize(300, 300)), QColor(0, 120, 200));
    ASSERT_TRUE(showAndWait(&beneath));
    showMain();
    toolBar.window.setGeometry(QRect(global({150, 150}), QSize(100, 100)));
    ASSERT_TRUE(showAndWait(&toolBar.window));
    EventCounter onToolBar(&toolBar.window, QEvent::MouseButtonPress);
    main->SetTransparentForm(true);
    QTest::qWait(550); // longer ago than that capture: the next activation captures again
    ASSERT_TRUE(beneath.presses.empty());

    for (const int after : {0, 20, 50}) { // the capture waits 60 ms here
        SCOPED_TRACE(after);
        const int before = onToolBar.count();
        QTimer::singleShot(after, [&] { xClick(global({200, 200})); });
        main->AppEventsActivate();
        EXPECT_TRUE(waitUntil([&] { return onToolBar.count() == before + 1; }, 10000)) << "the click reaches the tool bar";
        EXPECT_TRUE(beneath.presses.empty()) << "not the window beneath";
        QTest::qWait(550);
    }
}

INSTANTIATE_TEST_SUITE_P(Display, MainWindowCaptureDisplays, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "WithCompositor" : "WithoutCompositor";
                         });

TEST_F(MainWindowCapture, MinimiseStopsTheMagnifierAndRestoreRestartsIt)
{
    showMain();
    toolBar.magActive = true;
    main->setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(toolBar.calls.contains("StopWin32Support"));
    EXPECT_FALSE(toolBar.magActive);
    toolBar.calls.clear();
    main->setWindowState(Qt::WindowNoState);
    EXPECT_EQ(toolBar.calls.filter("Win32").value(0), QString("StartWin32Support"));

    toolBar.calls.clear();
    toolBar.magActive = false;
    main->setWindowState(Qt::WindowMinimized);
    main->setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(toolBar.calls.filter("Win32").isEmpty()) << "the magnifier was off: it stays off";
}

TEST_F(MainWindowCapture, ClosingTheWindowStopsTheMagnifierSupport)
{
    showMain();
    toolBar.calls.clear();
    main->close();
    EXPECT_EQ(toolBar.calls.filter("Win32"), QStringList{"StopWin32Support"});
}

} // namespace
} // namespace orvo::testing
