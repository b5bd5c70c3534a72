// When the project counts as saved, over a real workplace and its history: a table of what the user
// did since the project was begun, loaded or saved, and whether Close then has anything to ask.
#include "workplace/workplace.h"

#include "model/model_fixture.h"
#include "model/orvo_custom_view.h"
#include "model/orvo_tooth.h"
#include "workplace_ports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvo {
namespace {

enum class Event {
    Open,       // New or Load: the history starts empty
    Save,       // the project was written
    PageEdit,   // a set-up page: the patient's name typed, a tooth or view ticked, a photo loaded
    Move,       // a tooth dragged (one step)
    Scale,      // a measuring line set the scale (one step)
    Select,     // a click that only makes another layer current
    Undo,
    Redo,
    StepNothing, // a wizard step that changed nothing
    StepChange,  // a wizard step that changed the work (a layer built or moved by the program)
};

struct Case {
    const char* name;
    std::vector<Event> events;
    bool saved;
};

class SavedFlag : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        project = test::makeProject();
        view = test::viewWithTeeth(*project, {11, 21});
        work.SetProject(project.get());
        work.EnterView(view);
        work.AddToothLayers(false, nullptr);
        panel.history = &work.History();
        ASSERT_EQ(screen.layerCount(), 3) << "the background and two teeth";
    }

    void run(Event event)
    {
        switch (event) {
        case Event::Open: work.ProjectOpened(); break;
        case Event::Save:
            work.SaveLayersToView();
            work.ProjectSaved();
            break;
        case Event::PageEdit: work.NoteOutsideChange(); break;
        case Event::Move: panel.RecordEdit(QStringLiteral("Move"), [&] { screen.layer(1).PosX += 7; }); break;
        case Event::Scale: work.SetScale(screen.scale.value_or(0.1) + 0.05); break;
        case Event::Select:
            panel.RecordEdit(QStringLiteral("Select"), [&] { screen.setCurrentLayer(screen.currentLayer() == 1 ? 2 : 1); });
            break;
        case Event::Undo: work.History().undo(); break;
        case Event::Redo: work.History().redo(); break;
        case Event::StepNothing: work.LookAtWork(); break;
        case Event::StepChange:
            screen.layer(2).PosY += 3;
            work.LookAtWork();
            break;
        }
    }

    std::unique_ptr<TOrvoViews> project;
    TOrvoCustomView* view = nullptr;
    test::KeptLayers screen;
    test::RecordingPanel panel{screen};
    Workplace work{screen, panel};
};

TEST_P(SavedFlag, FollowsTheHistoryAndTheChangesOutsideIt)
{
    for (Event event : GetParam().events)
        run(event);
    EXPECT_EQ(project->IsSaved(), GetParam().saved);
}

using E = Event;
INSTANTIATE_TEST_SUITE_P(
    Events, SavedFlag,
    ::testing::Values(
        Case{"Opened", {E::Open}, true},
        Case{"AMove", {E::Open, E::Move}, false},
        Case{"TheScaleSet", {E::Open, E::Scale}, false},
        Case{"APageEdit", {E::Open, E::PageEdit}, false},
        Case{"ASelectionOnly", {E::Open, E::Select}, true},
        Case{"AWizardStepThatChangesNothing", {E::Open, E::StepNothing}, true},
        Case{"AWizardStepThatChangesTheWork", {E::Open, E::StepChange}, false},
        Case{"AMoveUndone", {E::Open, E::Move, E::Undo}, true},
        Case{"AMoveUndoneAndRedone", {E::Open, E::Move, E::Undo, E::Redo}, false},
        Case{"TheScaleUndone", {E::Open, E::Scale, E::Undo}, true},
        Case{"UndoneAfterAPageEdit", {E::Open, E::Move, E::PageEdit, E::Undo}, false},
        Case{"UndoneAfterAWizardChange", {E::Open, E::Move, E::StepChange, E::Undo}, false},
        Case{"APageEditSaved", {E::Open, E::PageEdit, E::Save}, true},
        Case{"SavedAfterAMove", {E::Open, E::Move, E::Save}, true},
        Case{"UndoneBeforeTheSave", {E::Open, E::Move, E::Save, E::Undo}, false},
        Case{"UndoneBeforeTheSaveAndRedone", {E::Open, E::Move, E::Save, E::Undo, E::Redo}, true},
        Case{"SavedThenAPageEditThenBackAtTheSave", {E::Open, E::Move, E::Save, E::Move, E::PageEdit, E::Undo}, false},
        Case{"APageEditThenSavedThenAMoveUndone", {E::Open, E::PageEdit, E::Save, E::Move, E::Undo}, true},
        Case{"APageEditForgottenByOpening", {E::Open, E::PageEdit, E::Open}, true},
        Case{"AMoveThenASelection", {E::Open, E::Move, E::Undo, E::Select}, true}),
    [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

} // namespace
} // namespace orvo
