// The workplace's layer operations without a window: over a screen that only keeps layers and a
// panel that records what it was told, the way its two ports promise.
#include "workplace/workplace.h"

#include "model/model_fixture.h"
#include "model/orvo_custom_view.h"
#include "model/orvo_tooth.h"
#include "workplace/edit_history.h"
#include "workplace_ports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvo {
namespace {

using test::KeptLayers;
using test::RecordingPanel;


// Starts each test with a view entered but no tooth layers stacked yet, so the screen holds just
// its background. The order of the members matters: panel refers to screen, and work is given
// both, so work is built last and destroyed first. The view pointer belongs to project.
class WorkplaceLayers : public ::testing::Test {
protected:
    void SetUp() override
    {
        project = test::makeProject();
        view = test::viewWithTeeth(*project, {11, 12, 21});
        work.SetProject(project.get());
        work.EnterView(view);
    }
    // Reads the index from the tooth at the time of the call, so it follows a restacking; an index
    // kept from before would name another tooth's layer.
    int layerOf(int number) { return view->GetTeethByIndex(number)->LayerIndex(); }

    std::unique_ptr<TOrvoViews> project;
    TOrvoCustomView* view = nullptr;
    KeptLayers screen;
    RecordingPanel panel{screen};
    Workplace work{screen, panel};
};

// Moving a layer on the screen does not touch the tooth's record until SaveLayersToView copies it
// there. The second stacking builds from those records, with 12 at 1, 11 at 2 and 21 at 3, so the
// 321 survives only because it was saved first.
TEST_F(WorkplaceLayers, TheTeethAreStackedOnTheScreenAndAMovedOneGoesBackToItsOwnRecord)
{
    work.AddToothLayers(false, nullptr);
    ASSERT_EQ(screen.layerCount(), 4) << "the background and three teeth";
    EXPECT_EQ(layerOf(21), 1);
    EXPECT_EQ(layerOf(12), 2);
    EXPECT_EQ(layerOf(11), 3) << "tooth 11 highest";
    for (int i = 1; i < screen.layerCount(); ++i)
        EXPECT_EQ(screen.layer(i).Transparency, 200) << "drawn with the panel's transparency";

    screen.layer(layerOf(12)).PosX = 321;
    // Set by hand so that the check below shows whether copying the layers alone would clear the
    // flag.
    project->SetIsSaved(true);
    work.SaveLayersToView();
    EXPECT_EQ(view->GetTeethByIndex(12)->Layer().PosX, 321);
    EXPECT_NE(view->GetTeethByIndex(11)->Layer().PosX, 321);
    EXPECT_TRUE(project->IsSaved()) << "copying is no change; the move was";

    work.AddToothLayers(false, view->GetTeethByIndex(21));
    EXPECT_EQ(layerOf(21), 3) << "the tooth just calibrated on top";
    EXPECT_EQ(screen.layer(layerOf(12)).PosX, 321) << "stacked again where it was moved to";
}

// The cases depend on their order, as the second ungroups what the first grouped. The panel has no
// history here, so the edits run directly. The list of messages is compared whole and in order,
// the edit's label coming before the button changes, and is emptied after each case.
TEST_F(WorkplaceLayers, GroupingIsOneEditThatFlagsEveryToothLayerAndSwapsTheButtons)
{
    work.AddToothLayers(false, nullptr);
    panel.told.clear();
    const struct {
        bool group;
        bool grouped;
        MouseInteraction interaction;
        std::vector<std::string> told;
    } cases[] = {
        {true, true, MouseInteraction::MoveLayers, {"edit: Group the teeth", "Group off", "Ungroup on"}},
        {false, false, MouseInteraction::MoveLayers, {"edit: Ungroup the teeth", "SetLayerState", "Ungroup off", "Group on"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group ? "group" : "ungroup");
        if (c.group)
            work.GroupTeeth();
        else
            work.UngroupTeeth();
        EXPECT_EQ(screen.grouping, c.grouped);
        EXPECT_EQ(screen.interaction, c.interaction) << "ungrouping leaves the mouse's job to the layer state";
        for (int number : {11, 12, 21})
            EXPECT_EQ(screen.layer(layerOf(number)).Grouped, c.grouped) << number;
        EXPECT_EQ(panel.told, c.told);
        panel.told.clear();
    }
}

// CurrentLayer points into the screen's own layers, so it must become null once they are cleared
// instead of pointing at a layer that is gone. Having a calibration layer is tracked apart from
// that and lasts until LeaveViews.
TEST_F(WorkplaceLayers, TheCalibrationLayerIsFollowedOnlyWhileItIsOnTheScreen)
{
    work.InitCurrentLayer();
    ASSERT_NE(work.CurrentLayer(), nullptr);
    EXPECT_EQ(work.CurrentLayer(), &screen.layer(1));
    EXPECT_EQ(screen.current, 1);
    EXPECT_EQ(screen.interaction, MouseInteraction::MoveResizeLayers);

    work.ClearLayers();
    EXPECT_EQ(work.CurrentLayer(), nullptr) << "cleared off the screen: no longer followed";
    EXPECT_TRUE(work.HasCalibrationLayer()) << "but not given up";
    work.LeaveViews();
    EXPECT_FALSE(work.HasCalibrationLayer());
}

} // namespace
} // namespace orvo
