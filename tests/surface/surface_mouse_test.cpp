/*
 * Drives the surface with synthetic mouse and key input and checks what it did to the layers and
 * what it reported. A test picks a mouse interaction, adds layers, finds widget positions with
 * boxPoint() or widgetPos(), and then sends a whole drag or single press, move and release steps.
 * Results are read from the layer fields, from the LayerEvents recorder and from signal spies.
 * Layer positions are in picture pixels while the input is in widget pixels, so the conversion
 * helpers keep the expected numbers the same for every surface size.
 */
#include "surface_fixture.h"

#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <numbers>

namespace orvo::test {
namespace {

using SurfaceMouse = SurfaceTest;

// Joins both coordinates so that one comparison covers them and a failure reports the pair.
QPoint posOf(const SurfaceLayer& l) { return {l.PosX, l.PosY}; }

TEST_P(SurfaceMouse, DraggingALayerMovesItAndReportsTheMove)
{
    surface->setMouseInteraction(MouseInteraction::MoveLayers);
    // This layer spans x 100 to 299 and y 100 to 249 and so contains the smaller one completely;
    // the press at the smaller one's centre, (180, 150), hits both.
    const int below = addLayer(100, 100, 200, 150);
    const int top = addLayer(150, 120, 60, 60);
    // Done before the recorder exists: the drag then has to change the current layer, and the
    // single ielSelected counted below can only come from it.
    surface->setCurrentLayer(0);
    LayerEvents events(*surface);

    const QPoint from = boxPoint(top, 0.5, 0.5);
    drag(from, from + QPoint(37, 21));
    EXPECT_EQ(surface->currentLayer(), top) << "the topmost layer under the mouse is taken";
    // The layer moves by exactly the mouse's distance: 150 + 37 = 187 and 120 + 21 = 141.
    EXPECT_EQ(posOf(surface->layer(top)), QPoint(187, 141));
    EXPECT_EQ(posOf(surface->layer(below)), QPoint(100, 100));
    EXPECT_EQ(events.count(LayerEvent::ielSelected), 1);
    // How many of these arrive depends on how many mouse moves the drag sends, so only a lower
    // bound is checked, unlike the single final report.
    EXPECT_GE(events.count(LayerEvent::ielMoving), 1);
    ASSERT_EQ(events.count(LayerEvent::ielMoved), 1);
    EXPECT_EQ(events.events.back(), std::make_pair(top, LayerEvent::ielMoved));
}

TEST_P(SurfaceMouse, LockedAndUnselectableLayersStayPut)
{
    surface->setMouseInteraction(MouseInteraction::MoveLayers);
    const int locked = addLayer(100, 100, 80, 80);
    surface->layer(locked).Locked = true;
    drag(boxPoint(locked, 0.5, 0.5), boxPoint(locked, 0.5, 0.5) + QPoint(30, 30));
    // Locking stops the move but not the picking: the layer is still the current one.
    EXPECT_EQ(surface->currentLayer(), locked);
    EXPECT_EQ(posOf(surface->layer(locked)), QPoint(100, 100));

    const int hidden = addLayer(300, 100, 80, 80);
    surface->layer(hidden).Selectable = false;
    // Starting from another layer makes the fall back to the background a visible change.
    surface->setCurrentLayer(locked);
    drag(boxPoint(hidden, 0.5, 0.5), boxPoint(hidden, 0.5, 0.5) + QPoint(30, 30));
    EXPECT_EQ(surface->currentLayer(), 0) << "a click beside every selectable layer picks the background";
    EXPECT_EQ(posOf(surface->layer(hidden)), QPoint(300, 100));
}

TEST_P(SurfaceMouse, NothingMovesWithoutALayerInteraction)
{
    const int i = addLayer(100, 100, 80, 80);
    // Both modes use the same layer, so a move in the first round would also fail the second.
    for (MouseInteraction mode : {MouseInteraction::None, MouseInteraction::Select}) {
        surface->setMouseInteraction(mode);
        drag(boxPoint(i, 0.5, 0.5), boxPoint(i, 0.5, 0.5) + QPoint(30, 30));
        EXPECT_EQ(posOf(surface->layer(i)), QPoint(100, 100));
    }
}

TEST_P(SurfaceMouse, ResizingFromEachGripMovesOnlyItsEdges)
{
    struct Case {
        const char* grip;
        // Where the grip sits, as fractions of the box's width and height: (0, 0) is the top-left
        // corner and (1, 0.5) the middle of the right edge.
        double fx, fy;
        QRect box; // after dragging the grip by (+20, +10), surface-picture pixels
    };
    // Each case starts from x 200, y 150 and 100 x 80. Dragging the top-left grip by (20, 10)
    // moves the left and top edges, giving (220, 160) and 80 x 70, while the right edge stays at
    // 300 and the bottom one at 230. A grip in the middle of an edge ignores the movement along
    // that edge, so "top" keeps x and width.
    const Case cases[] = {
        {"top-left", 0, 0, {220, 160, 80, 70}},    {"top-right", 1, 0, {200, 160, 120, 70}},
        {"bottom-right", 1, 1, {200, 150, 120, 90}}, {"bottom-left", 0, 1, {220, 150, 80, 90}},
        {"top", 0.5, 0, {200, 160, 100, 70}},      {"right", 1, 0.5, {200, 150, 120, 80}},
        {"bottom", 0.5, 1, {200, 150, 100, 90}},   {"left", 0, 0.5, {220, 150, 80, 80}},
    };
    surface->setMouseInteraction(MouseInteraction::MoveResizeLayers);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grip);
        // The background cannot be removed, so the loop takes away index 1 until it is the only
        // layer left.
        while (surface->layerCount() > 1)
            surface->removeLayer(1);
        const int i = addLayer(200, 150, 50, 40);
        surface->layer(i).ResizedWidth = 100; // displayed at twice the picture's size
        surface->layer(i).ResizedHeight = 80;
        // Created anew for each case, so the count below belongs to one drag.
        LayerEvents events(*surface);
        const QPoint grip = boxPoint(i, c.fx, c.fy);
        drag(grip, grip + QPoint(20, 10));
        const SurfaceLayer& l = surface->layer(i);
        EXPECT_EQ(QRect(l.PosX, l.PosY, l.displayWidth(), l.displayHeight()), c.box);
        EXPECT_EQ(l.bitmap.width(), 50) << "resizing never touches the picture";
        EXPECT_EQ(events.count(LayerEvent::ielResized), 1);
    }
}

TEST_P(SurfaceMouse, ResizingARotatedLayerKeepsTheOppositeCornerOnScreen)
{
    surface->setMouseInteraction(MouseInteraction::MoveResizeLayers);
    const int i = addLayer(300, 200, 100, 60);
    // The mouse moves along the screen's axes but the box grows along its own turned ones. A new
    // size also shifts the centre that the layer turns around, so the position has to be corrected
    // for the opposite corner to stay in place.
    surface->layer(i).Rotate = 30;
    const QPoint fixedBefore = boxPoint(i, 0, 0);
    const QPoint grip = boxPoint(i, 1, 1);
    drag(grip, grip + QPoint(25, 15));
    // Proves that the drag did resize; without it an unmoved corner would mean nothing.
    EXPECT_NE(surface->layer(i).displayWidth(), 100);
    const QPoint fixedAfter = boxPoint(i, 0, 0);
    // Positions are whole pixels, so a small rounding error is allowed.
    EXPECT_LE((fixedAfter - fixedBefore).manhattanLength(), 2);
}

TEST_P(SurfaceMouse, TurningACornerGripRotatesAroundTheCentre)
{
    surface->setMouseInteraction(MouseInteraction::MoveRotateLayers);
    const int i = addLayer(300, 200, 100, 60);
    LayerEvents events(*surface);
    const QPointF centre = boxPoint(i, 0.5, 0.5);
    // The centre is at picture position (350, 230) and this corner at (400, 200), so the arm
    // between them is (50, -30).
    const QPointF corner = boxPoint(i, 1, 0);

    // Walk the corner a quarter turn counter-clockwise along its circle.
    press(corner.toPoint());
    const QPointF arm = corner - centre;
    for (int step = 1; step <= 9; ++step) {
        // The y axis points down, so a negative angle turns the arm counter-clockwise, the
        // direction in which Rotate grows.
        const double a = -step * 10.0 * std::numbers::pi / 180.0; // negative: counter-clockwise on screen
        const QPointF p(centre.x() + arm.x() * std::cos(a) - arm.y() * std::sin(a),
                        centre.y() + arm.x() * std::sin(a) + arm.y() * std::cos(a));
        moveTo(p.toPoint());
    }
    // The exact quarter turn without sines: the arm (50, -30) becomes (-30, -50).
    const QPointF end(centre.x() + arm.y(), centre.y() - arm.x());
    release(end.toPoint());

    const SurfaceLayer& l = surface->layer(i);
    // The arm is about 58 pixels long, so rounding a mouse position by half a pixel already turns
    // it by about half a degree.
    EXPECT_NEAR(l.Rotate, 90.0, 1.0);
    // The position describes the box before turning, so a rotation around the centre leaves it
    // alone.
    EXPECT_EQ(posOf(l), QPoint(300, 200)) << "the centre stays where it was";
    EXPECT_EQ(l.bitmap.width(), 100) << "the rotation is never baked into the picture";
    EXPECT_EQ(events.count(LayerEvent::ielRotated), 1);
}

TEST_P(SurfaceMouse, GroupedDragMovesEveryGroupedLayerAndNoOther)
{
    struct Case {
        bool grouping;
        QPoint second; // where the other grouped layer ends up
    };
    // With grouping on, the second layer follows by the same (30, -20), from (400, 100) to (430,
    // 80). With grouping off it stays, although its Grouped flag is still set.
    for (const Case& c : {Case{true, {430, 80}}, Case{false, {400, 100}}}) {
        SCOPED_TRACE(c.grouping);
        while (surface->layerCount() > 1)
            surface->removeLayer(1);
        surface->setMouseInteraction(MouseInteraction::MoveLayers);
        surface->setLayersGrouping(c.grouping);
        // Lies beneath both small layers but is not marked as grouped, so overlapping alone must
        // not carry it along.
        const int photo = addLayer(50, 50, 600, 500, {90, 90, 90, 255});
        const int a = addLayer(200, 100, 60, 60);
        const int b = addLayer(400, 100, 60, 60);
        surface->layer(a).Grouped = true;
        surface->layer(b).Grouped = true;
        drag(boxPoint(a, 0.5, 0.5), boxPoint(a, 0.5, 0.5) + QPoint(30, -20));
        EXPECT_EQ(posOf(surface->layer(a)), QPoint(230, 80));
        EXPECT_EQ(posOf(surface->layer(b)), c.second);
        EXPECT_EQ(posOf(surface->layer(photo)), QPoint(50, 50));
    }
}

// Collects the widget pixels repainted.
struct PaintSpy : QObject {
    explicit PaintSpy(QWidget& w) { w.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
    // Grows with each paint event until a test empties it.
    QRegion painted;
};

TEST_P(SurfaceMouse, ADragRepaintsOnlyWhatItTouched)
{
    surface->setMouseInteraction(MouseInteraction::MoveLayers);
    // A layer far from the drag, well outside the area that may be repainted.
    addLayer(600, 400, 200, 200, {10, 200, 10, 255});
    const int tooth = addLayer(100, 100, 40, 40);
    surface->repaint(); // nothing left to paint but what the drag asks for
    PaintSpy spy(*surface);
    const QPoint from = boxPoint(tooth, 0.5, 0.5);
    press(from);
    // The press itself may change frames and grips. Painting that at once and then emptying the
    // region leaves only what the moves cause.
    surface->repaint();
    spy.painted = QRegion();
    for (int step = 1; step <= 5; ++step) {
        moveTo(from + QPoint(4 * step, 0));
        // Lets the event loop deliver the paint for this step before the next move.
        QTest::qWait(10);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !spy.painted.isEmpty(); }, 15000));
    // Five steps of 4 pixels sweep the 40 pixel wide layer over 40 + 20 = 60 pixels. The 10 pixels
    // around that leave room for the frame and the grips.
    const QRect touched = QRect(widgetPos({100, 100}), QSize(60, 40)).adjusted(-10, -10, 10, 10);
    EXPECT_TRUE(touched.contains(spy.painted.boundingRect())) << "repainted beyond the tooth's path";
    release(from + QPoint(20, 0));
}

TEST_P(SurfaceMouse, ClicksReleasesAndKeysAreReported)
{
    QSignalSpy clicks(surface.get(), &DrawingSurface::clicked);
    QSignalSpy doubles(surface.get(), &DrawingSurface::doubleClicked);
    QSignalSpy releases(surface.get(), &DrawingSurface::mouseReleased);
    QSignalSpy keys(surface.get(), &DrawingSurface::keyReleased);

    QTest::mouseClick(surface.get(), Qt::LeftButton, {}, {120, 130});
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toPoint(), QPoint(120, 130));
    QTest::mouseClick(surface.get(), Qt::RightButton, {}, {50, 60});
    // The left click before also reported its release, so the right button's is the second one, at
    // index 1.
    ASSERT_EQ(releases.count(), 2);
    EXPECT_EQ(releases.at(1).at(0).value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(clicks.count(), 1) << "only the left button clicks";
    QTest::mouseDClick(surface.get(), Qt::LeftButton, {}, {70, 80});
    ASSERT_EQ(doubles.count(), 1);
    EXPECT_EQ(doubles.at(0).at(0).toPoint(), QPoint(70, 80));
    // The delay lets the double-click interval run out first, so this input is not joined to the
    // one before.
    QTest::mouseDClick(surface.get(), Qt::RightButton, {}, {75, 85}, QApplication::doubleClickInterval() + 50);
    EXPECT_EQ(doubles.count(), 1) << "only the left button double-clicks";
    // A double click whose release never came must not swallow the next click.
    QTest::mouseClick(surface.get(), Qt::LeftButton, {}, {90, 95}, QApplication::doubleClickInterval() + 50);
    // The count goes from one to two through this click alone: neither double click was reported
    // as a click.
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks.at(1).at(0).toPoint(), QPoint(90, 95));

    surface->setFocus();
    QTest::keyClick(surface.get(), Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(surface.get(), Qt::Key_A);
    // The modifier's own release is reported too; what matters is each key with its modifiers.
    std::vector<std::pair<int, Qt::KeyboardModifiers>> released;
    for (const QList<QVariant>& k : keys)
        if (k.at(0).toInt() != Qt::Key_Shift)
            released.emplace_back(k.at(0).toInt(), k.at(1).value<Qt::KeyboardModifiers>());
    const std::vector<std::pair<int, Qt::KeyboardModifiers>> expected = {
        {Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_A, Qt::NoModifier}};
    EXPECT_EQ(released, expected);
}

TEST_P(SurfaceMouse, AMeasuringLineTakesTwoClicksAndNothingElse)
{
    // Covers both ends of the line, so a click that got through to the layers would pick or move
    // this one.
    const int index = addLayer(100, 100, 200, 150);
    surface->setMouseInteraction(MouseInteraction::MoveResizeLayers);
    surface->setCurrentLayer(0);
    QSignalSpy drawn(surface.get(), &DrawingSurface::measureLineDrawn);
    QSignalSpy cancelled(surface.get(), &DrawingSurface::measureLineCancelled);
    QSignalSpy clicks(surface.get(), &DrawingSurface::clicked);
    QSignalSpy releases(surface.get(), &DrawingSurface::mouseReleased);
    LayerEvents events(*surface);

    surface->beginMeasureLine();
    const QPoint from = widgetPos({150, 120}), to = widgetPos({270, 170});
    QTest::mouseClick(surface.get(), Qt::LeftButton, {}, from);
    // The first click fixes the start, and from then on the line has a value.
    ASSERT_TRUE(surface->measureLine());
    moveTo(to);
    EXPECT_EQ(surface->measureLine()->second, QPointF(270, 170)) << "the line follows the mouse, in picture pixels";
    // Quickly: the second click comes as a double click.
    QTest::mouseDClick(surface.get(), Qt::LeftButton, {}, to);
    EXPECT_FALSE(surface->isMeasuring());
    // Measuring has already ended here, but the signal is delivered through the event loop, so it
    // has to be waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawn.count() == 1; }, 15000)) << "reported once the click is over";
    EXPECT_EQ(drawn.at(0).at(0).toPointF(), QPointF(150, 120));
    EXPECT_EQ(drawn.at(0).at(1).toPointF(), QPointF(270, 170));
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(releases.count(), 0);
    EXPECT_TRUE(events.events.empty()) << "the layer under the clicks was neither picked nor moved";
    EXPECT_EQ(surface->currentLayer(), 0);

    // Afterwards the mouse works as before.
    drag(boxPoint(index, 0.5, 0.5), boxPoint(index, 0.5, 0.5) + QPoint(10, 0));
    // The mode also allows resizing, but a drag from the centre is away from the grips and moves
    // the layer from 100 to 110.
    EXPECT_EQ(surface->layer(index).PosX, 110);

    // The right button and Escape give the line up.
    surface->beginMeasureLine();
    // This cancels before the first point is set, and Escape below cancels after it. Each must
    // give one signal, hence the count of two.
    QTest::mouseClick(surface.get(), Qt::RightButton, {}, from);
    EXPECT_FALSE(surface->isMeasuring());
    surface->beginMeasureLine();
    QTest::mouseClick(surface.get(), Qt::LeftButton, {}, from);
    QTest::keyClick(surface.get(), Qt::Key_Escape);
    EXPECT_FALSE(surface->isMeasuring());
    EXPECT_EQ(cancelled.count(), 2);
    QTest::qWait(20); // a second report would be queued: there is no event to wait for
    EXPECT_EQ(drawn.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SurfaceMouse, ::testing::ValuesIn(kSurfaceSizes), surfaceSizeName);

} // namespace
} // namespace orvo::test
