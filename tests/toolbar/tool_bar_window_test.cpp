// The tool bar window for real: a main window and its tool bar under Xvfb, driven by XTest input
// that travels through the X server like a user's.
#include "app/main_window.h"
#include "app/main_window_picker_host.h"
#include "image/qt/qimage_convert.h"
#include "platform/desktop/desktop_capture.h"
#include "model/orvo_custom_view.h"
#include "model/orvo_views.h"
#include "monitor/sys_monitor_thread.h"
#include "platform/desktop/testing/scripted_user_dialogs.h"
#include "platform/desktop/testing/x11_session.h"
#include "platform/desktop/window_effects.h"
#include "platform/surface/drawing_surface.h"
#include "platform/widgets/gauge_bar.h"
#include "platform/widgets/skin_button.h"
#include "skin/geometry.h"
#include "toolbar/tool_bar.h"
#include "toolbar/tool_bar_layout.h"
#include "workplace/edit_history.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Xlib after Qt: its macros (None, Bool, Status) break Qt's headers.
#include "monitor/x11_test_desktop.h"
#include "monitor/x11/desktop_zoom.h"
#include "monitor/x11/x11_monitor_platform.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#ifdef None
#undef None // MouseInteraction::None below; Xlib calls it 0L here
#endif

namespace orvo {
namespace {

using namespace std::chrono_literals;

// Gives Qt's own connection to the X server, which Qt keeps and closes; null when Qt runs on
// another platform than X11.
Display* xDisplay()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// Everything the X server made so far has reached the windows and been handled.
void settle() { ASSERT_TRUE(orvo::testing::syncWithServer()) << "the X server did not answer"; }

// Two clicks closer together than the double-click interval, as a hand makes them.
void doubleClickAt(QPoint global) { orvo::testing::doubleClickAt(global); }

void dragFromTo(QPoint from, QPoint to)
{
    orvo::testing::pressMouseAt(from);
    // Quarter steps make the windows see a movement and not one jump: (240, 100) goes in steps of
    // (60, 25). The release names `to` itself, so a distance that four does not divide still ends
    // there.
    const QPoint step = (to - from) / 4;
    for (int i = 1; i <= 4; ++i)
        orvo::testing::moveMouseTo(from + step * i);
    orvo::testing::releaseMouseAt(to);
    settle();
}

// Whether some client holds a passive grab of the wheel on the root window: ours would be refused.
bool wheelGrabbedByAnother()
{
    // The probe needs a connection of its own: X refuses a grab that another client holds, but
    // lets a client replace its own without an error.
    Display* probe = XOpenDisplay(nullptr);
    if (!probe)
        return false;
    const Window root = DefaultRootWindow(probe);
    // Xlib takes a plain function pointer as error handler, so the lambda cannot capture; a static
    // can be reached without capturing. It keeps its value between calls and is therefore reset
    // each time.
    static bool refused;
    refused = false;
    // The handler is set for the whole process, so the previous one is kept and put back below.
    // Xlib's default handler would end the program on the refusal expected here.
    auto* previous = XSetErrorHandler([](Display*, XErrorEvent* error) {
        if (error->error_code == BadAccess)
            refused = true;
        return 0;
    });
    // With AnyModifier the request is refused if another client has this button grabbed with even
    // one combination of modifiers.
    XGrabButton(probe, Button4, AnyModifier, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, 0L, 0L);
    // Requests are buffered and errors come back later; without the round trip `refused` would be
    // read before the server has answered.
    XSync(probe, False);
    // If the grab was granted, the probe now holds the wheel itself, so it is given back at once.
    // The second round trip lets a late error arrive while the handler above is still in place.
    XUngrabButton(probe, Button4, AnyModifier, root);
    XSync(probe, False);
    XSetErrorHandler(previous);
    XCloseDisplay(probe);
    return refused;
}

// scripts/screenshots.sh runs the double-click test with ORVO_DOCS_SCREENSHOTS set to keep the
// panel's looks for the documentation.
void keepForDocs(const char* file, const QRect& screenRect)
{
    const QString folder = qEnvironmentVariable("ORVO_DOCS_SCREENSHOTS");
    // Unset or empty, as in an ordinary test run: no picture is taken.
    if (folder.isEmpty())
        return;
    toQImage(captureScreenRect(screenRect)).save(folder + "/" + file);
}

// A frameless window beneath the main window that records the presses it gets.
class Beneath : public QWidget {
public:
    explicit Beneath(const QRect& screenRect) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    {
        setGeometry(screenRect);
    }
    // Screen positions in order of arrival. The record grows until a test clears it, which is done
    // just before a click that is to be counted.
    std::vector<QPoint> presses;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(200, 30, 30)); }
    void mousePressEvent(QMouseEvent* event) override { presses.push_back(event->globalPosition().toPoint()); }
};

// Puts three windows on the screen in order: a witness window, the main window over it and the
// tool bar, docked in set-up mode. Tests begin in that state and call enterOverlay() when they
// need the other mode. Nearly all input is sent through the X server, so a test has to settle or
// wait before it reads a result.
class ToolBarWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Shown before the main window, so that it ends up beneath it; placed well inside the work
        // area, where the main window covers it.
        beneath = std::make_unique<Beneath>(QRect(WorkAreaLeft + 700, WorkAreaTop + 300, 300, 200));
        ASSERT_TRUE(orvo::testing::showAndWait(beneath.get()));
        TfmMainOptions options;
        options.captureWait = 30ms;
        options.startDelay = 10ms;
        options.arguments = QStringList();
        main = std::make_unique<TfmMain>(nullptr, options);
        toolBar = makeToolBar(&x11::kPlasmaZoom);
        main->SetToolBar(toolBar.get());
        ASSERT_TRUE(orvo::testing::showAndWait(main.get()));
        // The start timer puts the tool bar docked into set-up mode.
        ASSERT_TRUE(orvo::testing::waitUntil([&] { return toolBar->isVisible() && !toolBar->TransparentForm(); }));
        settle();
    }

    void TearDown() override
    {
        // The plain pointer goes first, then the windows from the panel down. The final settle
        // lets the server finish taking them away before the next test opens its own.
        main->SetToolBar(nullptr);
        toolBar.reset();
        main.reset();
        beneath.reset();
        settle();
    }

    std::unique_ptr<TfmToolBar> makeToolBar(const x11::DesktopZoom* zoom)
    {
        TfmToolBarOptions options;
        // The pointer is captured by value because the platform may be made after this function
        // has returned; what it points to must live as long as the tool bar. Null stands for a
        // desktop without a known zoom.
        options.monitorPlatform = [zoom]() -> std::unique_ptr<MonitorPlatform> {
            return std::make_unique<X11MonitorPlatform>(zoom);
        };
        return std::make_unique<TfmToolBar>(*main, nullptr, options);
    }

    // Overlay mode with the vestibular view current, as after a calibration.
    void enterOverlay()
    {
        // The view comes first, so that overlay mode starts with a current view.
        toolBar->SetCurrentView(main->ViewList()->Views(vtVestibular));
        toolBar->SetTransparentForm(true);
        settle();
        // The panel is off the screen while the desktop is captured. Mouse input sent before it is
        // back would land in whatever lies there instead.
        ASSERT_TRUE(orvo::testing::waitUntil([&] { return toolBar->isVisible(); })) << "the tool bar is back after the capture";
    }

    // A design point of the panel on the screen.
    QPoint onPanel(int designX, int designY) const
    {
        // No margins are added: pos() already contains them, and the point is measured from the
        // panel's own corner.
        return toolBar->pos() + QPoint(ScaleValue(designX), ScaleValue(designY));
    }
    // geometry() is relative to the parent, so this is right for direct children of the tool bar
    // and not for deeper ones.
    QPoint centreOf(QWidget* control) const { return toolBar->mapToGlobal(control->geometry().center()); }
    QPoint ballCentre() const { return toolBar->mapToGlobal(toolBar->BilaRect().center()); }

    QList<QString> visibleControls() const
    {
        QList<QString> names;
        for (QWidget* child : toolBar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isHidden() && child->objectName().size() > 2 && child->objectName() != "orvoLayeredLook")
                names << child->objectName();
        return names;
    }

    orvo::ScriptedUserDialogs dialogs;
    std::unique_ptr<Beneath> beneath;
    std::unique_ptr<TfmMain> main;
    std::unique_ptr<TfmToolBar> toolBar;
};

// A free spot of the expanded panel: on its body, between the plates, over no control.
constexpr QPoint kFreeSpot{6, 333};

TEST_F(ToolBarWindow, StartsDockedExpandedInSetUpModeWithTheDesignsStates)
{
    // The same home as in the layout table, (95, 50), scaled first and then moved by margins that
    // are already in screen pixels.
    EXPECT_EQ(toolBar->pos(), QPoint(ScaleValue(95) + MarginX, ScaleValue(50) + MarginY));
    // Compared in device-independent units, since on a scaled display the picture has more pixels
    // than the window has units.
    EXPECT_EQ(QSizeF(toolBar->size()), toolBar->LayeredBitmap().deviceIndependentSize());
    EXPECT_EQ(toolBar->width(), ScaleValue(178));
    EXPECT_FALSE(toolBar->TransparentForm());
    EXPECT_FALSE(toolBar->Collapsed());
    // Enabled and visible are separate states: btnSave is shown but disabled, while btnExport is
    // enabled but hidden.
    const struct {
        SkinButton* button;
        bool enabled;
        bool visible;
    } cases[] = {
        {toolBar->btnNew, true, true},        {toolBar->btnLoad, true, true},      {toolBar->btnPrint, true, true},
        {toolBar->btnMinimize, true, true},   {toolBar->btnClose, true, true},     {toolBar->btnSave, false, true},
        {toolBar->btnColor, false, true},     {toolBar->btnAnnotation, false, true}, {toolBar->btnFrontal, false, true},
        {toolBar->btnProfile, false, true},   {toolBar->btnOcclusal, false, true}, {toolBar->btn12Hour, false, true},
        {toolBar->btnShowPrint, false, true}, {toolBar->btnBack, false, true},     {toolBar->btnNext, false, true},
        {toolBar->btnUnGroup, false, true},   {toolBar->btnGroup, false, true},    {toolBar->btnLock, false, false},
        {toolBar->btnUnLock, false, false},   {toolBar->btnOk, false, false},      {toolBar->btnApply, false, false},
        {toolBar->btnExport, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        EXPECT_EQ(c.button->isEnabled(), c.enabled);
        EXPECT_EQ(c.button->isVisible(), c.visible);
        // The picture is required of buttons with tag 0; for the others nothing is claimed.
        if (c.button->tag() == 0) {
            EXPECT_FALSE(c.button->picture(SkinButton::PicNormal).isNull()) << "skinned";
        }
    }
    EXPECT_FALSE(toolBar->slider->isEnabled());
    EXPECT_FALSE(toolBar->slideThickness->isEnabled());
    EXPECT_TRUE(toolBar->slider->isVisible());
    EXPECT_EQ(toolBar->slider->position(), 255);
    EXPECT_EQ(toolBar->slideThickness->position(), 40);
    EXPECT_FALSE(toolBar->SysMonitorMagActive()) << "set-up mode: no magnifier support";
    EXPECT_EQ(main->BackImage(), QString("main-background"));

    // Docked: a drag from a free spot leaves it where it is.
    const QPoint before = toolBar->pos();
    // dragFromTo() settles before it returns, so the position read next already includes anything
    // the drag did.
    dragFromTo(onPanel(kFreeSpot.x(), kFreeSpot.y()), onPanel(kFreeSpot.x(), kFreeSpot.y()) + QPoint(200, 120));
    EXPECT_EQ(toolBar->pos(), before);
}

TEST_F(ToolBarWindow, InOverlayModeAFreeSpotDragsAndAControlTakesItsPress)
{
    enterOverlay();
    EXPECT_TRUE(main->TransparentForm());
    const QPoint before = toolBar->pos();
    const QPoint from = onPanel(kFreeSpot.x(), kFreeSpot.y());
    dragFromTo(from, from + QPoint(240, 100));
    // The whole distance must arrive, not just some movement; the panel may follow the mouse a
    // little later, hence the wait.
    EXPECT_TRUE(orvo::testing::waitUntil([&] { return toolBar->pos() == before + QPoint(240, 100); }))
        << "at " << toolBar->pos().x() << "," << toolBar->pos().y();

    // The first drag moved the panel, so its new place is the one to compare with.
    const QPoint moved = toolBar->pos();
    QSignalSpy printClicks(toolBar->btnPrint, &SkinButton::clicked);
    orvo::testing::pressMouseAt(centreOf(toolBar->btnPrint));
    EXPECT_TRUE(toolBar->btnPrint->isMousePressed()) << "the press reached the button";
    // A slip of a few pixels inside the button still counts as a click, but would shift the panel
    // if the press had started a drag.
    orvo::testing::moveMouseTo(centreOf(toolBar->btnPrint) + QPoint(3, 2));
    orvo::testing::releaseMouseAt(centreOf(toolBar->btnPrint) + QPoint(3, 2));
    settle();
    EXPECT_EQ(printClicks.size(), 1);
    EXPECT_EQ(toolBar->pos(), moved) << "no drag from a control";
}

TEST_F(ToolBarWindow, InSetUpModeADoubleClickOnTheBallDoesNotCollapse)
{
    // The same double click as in the next test, but without enterOverlay(): on a docked panel it
    // neither collapses the panel nor locks the main window.
    doubleClickAt(ballCentre());
    EXPECT_FALSE(toolBar->Collapsed());
    EXPECT_FALSE(main->TransparentWnd());
}

TEST_F(ToolBarWindow, ADoubleClickOnTheBallLocksIntoTheBallAndAnotherUnlocks)
{
    enterOverlay();
    // Kept to show at the end that the round trip through the ball gives back exactly this size.
    const QSize expanded = toolBar->size();
    keepForDocs("tool-bar-expanded.png", toolBar->geometry().adjusted(-20, -20, 20, 20));
    // Elsewhere on the expanded panel: nothing.
    doubleClickAt(onPanel(kFreeSpot.x(), kFreeSpot.y()));
    EXPECT_FALSE(toolBar->Collapsed());

    doubleClickAt(ballCentre());
    ASSERT_TRUE(toolBar->Collapsed());
    // The collapsed window is as large as the ball's picture, 110 by 110 in design units, and has
    // a home of its own at (120, 65).
    EXPECT_EQ(toolBar->size(), QSize(ScaleValue(110), ScaleValue(110)));
    EXPECT_EQ(toolBar->pos(), QPoint(ScaleValue(120) + MarginX, ScaleValue(65) + MarginY));
    // Collapsing does two things at once: the panel shrinks, and the main window is locked, which
    // makes it let clicks through. Overlay mode itself goes on, so the magnifier support stays
    // active.
    EXPECT_TRUE(main->TransparentWnd());
    EXPECT_TRUE(isClickThrough(main.get()));
    EXPECT_TRUE(toolBar->SysMonitor()->UndoActive()) << "gesture undo while locked";
    EXPECT_TRUE(toolBar->SysMonitorMagActive()) << "still in overlay mode";
    EXPECT_EQ(visibleControls(), (QList<QString>{"btnMinimize", "btnClose"}));
    settle();
    keepForDocs("tool-bar-collapsed.png", toolBar->geometry().adjusted(-20, -20, 20, 20));
    EXPECT_EQ(main->workArea->mouseInteraction(), MouseInteraction::None);

    // A real click on the main window's place lands in the window beneath.
    settle();
    // Drops earlier presses, so that the count of 1 belongs to the click that follows.
    beneath->presses.clear();
    orvo::testing::clickAt(beneath->geometry().center());
    EXPECT_EQ(beneath->presses.size(), 1u) << "the locked main window lets the click through";

    // Both collapsed buttons take a real press (released off them, so neither acts).
    for (SkinButton* button : {toolBar->btnMinimize, toolBar->btnClose}) {
        SCOPED_TRACE(button->objectName().toStdString());
        const QPoint centre = centreOf(button);
        EXPECT_TRUE(toolBar->geometry().contains(centre));
        orvo::testing::pressMouseAt(centre);
        EXPECT_TRUE(button->isMousePressed());
        // The buttons are 24 design units high, so at scale 1 their edge is 12 from the centre and
        // 40 is well outside. Released on the button, the press would minimize the program or
        // start Close.
        orvo::testing::moveMouseTo(centre + QPoint(0, 40));
        orvo::testing::releaseMouseAt(centre + QPoint(0, 40));
        EXPECT_FALSE(button->isMousePressed());
    }

    // Locked, anywhere on the ball expands and unlocks, and overlay mode stays.
    doubleClickAt(toolBar->mapToGlobal(QPoint(toolBar->width() / 2, toolBar->height() * 3 / 4)));
    ASSERT_FALSE(toolBar->Collapsed());
    EXPECT_FALSE(main->TransparentWnd());
    EXPECT_FALSE(isClickThrough(main.get()));
    EXPECT_TRUE(toolBar->TransparentForm());
    EXPECT_FALSE(toolBar->SysMonitor()->UndoActive());
    EXPECT_EQ(toolBar->size(), expanded);
    // The layers can be moved and resized with the mouse again; while locked the surface took no
    // mouse work at all.
    EXPECT_EQ(main->workArea->mouseInteraction(), MouseInteraction::MoveResizeLayers);
}

TEST_F(ToolBarWindow, TheSliderBlendsTheLockedMainWindowAndUnlockingGivesTheLayersBack)
{
    enterOverlay();
    TOrvoCustomView* view = toolBar->CurrentView();
    // Two layers, so that the loops below show the value reaching more than the first one above
    // the background.
    for (int i = 0; i < 2; ++i) {
        const int index = main->workArea->addLayer();
        main->workArea->layer(index).bitmap = Bitmap(10, 10);
    }
    toolBar->SetCollapsed(true);
    ASSERT_TRUE(main->TransparentWnd());
    EXPECT_DOUBLE_EQ(main->windowOpacity(), 1.0) << "255: no blending";
    // Enabled by hand, so that the test does not depend on what else would enable it.
    toolBar->slider->setEnabled(true);
    const struct {
        int position;
        double opacity;
    } cases[] = {{128, 128 / 255.0}, {40, 40 / 255.0}, {255, 1.0}, {0, 0.0}};
    // While locked, the opacity is position / 255: 128 gives about 0.50 and 40 about 0.16. At 255
    // blending is switched off altogether. The tolerance of 0.01 is about two and a half slider
    // steps.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        toolBar->slider->setPosition(c.position);
        EXPECT_EQ(view->Transparency(), c.position);
        EXPECT_NEAR(main->windowOpacity(), c.opacity, 0.01);
        EXPECT_EQ(main->AlphaBlend(), c.position != 255);
    }

    // The value sits in one place at a time: on the window while locked, on the layers while
    // unlocked. Applied in both, 100 would count twice and give about 0.15 instead of 0.39.
    toolBar->slider->setPosition(100);
    toolBar->SetCollapsed(false);
    EXPECT_DOUBLE_EQ(main->windowOpacity(), 1.0);
    EXPECT_FALSE(main->AlphaBlend());
    // Starts at 1 because layer 0 is the background, which is not faded.
    for (int i = 1; i < main->workArea->layerCount(); ++i)
        EXPECT_EQ(main->workArea->layer(i).Transparency, 100) << "layer " << i;

    // Locking with a see-through view blends the window and draws the layers opaque.
    toolBar->SetCollapsed(true);
    EXPECT_NEAR(main->windowOpacity(), 100 / 255.0, 0.01);
    for (int i = 1; i < main->workArea->layerCount(); ++i)
        EXPECT_EQ(main->workArea->layer(i).Transparency, 255) << "layer " << i;
    // Leaves the main window unlocked before the windows are taken down.
    toolBar->SetCollapsed(false);
}

TEST_F(ToolBarWindow, UnlockedTheSliderGivesItsValueToEveryLayerAboveTheBackground)
{
    enterOverlay();
    main->workArea->layer(main->workArea->addLayer()).bitmap = Bitmap(4, 4);
    // Brings the enabled states up to date with the current view and contour, which is what the
    // next two checks read.
    toolBar->UpdateSliders();
    EXPECT_TRUE(toolBar->slider->isEnabled()) << "there is a current view";
    EXPECT_FALSE(toolBar->slideThickness->isEnabled()) << "no outline contour is current";
    toolBar->slider->setPosition(77);
    EXPECT_EQ(main->workArea->layer(1).Transparency, 77);
    EXPECT_EQ(main->workArea->layer(0).Transparency, 255) << "the background keeps its own";
    EXPECT_DOUBLE_EQ(main->windowOpacity(), 1.0);
}

TEST_F(ToolBarWindow, MagnifierSupportIsOnInOverlayModeOnlyAndSendsNoKeyUnasked)
{
    // The listener has to exist before the modes change, since it can record only what is sent
    // while it listens. Clear() drops strokes left from earlier.
    test::KeyListener keys;
    keys.Clear();
    // The starting point: if another program already held the wheel, finding it grabbed in overlay
    // mode would prove nothing.
    EXPECT_FALSE(wheelGrabbedByAnother()) << "set-up mode";
    enterOverlay();
    EXPECT_TRUE(toolBar->SysMonitorMagActive());
    EXPECT_TRUE(wheelGrabbedByAnother()) << "overlay mode takes the wheel";
    // Leaving overlay mode has to undo everything: the support stops, the grab is released and the
    // panel goes home.
    toolBar->SetTransparentForm(false);
    settle();
    EXPECT_FALSE(toolBar->SysMonitorMagActive());
    EXPECT_FALSE(wheelGrabbedByAnother()) << "no grab left";
    EXPECT_EQ(toolBar->pos(), QPoint(ScaleValue(95) + MarginX, ScaleValue(50) + MarginY)) << "docked again";
    settle();
    EXPECT_TRUE(keys.Strokes().empty()) << "no wheel was turned: no zoom key, no reset: "
                                        << test::Describe(keys.Strokes());
}

TEST_F(ToolBarWindow, OnADesktopWithoutAKnownZoomOverlayModeGrabsNothing)
{
    main->SetToolBar(nullptr);
    // The new tool bar is built before the assignment deletes the old one, so for a moment both
    // exist. The main window's pointer was cleared first and never refers to the deleted one.
    toolBar = makeToolBar(nullptr);
    main->SetToolBar(toolBar.get());
    // The start timer has already run for the first tool bar, so its work, handing over the
    // project and entering set-up mode, is repeated here by hand.
    toolBar->SetViewList(main->ViewList());
    toolBar->SetTransparentForm(false);
    enterOverlay();
    // The support counts as active even though there is no zoom to drive; what must not happen is
    // taking the wheel from the desktop.
    EXPECT_TRUE(toolBar->SysMonitorMagActive());
    EXPECT_FALSE(wheelGrabbedByAnother());
}

TEST_F(ToolBarWindow, KeysReleasedOnTheToolBarActOnTheDrawingSurface)
{
    const int index = main->workArea->addLayer();
    main->workArea->layer(index).bitmap = Bitmap(10, 10);
    main->workArea->setCurrentLayer(index);
    const int x = main->workArea->layer(index).PosX;
    // Sent as a release without a press, because the action hangs on the release. It goes to the
    // tool bar, yet the layer in the main window moves.
    QTest::keyRelease(toolBar.get(), Qt::Key_Right);
    EXPECT_EQ(main->workArea->layer(index).PosX, x + 5) << "the current layer moved";
    const int state = main->LayerState();
    QTest::keyRelease(toolBar.get(), Qt::Key_Space);
    // Three modes in a ring: 0, 1, 2 and back to 0.
    EXPECT_EQ(main->LayerState(), (state + 1) % 3);
}

// Counts the key events (shortcut checks, presses, releases) that the X server's auto-repeat
// made and that reach an object.
class RepeatCounter : public QObject {
public:
    // The watched object must outlive the counter, whose destructor still uses it to take the
    // filter off.
    explicit RepeatCounter(QObject* watched) : m_watched(watched) { watched->installEventFilter(this); }
    ~RepeatCounter() override { m_watched->removeEventFilter(this); }
    int events = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        const auto* key = dynamic_cast<const QKeyEvent*>(event);
        // The cast gives null for events that are not key events; the condition then adds 0,
        // otherwise 1 for a repeat.
        events += key && key->isAutoRepeat();
        // The event is passed on. Returning true would swallow it, and the tool bar would never
        // see the repeats it is tested against.
        return false;
    }

private:
    QObject* m_watched;
};

TEST_F(ToolBarWindow, AKeyHeldOnTheToolBarActsOnceAsOnTheMainWindow)
{
    const int index = main->workArea->addLayer();
    main->workArea->layer(index).bitmap = Bitmap(10, 10);
    // The keyboard on the panel, as after a click on it under a window manager.
    takeKeyboardFocus(toolBar.get());
    settle();
    ASSERT_TRUE(orvo::testing::waitUntil([&] { return QApplication::activeWindow() == toolBar.get(); }))
        << "the panel has the keyboard";
    Display* d = xDisplay();
    const struct {
        KeySym key;
        const char* what;
    } keys[] = {{XK_Right, "an arrow moves the current layer"}, {XK_space, "Space takes the next mouse mode"}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.what);
        main->workArea->setCurrentLayer(index);
        const int x = main->workArea->layer(index).PosX;
        const int state = main->LayerState();
        // The index of the undo history shows how many steps were recorded, so one that is
        // recorded without a visible effect is noticed too.
        const int steps = toolBar->History().index();
        // A new counter for each key, so the repeats of the arrow do not count for Space.
        RepeatCounter repeats(toolBar.get());
        // Held until the server has repeated it a few times, as a hand holding it for a second.
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, k.key), True, CurrentTime);
        XFlush(d);
        // Shortcut check, press and release count separately, so 8 events are only a few repeats,
        // but enough to tell one action from several.
        const bool repeated = orvo::testing::waitUntil([&] { return repeats.events >= 8; });
        // The key is let go before the result is asserted. Otherwise a failed wait would leave the
        // test and keep the key down on the server.
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, k.key), False, CurrentTime);
        XFlush(d);
        settle();
        ASSERT_TRUE(repeated) << "the X server repeated the held key";
        if (k.key == XK_Right) {
            // A move for each repeat would give 10 pixels or more.
            EXPECT_EQ(main->workArea->layer(index).PosX, x + 5) << "one step of 5 pixels";
            EXPECT_EQ(toolBar->History().index(), steps + 1) << "one undo step";
        } else {
            EXPECT_EQ(main->LayerState(), (state + 1) % 3) << "one mode on";
            EXPECT_EQ(toolBar->History().index(), steps);
        }
    }
}

TEST_F(ToolBarWindow, TheColourPickerOpensBesideTheColourButtonWhereverThePanelStands)
{
    CreatePickers(*main, *toolBar, *toolBar);
    QWidget* picker = main->ColorPicker();
    ASSERT_TRUE(picker);
    enterOverlay();
    // The work area in screen coordinates, because the picker is a place on the screen to be
    // compared with it.
    const QRect area(main->workArea->mapToGlobal(QPoint(0, 0)), main->workArea->size());
    const QSize panel = toolBar->size();
    const struct {
        const char* where;
        QPoint panelAt; // the panel's top left, from the work area's
    } places[] = {
        {"home", toolBar->pos() - area.topLeft()},
        {"at the left edge", QPoint(0, ScaleValue(50))},
        {"at the right edge", QPoint(area.width() - panel.width(), ScaleValue(50))},
        {"the button near the bottom", QPoint(ScaleValue(800), area.height() - ScaleValue(850))},
        {"the button near the top", QPoint(ScaleValue(800), ScaleValue(20) - ScaleValue(807))},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.where);
        toolBar->move(area.topLeft() + place.panelAt);
        settle();
        // The button is enabled by a contour to colour; the click on it is the user's.
        toolBar->btnColor->setEnabled(true);
        orvo::testing::clickAt(centreOf(toolBar->btnColor));
        // The picker was closed at the end of the pass before, so seeing it visible means that
        // this click opened it.
        ASSERT_TRUE(orvo::testing::waitUntil([&] { return picker->isVisible(); })) << "the picker opened";
        const QRect shown(picker->mapToGlobal(QPoint(0, 0)), picker->size());
        const QRect button(toolBar->btnColor->mapToGlobal(QPoint(0, 0)), toolBar->btnColor->size());
        const QRect bar = toolBar->frameGeometry();
        EXPECT_TRUE(area.contains(shown)) << "wholly on the work area";
        EXPECT_FALSE(shown.intersects(bar)) << "not under the panel";
        // The two vertical ranges must share at least one row; equal centres are not asked for.
        EXPECT_TRUE(shown.top() <= button.bottom() && button.top() <= shown.bottom()) << "level with the button";
        // The distance between facing edges, whichever side the picker chose. left + width is used
        // because QRect's right() is one less.
        const int gap = shown.left() > bar.left() ? shown.left() - (bar.left() + bar.width())
                                                  : bar.left() - (shown.left() + shown.width());
        EXPECT_LE(gap, ScaleValue(27)) << "next to the panel";
        // The design's coordinates hold only on an unscaled screen without margins, and only with
        // the panel at home; otherwise the rules above have to do.
        if (ScreenScale == 1.0 && MarginX == 0 && MarginY == 0 && place.panelAt == places[0].panelAt)
            EXPECT_EQ(picker->pos(), QPoint(19, 777)) << "at home, the place of the design";
        main->CloseSelectColor();
    }
}

TEST_F(ToolBarWindow, HintsShowOnHoverWhileAnotherWindowIsActive)
{
    // Qt by default shows hints just in the active window, so the panel must not be the active one
    // for this to prove anything.
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), orvo::testing::kPatientWaitMs));
    ASSERT_FALSE(toolBar->isActiveWindow());
    for (SkinButton* button : {toolBar->btnNew, toolBar->btnLoad}) {
        SCOPED_TRACE(button->objectName().toStdString());
        ASSERT_FALSE(button->toolTip().isEmpty());
        orvo::testing::moveMouseTo(centreOf(button));
        // The text is compared as well, because the first button's hint may still be up when the
        // mouse reaches the second.
        EXPECT_TRUE(orvo::testing::waitUntil([&] { return QToolTip::isVisible() && QToolTip::text() == button->toolTip(); }))
            << "the hint of the button under the mouse";
    }
    EXPECT_FALSE(toolBar->isActiveWindow()) << "hovering did not activate the panel";
}

TEST_F(ToolBarWindow, TheCloseCommandIsRefused)
{
    // Without a window manager nobody would answer the request below, so the test is skipped if
    // none can be started.
    std::unique_ptr<orvo::testing::HelperProgram> wm = orvo::testing::startWindowManager();
    if (!wm || !wm->running())
        GTEST_SKIP() << "openbox is not installed";
    settle();
    // What a window manager's close button sends: WM_DELETE_WINDOW, asked of it by
    // _NET_CLOSE_WINDOW as a pager or a task bar does.
    Display* d = xDisplay();
    // Zeroed first, so the fields not set below go out as 0.
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = Window(toolBar->winId());
    close.xclient.message_type = XInternAtom(d, "_NET_CLOSE_WINDOW", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = CurrentTime;
    // The second value says who asks; 2 stands for a pager or a similar tool acting for the user.
    close.xclient.data.l[1] = 2;
    // Installed before the request goes out, so the close event cannot slip by uncounted.
    const orvo::testing::EventCounter closes(toolBar.get(), QEvent::Close);
    // Requests to the window manager are sent to the root window with these two masks, the ones
    // under which it listens there.
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &close);
    XSync(d, False);
    EXPECT_TRUE(orvo::testing::waitUntil([&] { return closes.count() > 0; })) << "the window manager asked the panel to close";
    settle();
    EXPECT_TRUE(toolBar->isVisible());
    // The same refusal without a window manager in between. A new event starts out as accepted, so
    // finding it not accepted means the panel turned it down.
    QCloseEvent event;
    QCoreApplication::sendEvent(toolBar.get(), &event);
    EXPECT_FALSE(event.isAccepted());
}

// The window's frame or the window itself: the child of the root window that holds it.
Window topLevelOf(Display* d, Window w)
{
    // A window manager puts a window inside a frame, perhaps several deep, so the loop climbs
    // until the parent is the root. A parent of 0 means that `w` is the root itself. If the query
    // fails, the window reached so far is returned.
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &count))
            return w;
        // The list is allocated by Xlib in every round, though only the parent is wanted here.
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            return w;
        w = parent;
    }
}

// Bottom to top, as X stacks them.
int stackingIndex(Display* d, Window w)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count);
    // The children of the root are frames, so a framed window is looked up by its frame; its own
    // id would not be in the list.
    const Window top = topLevelOf(d, w);
    // Stays -1 when the window is not among the children, which sorts it below every window that
    // is.
    int index = -1;
    for (unsigned i = 0; i < count; ++i)
        if (children[i] == top)
            index = int(i);
    if (children)
        XFree(children);
    return index;
}

TEST_F(ToolBarWindow, MinimizeTakesEveryWindowAndARestoreBringsThePanelBackOnTop)
{
    std::unique_ptr<orvo::testing::HelperProgram> wm = orvo::testing::startWindowManager();
    if (!wm || !wm->running())
        GTEST_SKIP() << "openbox is not installed";
    settle();
    orvo::testing::clickAt(centreOf(toolBar->btnMinimize));
    ASSERT_TRUE(orvo::testing::waitUntil([&] { return main->isMinimized(); }));
    // Either outcome will do: the panel may be minimized itself or just hidden along with the main
    // window.
    EXPECT_TRUE(orvo::testing::waitUntil([&] { return toolBar->isMinimized() || !toolBar->isVisible(); }))
        << "the panel goes with the program";

    main->showNormal();
    ASSERT_TRUE(orvo::testing::waitUntil([&] { return !main->isMinimized(); }));
    EXPECT_TRUE(orvo::testing::waitUntil([&] { return toolBar->isVisible() && !toolBar->isMinimized(); }));
    Display* d = xDisplay();
    // The window manager restacks in its own time.
    EXPECT_TRUE(orvo::testing::waitUntil([&] {
        // Both ids are resolved to their frames, so the panel is compared with the main window
        // whether or not either has one.
        return stackingIndex(d, Window(toolBar->winId())) > stackingIndex(d, Window(main->winId()));
    })) << "the panel above the main window";
}

TEST_F(ToolBarWindow, AfterALockAndAnUnlockTheMainWindowStaysBeneathThePanelThroughACapture)
{
    enterOverlay();
    doubleClickAt(ballCentre());
    ASSERT_TRUE(toolBar->Collapsed());
    doubleClickAt(toolBar->mapToGlobal(QPoint(toolBar->width() / 2, toolBar->height() * 3 / 4)));
    ASSERT_FALSE(toolBar->Collapsed());
    // Locking and unlocking changed the main window's stay-on-top flag; the capture on the next
    // activation takes both windows off the screen and puts them back.
    main->UpdateBackImage(true);
    settle();

    Display* d = xDisplay();
    // The id is asked for anew at each poll, so a native window that was made again in the
    // meantime is still found.
    const auto stackedAt = [d](QWidget* window) { return stackingIndex(d, Window(window->windowHandle()->winId())); };
    EXPECT_TRUE(orvo::testing::waitUntil([&] { return stackedAt(toolBar.get()) > stackedAt(main.get()); }))
        << "the panel above the main window";
    const QPoint centre = centreOf(toolBar->btnPrint);
    // Stacking is one proof, input the other: with the main window on top, this press would land
    // there. It is released 60 pixels lower, so that nothing is printed.
    orvo::testing::pressMouseAt(centre);
    EXPECT_TRUE(toolBar->btnPrint->isMousePressed()) << "the press reached the panel, not the main window";
    orvo::testing::moveMouseTo(centre + QPoint(0, 60));
    orvo::testing::releaseMouseAt(centre + QPoint(0, 60));
}

TEST_F(ToolBarWindow, HoverRecomposesOnlyWhenTheControlUnderTheMouseChanges)
{
    enterOverlay();
    Display* d = xDisplay();
    const QRect button(toolBar->mapToGlobal(toolBar->btnPrint->geometry().topLeft()), toolBar->btnPrint->size());
    const int y = button.center().y();
    // The path starts 6 pixels left of the button and ends 4 past its last column, so the mouse
    // enters once and leaves once.
    const int left = button.left() - 6;
    const int right = button.right() + 4;
    const auto moveTo = [&](int x, int atY) {
        const QPoint native = orvo::testing::nativeScreenPos(QPoint(x, atY));
        XTestFakeMotionEvent(d, -1, native.x(), native.y(), CurrentTime);
    };
    moveTo(left, y);
    settle();
    const int before = toolBar->ComposeCount();
    for (int i = 0; i < 1000; ++i) {
        // A thousand moves across the width of one button put many of them on the same column,
        // while the height wavers by one pixel either way. Recomposing for each move would run
        // into the hundreds.
        moveTo(left + (right - left) * i / 999, y + (i % 3) - 1);
        // Handles the moves in 20 batches along the way. Left to the end, Qt could merge them into
        // one and never see the mouse over the button.
        if (i % 50 == 0) {
            XSync(d, False);
            QCoreApplication::processEvents();
        }
    }
    settle();
    const int recompositions = toolBar->ComposeCount() - before;
    EXPECT_GE(recompositions, 1) << "the button's hover picture shows";
    // One for entering and one for leaving; more would mean that movement inside the button also
    // redraws.
    EXPECT_LE(recompositions, 2) << "in and out, not every pixel";
}

TEST_F(ToolBarWindow, TheMainWindowAsksByIntents)
{
    const struct {
        bool enabled;
        bool down;
        bool mode;
    } cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.enabled << c.down);
        // The button is enabled while it is pressed down and gets its final state last, so `down`
        // is set the same way in every case. The mode needs both: a pressed but disabled button
        // does not count.
        toolBar->btnAnnotation->setEnabled(true);
        toolBar->btnAnnotation->setDown(c.down);
        toolBar->btnAnnotation->setEnabled(c.enabled);
        EXPECT_EQ(toolBar->AnnotationMode(), c.mode);
        // The main window must give the tool bar's answer, not one of its own.
        EXPECT_EQ(main->IsAnnotationMode(), c.mode);
    }

    // Set on the surface and read from the tool bar's work, so the selection has to travel through
    // the main window's notice to the panel.
    main->workArea->setSelection(QRect(5, 6, 70, 80));
    EXPECT_EQ(toolBar->Work().LastSelection(), QRect(5, 6, 70, 80));
    EXPECT_TRUE(toolBar->btnNext->isEnabled()) << "a drawn selection lets the wizard go on";
}

} // namespace
} // namespace orvo
