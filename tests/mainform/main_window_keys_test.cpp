// Keys released on the surface (or passed on by the tool bar) and the right button.
#include "main_window_fixture.h"

#include "model/orvo_contour.h"
#include "model/orvo_custom_view.h"
#include "model/orvo_views.h"

#include <QSignalSpy>
#include <QTest>

namespace orvo::testing {
namespace {

// Each test starts with the main window shown and one red 50 × 50 layer at (100, 100), above layer
// 0 and current.
class MainWindowKeys : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        showMain();
        main->workArea->setFocus();
        layer = addSolidLayer(Qt::red, QRect(100, 100, 50, 50));
    }
    // Sends no key press: the program acts on the release alone.
    void release(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyRelease(main->workArea, Qt::Key(key), modifiers);
    }
    // Reads the red layer by its stored index, so it still answers for that layer after a test has
    // made another one current.
    QPoint layerPos() const { return {main->workArea->layer(layer).PosX, main->workArea->layer(layer).PosY}; }
    int layer = 0;
};

// A plain arrow moves by 5 pixels and one with Shift by 1. The rows build on each other, so their
// order matters: x goes 100, 95, 96 and y goes 100, 95, 96, 101.
TEST_F(MainWindowKeys, ArrowsMoveTheCurrentLayerOnceEach)
{
    QSignalSpy notified(main->workArea, &DrawingSurface::layerNotify);
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        QPoint expected;
    } cases[] = {
        {Qt::Key_Left, {}, {95, 100}},         {Qt::Key_Up, {}, {95, 95}},
        {Qt::Key_Right, Qt::ShiftModifier, {96, 95}}, {Qt::Key_Down, Qt::ShiftModifier, {96, 96}},
        {Qt::Key_Down, {}, {96, 101}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        release(c.key, c.modifiers);
        EXPECT_EQ(layerPos(), c.expected);
        EXPECT_EQ(main->workArea->currentLayer(), layer);
    }
    // Five keys, five notifications: a move that was announced twice, or not at all, would show
    // here.
    EXPECT_EQ(notified.count(), 5);
    EXPECT_EQ(notified.first().at(0).toInt(), layer);
    EXPECT_EQ(notified.first().at(1).value<LayerEvent>(), LayerEvent::ielMoved);
    EXPECT_EQ(toolBar.edits, QStringList(5, QStringLiteral("Move"))) << "each move one step of the history";
}

TEST_F(MainWindowKeys, AHeldKeyMovesOnce)
{
    // The last argument marks the event as auto-repeat. sendEvent delivers it before returning, so
    // the position can be checked straight away.
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(main->workArea, &repeat);
    EXPECT_EQ(layerPos(), QPoint(100, 100)) << "auto-repeat releases do not count";
}

// Covers two cases: layer 0 being current, where the red layer above must stay put, and a layer
// that has no picture yet.
TEST_F(MainWindowKeys, NothingMovesWithoutAPictureAboveLayerZero)
{
    main->workArea->setCurrentLayer(0);
    release(Qt::Key_Left);
    release(Qt::Key_Space);
    EXPECT_EQ(layerPos(), QPoint(100, 100));
    EXPECT_EQ(main->LayerState(), 0);

    // Added without a bitmap, unlike the layers from addSolidLayer.
    const int empty = main->workArea->addLayer();
    release(Qt::Key_Left);
    EXPECT_EQ(main->workArea->layer(empty).PosX, 0);
    EXPECT_EQ(main->LayerState(), 0);
}

// The state runs 0, 1, 2 and back to 0. Space and the right button advance the same state, so they
// can be mixed; the middle button leaves it alone.
TEST_F(MainWindowKeys, SpaceAndRightButtonCycleTheLayerState)
{
    release(Qt::Key_Space);
    EXPECT_EQ(main->LayerState(), 1);
    EXPECT_EQ(main->workArea->mouseInteraction(), MouseInteraction::MoveResizeLayers);
    EXPECT_EQ(main->workArea->currentLayer(), layer);
    QTest::mouseClick(main->workArea, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(main->LayerState(), 2);
    QTest::mouseClick(main->workArea, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(main->LayerState(), 0);
    QTest::mouseClick(main->workArea, Qt::MiddleButton, {}, QPoint(5, 5));
    EXPECT_EQ(main->LayerState(), 0);
}

TEST_F(MainWindowKeys, WithASelectionOnlyTheArrowsActAndMoveTheSelection)
{
    // The selection moves by the same steps as a layer: Right takes x from 10 to 15, Shift+Up
    // takes y from 5 to 4, and the size stays 30 × 40.
    main->workArea->setSelection(QRect(10, 5, 30, 40)); // inside the 50 × 50 layer
    release(Qt::Key_Right);
    release(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(main->workArea->selection(), QRect(15, 4, 30, 40));
    // Overlay mode and a current view are what A and R need to reach the tool bar. With both in
    // place, only the selection can be what holds the keys back.
    toolBar.transparentForm = true;
    toolBar.currentView = main->ViewList()->Views(vtVestibular);
    toolBar.calls.clear();
    for (int key : {Qt::Key_Space, Qt::Key_A, Qt::Key_R})
        release(key);
    EXPECT_EQ(main->LayerState(), 0);
    EXPECT_EQ(layerPos(), QPoint(100, 100));
    EXPECT_EQ(toolBar.calls.filter("Axes").size() + toolBar.calls.filter("Rotate").size(), 0);
}

// A adds the axes when they are off and removes them when they are on, while R asks for the
// rotation either way. The whole call list is compared, so an extra call or a changed order fails
// too. Control is held with A to show that it does not stop the key.
TEST_F(MainWindowKeys, AAndRAskTheToolBarOnlyInOverlayModeWithAView)
{
    TOrvoCustomView* view = main->ViewList()->Views(vtVestibular);
    const struct {
        const char* name;
        bool overlay;
        bool withView;
        bool axesActive;
        QStringList calls;
    } cases[] = {
        {"set-up mode", false, true, false, {}},
        {"no current view", true, false, false, {}},
        {"axes off", true, true, false, {"TestAddAxes(0)", "FixedRotateLayers"}},
        {"axes on", true, true, true, {"TestRemoveAxes", "FixedRotateLayers"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        toolBar.transparentForm = c.overlay;
        toolBar.currentView = c.withView ? view : nullptr;
        toolBar.axesLayerActive = c.axesActive;
        toolBar.calls.clear();
        release(Qt::Key_A, Qt::ControlModifier);
        release(Qt::Key_R);
        EXPECT_EQ(toolBar.calls, c.calls);
    }
}

TEST_F(MainWindowKeys, ANeverSwitchesAViewThatShowsOnlyItsAxes)
{
    TOrvoCustomView* view = main->ViewList()->Views(vtVestibular);
    view->SetEnabled(true);
    // The lines get a picture and the other four contours are switched off, which leaves the axes
    // as all that the view shows. The ASSERT below confirms this before the key is tried.
    view->Contours(ctLines)->SetIEBitmap(solidBitmap(20, 20, Qt::black));
    for (TOrvoContourType type : {ctImage, ctInitial, ctOrdtodontic, ctProsthetic})
        view->Contours(type)->SetActive(false);
    ASSERT_TRUE(view->IsAxesSelected());
    // The same set-up as the rows above in which A does call the tool bar, so the empty list comes
    // from the view's state.
    toolBar.transparentForm = true;
    toolBar.currentView = view;
    toolBar.calls.clear();
    release(Qt::Key_A);
    EXPECT_TRUE(toolBar.calls.isEmpty());
}

TEST_F(MainWindowKeys, KeysOnTheWindowItselfActToo)
{
    // The first argument is null, so the handler has to work without it.
    main->workAreaKeyUp(nullptr, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(layerPos(), QPoint(101, 100)) << "the tool bar passes its keys on this way";
    // Sent to the window and not to the work area. One step, from 100 to 105, also shows that the
    // key is not handled twice.
    QTest::keyRelease(main.get(), Qt::Key_Down);
    EXPECT_EQ(layerPos(), QPoint(101, 105));
}

} // namespace
} // namespace orvo::testing
