// One view from start to end through real mouse events on the surface: two teeth cut out of the
// composed drawing, the overlay finalised, a tooth moved, resized and turned, and the model
// holding what the screen shows.
#include "workflow_fixture.h"

#include "model/orvo_custom_view.h"
#include "model/orvo_tooth.h"
#include "platform/surface/surface_geometry.h"
#include "platform/widgets/skin_button.h"

#include <QTest>

namespace orvo::testing {
namespace {

using WholeView = WorkflowTest;

TEST_F(WholeView, TwoTeethCutPlacedMovedResizedTurnedAndSaved)
{
    buildProject();
    leavePhotoPage();
    TOrvoCustomView* v = view(vtVestibular);
    TOrvoTooth* t11 = v->GetTeethByIndex(11);
    TOrvoTooth* t21 = v->GetTeethByIndex(21);

    // Tooth 11: picked, boxed with the mouse, applied.
    toolBar->SetCurrentTooth(11);
    drawSelection(QRect(20, 30, 40, 50));
    ASSERT_TRUE(toolBar->btnNext->isEnabled());
    toolBar->btnNext->click();
    ASSERT_TRUE(toolBar->TransparentForm());
    ASSERT_EQ(surface()->layerCount(), 2);
    EXPECT_EQ(t11->InitialRect(), (Rect{20, 30, 60, 80}));

    // Back to the calibration of the same view for tooth 21.
    toolBar->btnBack->click();
    ASSERT_FALSE(toolBar->TransparentForm());
    ASSERT_EQ(toolBar->CurrentView(), v);
    toolBar->SetCurrentTooth(21);
    drawSelection(QRect(120, 30, 40, 50));
    toolBar->btnNext->click();
    ASSERT_TRUE(v->AllTheetsOk());
    ASSERT_TRUE(toolBar->btnNext->isEnabled());

    // Finalised: photo, 21, 11.
    toolBar->btnNext->click();
    ASSERT_EQ(surface()->layerCount(), 4);
    ASSERT_EQ(t11->LayerIndex(), 3);

    // Move tooth 11 with the mouse.
    const SurfaceLayer& layer = surface()->layer(3);
    const QPoint start(layer.PosX, layer.PosY);
    const QPoint grab = widgetPosOf(3, QPoint(20, 25));
    drag(grab, grab + QPoint(-30, 12));
    EXPECT_EQ(QPoint(layer.PosX, layer.PosY), start + QPoint(-30, 12));
    EXPECT_EQ(surface()->currentLayer(), 3);

    // Resize it by its bottom-right grip.
    ASSERT_EQ(surface()->mouseInteraction(), MouseInteraction::MoveResizeLayers);
    const QPoint corner = boxPolygon(layer, displayedSize(layer, false), surface()->margin())[2].toPoint();
    drag(corner, corner + QPoint(20, 10));
    EXPECT_EQ(layer.displayWidth(), 60);
    EXPECT_EQ(layer.displayHeight(), 60);

    // Turn it: the right button twice brings the rotate mode, a corner grip turns.
    QTest::mouseClick(surface(), Qt::RightButton, {}, QPoint(3, 3));
    QTest::mouseClick(surface(), Qt::RightButton, {}, QPoint(3, 3));
    ASSERT_EQ(surface()->mouseInteraction(), MouseInteraction::MoveRotateLayers);
    surface()->setCurrentLayer(3);
    const QPolygonF box = boxPolygon(layer, displayedSize(layer, false), surface()->margin());
    const QPoint topRight = box[1].toPoint();
    drag(topRight, topRight + QPoint(-25, -25), 8);
    EXPECT_NE(layer.Rotate, 0.0);
    EXPECT_EQ(layer.bitmap.width(), 40) << "turned as a property, not baked";

    // Saved into the view: the model's records hold what the screen shows.
    toolBar->Work().SaveLayersToView();
    for (const TOrvoTooth* t : {t11, t21}) {
        SCOPED_TRACE(t->ToothIndex());
        EXPECT_TRUE(t->Layer().sameRecord(surface()->layer(t->LayerIndex())));
    }
    EXPECT_TRUE(v->ImageLayer().sameRecord(surface()->layer(1)));
    EXPECT_EQ(t11->Layer().ResizedWidth, 60);
    EXPECT_FALSE(views()->IsSaved());
}

} // namespace
} // namespace orvo::testing
