// The calibration of two teeth of a view driven only by real clicks through the X server: the
// tooth picker's buttons, the box dragged on the surface, the tool bar's Next and Back, finalising.
#include "toolbar/workflow_fixture.h"

#include "app/main_window_picker_host.h"
#include "dialogs/tooth_selection.h"
#include "model/orvo_custom_view.h"
#include "model/orvo_tooth.h"
#include "platform/desktop/testing/x11_session.h"
#include "platform/surface/vector_object_format.h"

#include <QTest>

namespace orvo::testing {
namespace {

class CalibrationByClicks : public WorkflowTest {
protected:
    void SetUp() override
    {
        WorkflowTest::SetUp();
        CreatePickers(*main, *toolBar, *toolBar);
        toolBar->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(toolBar.get(), kPatientWaitMs));
    }

    TfmToothSelection* picker() const { return main->findChild<TfmToothSelection*>(); }

    static void clickOn(QWidget* control)
    {
        ASSERT_TRUE(control->isVisible()) << control->objectName().toStdString();
        clickAt(control->mapToGlobal(control->rect().center()));
    }

    // A box over `pictureRect` of the calibration layer, dragged with the real mouse.
    void dragBox(const QRect& pictureRect)
    {
        const QPoint from = surface()->mapToGlobal(widgetPosOf(1, pictureRect.topLeft()));
        const QPoint to = surface()->mapToGlobal(widgetPosOf(1, pictureRect.topLeft() + QPoint(pictureRect.width(), pictureRect.height())));
        pressMouseAt(from);
        for (int i = 1; i <= 4; ++i)
            moveMouseTo(from + (to - from) * i / 4);
        releaseMouseAt(to);
    }

    // Clicks Next and waits for what it leads to (entering overlay mode takes a capture).
    void clickNextUntil(const std::function<bool()>& done)
    {
        clickOn(toolBar->btnNext);
        ASSERT_TRUE(waitUntil(done));
        ASSERT_TRUE(syncWithServer()) << "the X server did not answer";
    }
};

TEST_F(CalibrationByClicks, TwoTeethPickedBoxedAppliedAndFinalised)
{
    buildProject();
    pages.photo = true; // on the photo page, with the pictures loaded
    toolBar->btnNext->setEnabled(true); // as it is while the pages are open
    clickNextUntil([&] { return picker()->isVisible(); });
    TOrvoCustomView* v = view(vtVestibular);
    ASSERT_EQ(toolBar->CurrentView(), v);
    TOrvoTooth* t11 = v->GetTeethByIndex(11);
    TOrvoTooth* t21 = v->GetTeethByIndex(21);
    ASSERT_TRUE(picker()->ToothButton(11)->isVisible());
    ASSERT_TRUE(picker()->ToothButton(21)->isVisible());
    ASSERT_FALSE(picker()->ToothButton(12)->isVisible());

    // Tooth 11: picked on the chart, boxed with the mouse, applied.
    clickOn(picker()->ToothButton(11));
    EXPECT_EQ(toolBar->CurrentTooth(), 11);
    dragBox(QRect(20, 30, 40, 50));
    ASSERT_TRUE(toolBar->btnNext->isEnabled());
    clickNextUntil([&] { return toolBar->TransparentForm(); });
    EXPECT_TRUE(t11->Active());
    EXPECT_EQ(t11->InitialRect(), (Rect{20, 30, 60, 80}));

    // Back to the same view's calibration: 11 shows placed, 21 comes next.
    clickOn(toolBar->btnBack);
    ASSERT_TRUE(waitUntil([&] { return !toolBar->TransparentForm() && picker()->isVisible(); }));
    ASSERT_EQ(toolBar->CurrentView(), v);
    EXPECT_TRUE(picker()->ToothButton(11)->isDown()) << "placed";
    clickOn(picker()->ToothButton(21));
    EXPECT_EQ(toolBar->CurrentTooth(), 21);
    EXPECT_TRUE(t11->Active()) << "a placed tooth stays placed";
    dragBox(QRect(120, 30, 40, 50));
    clickNextUntil([&] { return toolBar->TransparentForm(); });
    EXPECT_EQ(t21->InitialRect(), (Rect{120, 30, 160, 80}));
    ASSERT_TRUE(v->AllTheetsOk());

    // Finalised: the photo and both teeth over the capture.
    clickNextUntil([&] { return surface()->layerCount() == 4; });
    EXPECT_EQ(t11->LayerIndex(), 3);
    EXPECT_EQ(t21->LayerIndex(), 2);
}

// What the tool bar keeps of a view's markers when it leaves the view or saves it.
TEST_F(CalibrationByClicks, AViewKeepsAnotherProgramsBlockAndLosesADeletedMarker)
{
    buildProject();
    const std::vector<std::uint8_t> foreign = {0x11, 0x22, 0x00, 0x7F, 0x80, 0xFF, 0x41, 0x42};
    view(vtVestibular)->ObjectStream() = foreign;
    pages.photo = true;
    toolBar->btnNext->setEnabled(true);
    clickNextUntil([&] { return toolBar->CurrentView() == view(vtVestibular); });
    EXPECT_EQ(surface()->objectCount(), 0) << "the view opens, its markers not shown";
    toolBar->Work().SaveLayersToView();
    EXPECT_EQ(view(vtVestibular)->ObjectStream(), foreign) << "kept as it came";

    // The occlusal view with one marker of ours, which the user deletes before leaving it.
    view(vtOcclusar)->ObjectStream() = writeVectorObjects(std::vector<VectorObject>{surface()->objectDefaults()});
    toolBar->SetCurrentView(view(vtOcclusar));
    ASSERT_EQ(surface()->objectCount(), 1);
    surface()->removeObject(surface()->objectHandles().front());
    toolBar->SetCurrentView(view(vtVestibular));
    EXPECT_TRUE(view(vtOcclusar)->ObjectStream().empty()) << "a deleted marker does not come back";
    EXPECT_EQ(view(vtVestibular)->ObjectStream(), foreign);
}

} // namespace
} // namespace orvo::testing
