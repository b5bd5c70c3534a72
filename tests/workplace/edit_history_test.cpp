// The history's own rules, over a plain work state instead of the windows: what becomes a step,
// merging, nesting, and when the project counts as saved.
#include "workplace/edit_history.h"

#include <gtest/gtest.h>

#include <optional>

namespace orvo {
namespace {

// Stands in for the application: the hooks read and write a plain WorkState, and counters show
// which of them the history called. Tests change the work either through the history or directly,
// as an outside change.
class EditHistoryTest : public ::testing::Test {
protected:
    EditHistoryTest()
    {
        work.layers.resize(2);
        EditHistory::Hooks hooks;
        // Returns a copy, so a snapshot kept by the history does not change when the test edits
        // work later.
        hooks.capture = [this] { return work; };
        hooks.restore = [this](const WorkState& state) {
            work = state;
            ++restores;
        };
        hooks.recording = [this] { return recording; };
        // Stays empty until the history first reports a move, so a test that compares it also
        // proves that the hook ran.
        hooks.moved = [this] { saved = history->atSavedPoint(); };
        hooks.changedOutside = [this] { ++outsideChanges; };
        history.emplace(std::move(hooks));
    }

    // Moves with the default key 0 are not merged, even when they follow each other directly. A
    // nonzero key lets neighbouring moves with the same key become one step.
    void move(int dx, int mergeKey = 0)
    {
        history->record(QStringLiteral("Move"), [&] { work.layers[0].PosX += dx; }, mergeKey);
    }
    int x() const { return work.layers[0].PosX; }

    WorkState work;
    bool recording = true;
    std::optional<bool> saved;
    int restores = 0;
    int outsideChanges = 0;
    // Declared last and so destroyed first, while the members its hooks refer to still exist.
    std::optional<EditHistory> history;
};

TEST_F(EditHistoryTest, AnEditThatChangesTheWorkIsOneStepAndOneThatDoesNotIsNone)
{
    move(5);
    history->record(QStringLiteral("Nothing"), [] {});
    // The current layer is only shown, not work.
    history->record(QStringLiteral("Select"), [&] { work.screen.currentLayer = 2; });
    EXPECT_EQ(history->count(), 1);
    EXPECT_EQ(restores, 0) << "recording runs the edit once and puts nothing back";

    history->undo();
    EXPECT_EQ(x(), 0);
    history->redo();
    EXPECT_EQ(x(), 5);
}

// The inner records run their edits but add no steps, so a single undo takes back 3 + 4 = 7.
TEST_F(EditHistoryTest, NestedRecordsAreTheOuterStep)
{
    history->record(QStringLiteral("Both"), [&] {
        move(3);
        move(4);
    });
    EXPECT_EQ(history->count(), 1);
    history->undo();
    EXPECT_EQ(x(), 0);
}

// Four moves bring x to 4 in one step. After endMerge the next move starts a second step from 4: x
// goes to 5, then 7, then back to 4, which equals the step's start, so the step is dropped. Keys 8
// and 7 then add one step each, making three.
TEST_F(EditHistoryTest, ASliderIsOneStepUntilLetGoAndBackAtTheStartNone)
{
    for (int i = 0; i < 4; ++i)
        move(1, 7);
    EXPECT_EQ(history->count(), 1);
    history->endMerge();
    move(1, 7);
    EXPECT_EQ(history->count(), 2) << "let go: a step of its own";
    move(2, 7);
    move(-3, 7);
    EXPECT_EQ(history->count(), 1) << "dragged back where it started: nothing to undo";
    EXPECT_EQ(x(), 4);
    move(1, 8);
    move(1, 7);
    EXPECT_EQ(history->count(), 3) << "another slider between: no merge";
}

// The ten small moves reach 10 and are closed off as a step when the record begins. The record
// adds 100, and the change to the other layer becomes the last step. The undos therefore pass
// through 110, 10 and 0.
TEST_F(EditHistoryTest, AGestureIsOneStepAndARecordInsideItSplitsIt)
{
    history->beginGesture();
    for (int i = 0; i < 10; ++i)
        work.layers[0].PosX += 1;
    move(100); // a marker added by the double click of the same press
    work.layers[1].PosY += 1;
    history->endGesture(QStringLiteral("Drag"));
    EXPECT_EQ(history->count(), 3) << "the drag so far, the record, the rest of the drag";
    history->undo();
    EXPECT_EQ(work.layers[1].PosY, 0);
    EXPECT_EQ(x(), 110);
    history->undo();
    EXPECT_EQ(x(), 10);
    history->undo();
    EXPECT_EQ(x(), 0);
}

TEST_F(EditHistoryTest, AGestureThatChangesNothingLeavesNoStep)
{
    history->beginGesture();
    work.screen.selection = QRect(1, 2, 3, 4); // a selection drawn is not work
    history->endGesture(QStringLiteral("Drag"));
    EXPECT_EQ(history->count(), 0);
}

TEST_F(EditHistoryTest, NotRecordingOrSuspendedTheEditOnlyRuns)
{
    // The edit must still run when nothing is recorded: both moves count towards x, yet neither
    // can be undone.
    recording = false;
    move(1);
    recording = true;
    {
        // Recording is suspended for as long as this object lives, so the braces set where it
        // resumes.
        EditHistory::Suspend suspend(*history);
        move(1);
    }
    EXPECT_EQ(history->count(), 0);
    EXPECT_EQ(x(), 2);
}

TEST_F(EditHistoryTest, BackAtTheSavedStateTheProjectIsSaved)
{
    history->clear(true);
    move(1);
    EXPECT_EQ(saved, false) << "a kept step is unsaved work";
    history->undo();
    EXPECT_EQ(saved, true);
    history->redo();
    EXPECT_EQ(saved, false);
    // The saved point moves to x = 1. Two more moves reach 3, and the undos then give 2 (unsaved),
    // 1 (saved) and 0, which was the saved point before but no longer counts.
    history->markSaved();
    move(1);
    move(1);
    history->undo();
    EXPECT_EQ(saved, false);
    history->undo();
    EXPECT_EQ(saved, true) << "the second save";
    history->undo();
    EXPECT_EQ(saved, false);
}

TEST_F(EditHistoryTest, NeverSavedOrChangedOutsideTheSavedStateDoesNotComeBack)
{
    history->clear(false); // New
    move(1);
    history->undo();
    EXPECT_EQ(saved, false) << "a new project was never saved";

    history->clear(true); // Load
    move(1);
    // Bypasses the history, so the state it last knew differs from the work. It finds this out at
    // the next undo and gives up the saved point, because no sequence of undo and redo leads back
    // to exactly what was loaded.
    work.layers[1].PosY = 9; // changed by the wizard, not through the history
    history->undo();
    EXPECT_EQ(saved, false);
    EXPECT_EQ(outsideChanges, 1) << "noticed once";
    history->redo();
    EXPECT_EQ(saved, false);
    EXPECT_EQ(outsideChanges, 1);
}

// look compares the work with the last known state without adding or undoing anything. It then
// takes the changed state as known, so a second look finds no difference.
TEST_F(EditHistoryTest, ALookNoticesAChangeOutsideAtOnceAndNothingWhenThereIsNone)
{
    history->clear(true);
    history->look();
    EXPECT_EQ(outsideChanges, 0);
    EXPECT_TRUE(history->atSavedPoint());
    work.layers[1].PosY = 9; // the wizard
    history->look();
    EXPECT_EQ(outsideChanges, 1);
    EXPECT_FALSE(history->atSavedPoint());
    history->look();
    EXPECT_EQ(outsideChanges, 1) << "the same change is not noticed twice";
}

TEST_F(EditHistoryTest, SavedAfterAnOutsideChangeRedoGivesWhatWasSaved)
{
    move(1);
    work.layers[1].PosY = 9; // the wizard
    // Saving takes in the outside change as well. The step's recorded result had PosY 0, so redo
    // must restore the state as it was saved, with PosY 9, and not the one captured right after
    // the move.
    history->markSaved();
    history->undo();
    EXPECT_EQ(saved, false);
    history->redo();
    EXPECT_EQ(work.layers[1].PosY, 9);
    EXPECT_EQ(saved, true);
}

TEST_F(EditHistoryTest, NewAndLoadForgetEveryStep)
{
    move(1);
    move(1);
    history->clear(false);
    EXPECT_FALSE(history->canUndo());
    EXPECT_FALSE(history->canRedo());
}

} // namespace
} // namespace orvo
