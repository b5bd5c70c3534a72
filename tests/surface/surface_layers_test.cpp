/*
 * Checks the surface's list of layers: which indices are valid, what happens to the current index
 * and to references when layers come and go, how a layer is filled from a plain record and turned
 * back into one, and when a change leads to a repaint. The surface comes from the shared fixture
 * with the background as layer 0, so added layers start at index 1. Every test runs once for each
 * entry of kSurfaceSizes.
 */
#include "surface_fixture.h"

#include <QPaintEvent>
#include <QTest>

namespace orvo::test {
namespace {

using SurfaceLayers = SurfaceTest;

TEST_P(SurfaceLayers, BackgroundLayerAlwaysExistsLockedAndNotSelectable)
{
    EXPECT_EQ(surface->layerCount(), 1);
    EXPECT_TRUE(surface->layer(0).Locked);
    EXPECT_FALSE(surface->layer(0).Selectable);
    EXPECT_THROW(surface->removeLayer(0), std::out_of_range);
    EXPECT_THROW(surface->layer(1), std::out_of_range);
    EXPECT_THROW(surface->setCurrentLayer(-1), std::out_of_range);
}

TEST_P(SurfaceLayers, InsertAndRemoveKeepTheLayersAndTheirReferences)
{
    const int a = addLayer(0, 0, 10, 10);
    const int b = addLayer(0, 0, 10, 10);
    // These references are compared by address after the insertion below, so growing the list must
    // not relocate the layer objects.
    SurfaceLayer& layerA = surface->layer(a);
    SurfaceLayer& layerB = surface->layer(b);
    layerA.Name = "a";
    layerB.Name = "b";

    // Inserting at 1 shifts a from 1 to 2 and b from 2 to 3, while the background keeps index 0.
    EXPECT_EQ(surface->insertLayer(1), 1);
    EXPECT_EQ(surface->currentLayer(), 1) << "the inserted layer becomes current";
    surface->layer(1).Name = "new";
    ASSERT_EQ(surface->layerCount(), 4);
    EXPECT_EQ(&surface->layer(2), &layerA);
    EXPECT_EQ(&surface->layer(3), &layerB);
    // Index 0 would put a layer beneath the background, and 5 would leave a gap after four layers.
    EXPECT_THROW(surface->insertLayer(0), std::out_of_range);
    EXPECT_THROW(surface->insertLayer(5), std::out_of_range);

    surface->setCurrentLayer(3);
    // Removing a layer below the current one lowers the current index from 3 to 2, which is still
    // b.
    surface->removeLayer(1);
    EXPECT_EQ(surface->currentLayer(), 2) << "the current layer stays the same layer";
    EXPECT_EQ(surface->layer(1).Name, "a");
    EXPECT_EQ(surface->layer(2).Name, "b");

    surface->removeLayer(2); // the current one: the layer below it becomes current
    EXPECT_EQ(surface->currentLayer(), 1);
    EXPECT_EQ(surface->layerCount(), 2);
}

TEST_P(SurfaceLayers, LayersConvertToAndFromTheRecordWithoutLoss)
{
    Layer record;
    record.Name = "tooth";
    record.ResizedWidth = 33;
    record.ResizedHeight = 44;
    record.Visible = false;
    record.VisibleBox = false;
    record.Selectable = false;
    record.Transparency = 77;
    record.PosX = -12;
    record.PosY = 345;
    record.RotateCenterX = 0.25;
    record.RotateCenterY = 0.75;
    record.fRotateCenterX = 0.1;
    record.fRotateCenterY = 0.9;
    record.ResizeCenterX = 0.3;
    record.ResizeCenterY = 0.6;
    record.Rotate = -77.5;
    record.Cropped = true;
    record.Locked = true;
    record.ClientAreaBox = {1, 2, 3, 4};
    record.MagnifyEnabled = true;
    record.MagnifyRate = 3.5;
    record.MagnifyStyle = 1;
    record.MagnifySource = 0;
    record.Operation = 0;
    record.ResampleFilter = 4;
    record.UseResampleFilter = true;
    record.IsMask = true;
    record.DrawOuter = true;
    record.bitmap = Bitmap(5, 6, true);

    const int i = surface->addLayer();
    // Set before assign(), so that an assignment that reset the flag would show.
    surface->layer(i).Grouped = true;
    surface->layer(i).assign(record);
    EXPECT_TRUE(surface->layer(i).Grouped) << "grouping belongs to the surface, not to the record";

    const Layer back = surface->layer(i);
    EXPECT_TRUE(back.sameRecord(record));
    // Both conversions pass the pixel buffer along instead of copying it.
    EXPECT_TRUE(back.bitmap.sharesBufferWith(record.bitmap));
}

// Counts paint events and collects what they painted.
struct PaintSpy : QObject {
    explicit PaintSpy(QWidget& w) { w.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent*>(e)->region();
        }
        // Returning false lets the event go on to the widget, so watching does not suppress the
        // painting.
        return false;
    }
    int paints = 0;
    QRegion painted;
};

TEST_P(SurfaceLayers, LockedUpdatesRepaintOnceAtTheLastUnlock)
{
    PaintSpy spy(*surface);
    surface->repaint(); // nothing left to paint from before
    // The repaint above was counted as well, so the counter starts again here.
    spy.paints = 0;
    // Locks nest: two calls need two unlocks before the added layer may cause a paint.
    surface->lockUpdate();
    surface->lockUpdate();
    addLayer(10, 10, 20, 20);
    surface->unlockUpdate();
    QTest::qWait(50); // a paint would be due by now: there is no event to wait for
    EXPECT_EQ(spy.paints, 0) << "still locked once";
    surface->unlockUpdate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return spy.paints > 0; }, 15000));
    EXPECT_FALSE(surface->isUpdateLocked());
}

TEST_P(SurfaceLayers, TheWheelChangesNothing)
{
    const int i = addLayer(10, 10, 20, 20);
    const QPoint at = boxPoint(i, 0.5, 0.5);
    QWheelEvent wheel(at, surface->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(surface.get(), &wheel);
    EXPECT_EQ(QPoint(surface->layer(i).PosX, surface->layer(i).PosY), QPoint(10, 10));
    // The picture's origin still maps to the margin, so nothing was scrolled.
    EXPECT_EQ(surface->margin(), surface->surfaceToWidget({0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, SurfaceLayers, ::testing::ValuesIn(kSurfaceSizes), surfaceSizeName);

} // namespace
} // namespace orvo::test
