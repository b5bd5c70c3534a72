// The main window's place (always the work area) and its start: set-up mode, the start timer.
#include "main_window_fixture.h"

#include "model/orvo_views.h"
#include "platform/widgets/skin_button.h"
#include "skin/geometry.h"
#include "toolbar/tool_bar_design.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>

#include <X11/Xlib.h>

#include <functional>

namespace orvo::testing {
namespace {

// The tests show the fixture's main window and compare its place with the work area constants,
// asking both Qt and the X server because the two can disagree until events have been handled. The
// start is checked through the calls the fixture's tool bar records, compared as a whole list so
// that order and extra calls count. The tool bar has to be attached before the window is shown.
// The remaining tests check the two set-up buttons, the cycle of layer states and the clearing of
// layers.
QRect workArea() { return QRect(WorkAreaLeft, WorkAreaTop, WorkAreaWidth, WorkAreaHeight); }

// Where X itself has the window (not what Qt believes).
QRect xGeometry(QWidget* window)
{
    // This needs Qt's xcb platform; on another one there is no X11 interface and the pointer is
    // null.
    Display* display = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
    // Waits until the server has handled the requests sent so far, so the answer includes them.
    // False leaves queued events in place for Qt.
    XSync(display, False);
    Window root = 0, child = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    // The position given here is relative to the parent, which may be a window manager's frame.
    // The call also supplies the root window for the next step.
    XGetGeometry(display, Window(window->winId()), &root, &x, &y, &width, &height, &border, &depth);
    // Overwrites x and y with the window's corner in root coordinates: a window at 0, 0 inside a
    // frame at 40, 50 gives 40, 50.
    XTranslateCoordinates(display, Window(window->winId()), root, 0, 0, &x, &y, &child);
    // X gives native pixels; with Qt's high-DPI scaling Qt's are coarser.
    const qreal ratio = window->devicePixelRatioF();
    // With a ratio of 2, a native width of 3840 becomes 1920, comparable with what Qt reports.
    return QRect(qRound(x / ratio), qRound(y / ratio), qRound(width / ratio), qRound(height / ratio));
}

using MainWindowBounds = MainWindowTest;

TEST_F(MainWindowBounds, EveryMoveOrResizeLandsOnTheWorkArea)
{
    showMain();
    EXPECT_EQ(main->geometry(), workArea());
    // A child's geometry is relative to its parent, so the surface starts at 0, 0 wherever the
    // work area lies on the screen.
    EXPECT_EQ(main->workArea->geometry(), QRect(QPoint(0, 0), workArea().size()));
    EXPECT_TRUE(main->windowFlags().testFlag(Qt::FramelessWindowHint));

    // The attempts run one after another on the same window, so each also needs the one before it
    // to have been undone.
    const struct {
        const char* name;
        std::function<void(TfmMain&)> attempt;
    } attempts[] = {
        {"move", [](TfmMain& m) { m.move(100, 120); }},
        {"resize", [](TfmMain& m) { m.resize(300, 200); }},
        {"setGeometry", [](TfmMain& m) { m.setGeometry(5, 6, 700, 500); }},
        {"SetBounds", [](TfmMain& m) { m.SetBounds(10, 10, 20, 20); }},
        {"maximise", [](TfmMain& m) { m.showMaximized(); }},
        {"another program moves the X window",
         [](TfmMain& m) {
             Display* d = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
             // Sent straight to the X server, past Qt's own move and resize functions; Qt learns
             // of it only from the event that comes back.
             XMoveResizeWindow(d, Window(m.winId()), 40, 50, 640, 480);
             XSync(d, False);
         }},
    };
    for (const auto& a : attempts) {
        SCOPED_TRACE(a.name);
        a.attempt(*main);
        settle();
        // Polled, since putting the window back can take a round trip to the server. Both
        // geometries must be right in the same poll: Qt's alone could still be an old value, or
        // one that X never applied.
        EXPECT_TRUE(waitUntil([&] { return main->geometry() == workArea() && xGeometry(main.get()) == workArea(); }))
            << "Qt " << main->geometry().width() << "x" << main->geometry().height() << ", X "
            << xGeometry(main.get()).width() << "x" << xGeometry(main.get()).height();
    }
}

TEST_F(MainWindowBounds, StartsInSetUpModeAndHandsTheProjectToTheToolBar)
{
    showMain();
    EXPECT_EQ(main->BackImage(), QString("main-background"));
    EXPECT_FALSE(main->TransparentForm());
    EXPECT_FALSE(main->TransparentWnd());
    EXPECT_TRUE(main->btnHelp->isVisible());
    EXPECT_TRUE(main->btnInfo->isVisible());
    EXPECT_FALSE(main->workArea->layer(0).bitmap.isEmpty());
    // The background is layer 0; locked and not selectable, it stays out of the user's layer
    // editing.
    EXPECT_TRUE(main->workArea->layer(0).Locked);
    EXPECT_FALSE(main->workArea->layer(0).Selectable);
    // The view list is handed over before the form's state is set, and with no project named no
    // load follows.
    EXPECT_EQ(toolBar.calls, QStringList({"SetViewList", "SetTransparentForm(0)"}));
    // The tool bar must hold the main window's own list, not another with equal contents.
    EXPECT_EQ(toolBar.views, main->ViewList());
    EXPECT_EQ(main->ViewList()->MaxWidth(), ScaledWidth);
    EXPECT_EQ(main->ViewList()->MaxHeight(), ScaledHeight);
}

TEST_F(MainWindowBounds, OpensAProjectNamedFirstOnTheCommandLine)
{
    QTemporaryFile project;
    // A QTemporaryFile has no file and no name until it is opened, and the table below uses the
    // name.
    ASSERT_TRUE(project.open());
    // A missing file and a folder are passed on to the load just like a real project. The second
    // argument of the first case shows that only the first one counts.
    const struct {
        const char* name;
        QStringList arguments;
        QStringList calls;
    } cases[] = {
        {"an existing file", {project.fileName(), "ignored"},
         {"SetViewList", "SetTransparentForm(0)", "LoadFromFile(" + project.fileName() + ")"}},
        {"no such file: the load tells why", {"/no/such/project.cnt"},
         {"SetViewList", "SetTransparentForm(0)", "LoadFromFile(/no/such/project.cnt)"}},
        {"a folder: the load tells why", {QDir::tempPath()},
         {"SetViewList", "SetTransparentForm(0)", "LoadFromFile(" + QDir::tempPath() + ")"}},
        {"no argument", {}, {"SetViewList", "SetTransparentForm(0)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder outlives each window, so the calls of the previous case have to go first.
        toolBar.calls.clear();
        TfmMainOptions o = options();
        o.arguments = c.arguments;
        // The arguments are given at construction, so each case needs a window of its own. The new
        // one is built before the assignment destroys the old one.
        main = std::make_unique<TfmMain>(nullptr, o);
        main->SetToolBar(&toolBar);
        showMain();
        EXPECT_EQ(toolBar.calls, c.calls);
    }
}

TEST_F(MainWindowBounds, WithoutAToolBarItStaysInSetUpMode)
{
    // Null is an accepted value here. The empty call list below shows that the earlier tool bar is
    // no longer used.
    main->SetToolBar(nullptr);
    showMain();
    EXPECT_EQ(main->BackImage(), QString("main-background"));
    EXPECT_TRUE(main->btnHelp->isVisible());
    EXPECT_TRUE(toolBar.calls.isEmpty());
}

TEST_F(MainWindowBounds, HelpAndInfoButtonsAreSkinnedAndPlaced)
{
    for (SkinButton* button : {main->btnHelp, main->btnInfo}) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_FALSE(button->picture(SkinButton::PicNormal).isNull());
        EXPECT_FALSE(button->picture(SkinButton::PicDisabled).isNull());
        EXPECT_FALSE(button->picture(SkinButton::PicMouseOver).isNull());
        // Being children of the surface, the buttons have geometries in its coordinates, which is
        // why the expected places below leave out the work area's origin.
        EXPECT_EQ(button->parentWidget(), main->workArea);
    }
    // Scaled as the pictures are, by ScreenScale, and placed on the set-up picture where it is
    // centred in the work area.
    auto scaled = [](int v) { return ScaleValue(v); };
    // Without scaling the information button covers rows 519 to 546 and the help button starts at
    // 550, three free rows below.
    EXPECT_EQ(main->btnHelp->geometry(), QRect(MarginX + scaled(272), MarginY + scaled(550), scaled(29), scaled(29)));
    EXPECT_EQ(main->btnInfo->geometry(), QRect(MarginX + scaled(272), MarginY + scaled(519), scaled(29), scaled(28)));
    EXPECT_EQ(main->btnHelp->toolTip(), QString("Application Help"));
    EXPECT_EQ(main->btnInfo->toolTip(), QString("Application Information"));
}

// On every screen the two buttons stand beside the docked tool bar, not behind it (its picture
// ends on the buttons' first column on the design screen).
TEST_F(MainWindowBounds, HelpAndInfoButtonsAreNotBehindTheDockedToolBar)
{
    // The buttons must be visible and the window in place before their positions on the screen
    // mean anything.
    showMain();
    using namespace tool_bar_design;
    // Adding the work area's origin to the scaled place and the margins gives screen coordinates,
    // the same as mapToGlobal gives for the buttons.
    const QRect toolBar(QPoint(ScaleValue(kExpandedHomeX) + MarginX, ScaleValue(kExpandedHomeY) + MarginY) +
                            QPoint(WorkAreaLeft, WorkAreaTop),
                        QSize(ScaleValue(kFormWidth), ScaleValue(kFormHeight)));
    for (SkinButton* button : {main->btnHelp, main->btnInfo}) {
        SCOPED_TRACE(button->objectName().toStdString());
        ASSERT_TRUE(button->isVisible());
        const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
        // One shared column is allowed. QRect's right edge is inclusive, so a tool bar ending at
        // 272 and a button starting at 272 overlap by 1 and pass, while a tool bar ending at 273
        // overlaps by 2 and fails. Rectangles that do not meet give width 0.
        EXPECT_LE((onScreen & toolBar).width(), 1) << "tool bar right edge " << toolBar.right() << ", button left "
                                                   << onScreen.left();
        EXPECT_TRUE(main->screen()->availableGeometry().contains(onScreen));
    }
}

TEST_F(MainWindowBounds, LayerStateCyclesTheSurfaceInteraction)
{
    // The fourth entry repeats the first: state 3 wraps round to 0, as the i % 3 below expects.
    const MouseInteraction expected[] = {MouseInteraction::MoveLayers, MouseInteraction::MoveResizeLayers,
                                         MouseInteraction::MoveRotateLayers, MouseInteraction::MoveLayers};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        main->SetLayerState(i);
        EXPECT_EQ(main->LayerState(), i % 3);
        EXPECT_EQ(main->workArea->mouseInteraction(), expected[i]);
    }
}

TEST_F(MainWindowBounds, ClearLayersKeepsOnlyTheBackground)
{
    addSolidLayer(Qt::red, QRect(0, 0, 10, 10));
    addSolidLayer(Qt::blue, QRect(0, 0, 10, 10));
    main->ClearLayers();
    EXPECT_EQ(main->workArea->layerCount(), 1);
    // The current layer must go back to the background too, or its index could point at a layer
    // that has been removed.
    EXPECT_EQ(main->workArea->currentLayer(), 0);
}

} // namespace
} // namespace orvo::testing
