/*
 * Drives selections on a drawing surface through simulated mouse input and direct calls, then
 * checks the rectangle, its layer and how often selectionChanged fires. A typical test adds a
 * layer, switches the mouse to Select, turns picture pixels into widget points and drags between
 * them. Expected rectangles are in pixels of the layer's picture, whatever size it is shown at.
 * Signal spies start after the setup, so their counts cover only the action under test.
 */
#include "surface_fixture.h"

#include <QSignalSpy>
#include <QTest>

namespace orvo::test {
namespace {

using SurfaceSelection = SurfaceTest;

// The widget position of a pixel of layer `index`'s picture.
QPoint pictureToWidgetPos(const DrawingSurface& s, int index, QPoint picture)
{
    const SurfaceLayer& l = s.layer(index);
    // Shown size over picture size: a picture 300 wide shown 600 wide gives 2.0, so picture pixel
    // (10, 20) lies 20 and 40 units from the layer's corner.
    const double sx = double(l.displayWidth()) / l.bitmap.width();
    const double sy = double(l.displayHeight()) / l.bitmap.height();
    return s.surfaceToWidget({l.PosX + int(picture.x() * sx), l.PosY + int(picture.y() * sy)});
}

TEST_P(SurfaceSelection, ADraggedRectangleIsReportedInThePixelsOfTheCurrentLayersPicture)
{
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        // Layer 0 stays and the layer of the previous pass goes, so both scales start from the
        // same stack.
        while (surface->layerCount() > 1)
            surface->removeLayer(1);
        // Centred like a calibration layer: (surface width - layer width) div 2 - margin.
        const int i = addLayer((surface->width() - 300 * scale) / 2 - surface->margin().x(),
                               (surface->height() - 200 * scale) / 2 - surface->margin().y(), 300, 200);
        surface->layer(i).ResizedWidth = 300 * scale;
        surface->layer(i).ResizedHeight = 200 * scale;
        surface->setMouseInteraction(MouseInteraction::Select);
        QSignalSpy changes(surface.get(), &DrawingSurface::selectionChanged);

        drag(pictureToWidgetPos(*surface, i, {10, 20}), pictureToWidgetPos(*surface, i, {40, 60}));
        EXPECT_EQ(surface->selection(), QRect(10, 20, 30, 40));
        EXPECT_EQ(surface->selectionLayer(), i);
        EXPECT_EQ(changes.count(), 1);
        surface->deselect();
    }
}

TEST_P(SurfaceSelection, SelectionIsKeptInsideThePicture)
{
    const int i = addLayer(100, 100, 200, 100);
    surface->setMouseInteraction(MouseInteraction::Select);
    // The drag ends beyond the 200 x 100 picture, so the size is cut to 200 - 150 and 100 - 50.
    drag(pictureToWidgetPos(*surface, i, {150, 50}), pictureToWidgetPos(*surface, i, {260, 140}));
    EXPECT_EQ(surface->selection(), QRect(150, 50, 50, 50));
}

TEST_P(SurfaceSelection, SetMovedOrDraggedItStaysInsideThePictureOfItsLayer)
{
    const int i = addLayer(100, 100, 200, 100);
    surface->setMouseInteraction(MouseInteraction::Select);
    surface->setSelection({150, 50, 100, 80});
    EXPECT_EQ(surface->selection(), QRect(150, 50, 50, 50)) << "set: cut to the picture";

    surface->setSelection({10, 10, 50, 30});
    surface->moveSelection(-20, 0);
    EXPECT_EQ(surface->selection(), QRect(0, 10, 50, 30)) << "a key move stops at the edge, size kept";
    // The furthest corner that still keeps the size is (200 - 50, 100 - 30).
    surface->moveSelection(500, 500);
    EXPECT_EQ(surface->selection(), QRect(150, 70, 50, 30));

    QSignalSpy changes(surface.get(), &DrawingSurface::selectionChanged);
    const QPoint inside = pictureToWidgetPos(*surface, i, {170, 80});
    drag(inside, inside - QPoint(400, 300));
    EXPECT_EQ(surface->selection(), QRect(0, 0, 50, 30)) << "a drag stops at the edge too";
    EXPECT_EQ(changes.count(), 1);
}

TEST_P(SurfaceSelection, DraggingInsideMovesItAndAGripResizesIt)
{
    const int i = addLayer(100, 100, 300, 200);
    surface->setMouseInteraction(MouseInteraction::Select);
    surface->setSelection({50, 40, 100, 60});
    QSignalSpy changes(surface.get(), &DrawingSurface::selectionChanged);

    const QPoint inside = pictureToWidgetPos(*surface, i, {100, 70});
    drag(inside, inside + QPoint(15, -10));
    EXPECT_EQ(surface->selection(), QRect(65, 30, 100, 60));
    EXPECT_EQ(changes.count(), 1);

    const QPoint bottomRight = pictureToWidgetPos(*surface, i, {165, 90});
    // After the move the selection ends at (65 + 100, 30 + 60), so this press lands on its corner
    // grip: the origin stays and the size grows by the drag.
    drag(bottomRight, bottomRight + QPoint(20, 30));
    EXPECT_EQ(surface->selection(), QRect(65, 30, 120, 90));
    EXPECT_EQ(changes.count(), 2);
}

TEST_P(SurfaceSelection, AClickBesideTheSelectionClearsIt)
{
    const int i = addLayer(100, 100, 300, 200);
    surface->setMouseInteraction(MouseInteraction::Select);
    surface->setSelection({50, 40, 100, 60});
    QSignalSpy changes(surface.get(), &DrawingSurface::selectionChanged);
    // (250, 180) is still on the picture but outside the selection, which ends at (150, 100).
    QTest::mouseClick(surface.get(), Qt::LeftButton, {}, pictureToWidgetPos(*surface, i, {250, 180}));
    EXPECT_FALSE(surface->hasSelection());
    EXPECT_EQ(surface->selectionLayer(), -1);
    EXPECT_EQ(changes.count(), 1);
}

TEST_P(SurfaceSelection, MoveAndDeselectReportTheChange)
{
    addLayer(100, 100, 300, 200);
    QSignalSpy changes(surface.get(), &DrawingSurface::selectionChanged);
    surface->moveSelection(5, 5);
    EXPECT_EQ(changes.count(), 0) << "nothing to move";
    surface->setSelection({10, 10, 20, 20});
    surface->moveSelection(-1, 5);
    EXPECT_EQ(surface->selection(), QRect(9, 15, 20, 20));
    surface->deselect();
    surface->deselect();
    // One signal each for the set, the move and the first deselect; the second deselect finds
    // nothing to clear.
    EXPECT_EQ(changes.count(), 3);
}

TEST_P(SurfaceSelection, RemovingTheSelectionsLayerClearsItAndInsertingBelowFollowsIt)
{
    addLayer(100, 100, 300, 200);
    const int i = addLayer(100, 100, 300, 200);
    surface->setSelection({1, 2, 3, 4});
    // The new layer takes index 1 and pushes the selected one up, so the selection's layer index
    // has to move with it or it would point at another picture.
    surface->insertLayer(1);
    EXPECT_EQ(surface->selectionLayer(), i + 1);
    surface->removeLayer(i + 1);
    EXPECT_FALSE(surface->hasSelection());
}

// The TEST_P bodies run only through this, once per entry of kSurfaceSizes.
INSTANTIATE_TEST_SUITE_P(Sizes, SurfaceSelection, ::testing::ValuesIn(kSurfaceSizes), surfaceSizeName);

} // namespace
} // namespace orvo::test
