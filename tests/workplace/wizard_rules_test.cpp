/*
 * Checks the wizard's decisions as pure tables, without any page or window. Facts about what is
 * visible give a state, and that state with further facts picks one row for Next or Back, holding
 * an action and a target state. Several rows can fit the same facts, so the tests mostly pin down
 * which one wins. The facts are filled in by position, which means that reordering their fields
 * changes the meaning of the cases.
 */
#include "workplace/wizard_rules.h"

#include <gtest/gtest.h>

namespace wizard_rules {
namespace {

using enum WizardState;

// The first true flag decides, and each case clears one more flag from the front. The fourth gives
// Overlay whatever the fifth says, which is why it appears with both values; the fifth only
// separates Calibration from NoView once the other four are false.
TEST(WizardState, IsDerivedFromWhatIsVisibleTheModeAndTheViewInThatOrder)
{
    const struct {
        WizardFacts facts;
        WizardState state;
    } cases[] = {
        {{true, true, true, true, true}, Library},
        {{false, true, true, true, true}, PatientPage},
        {{false, false, true, true, true}, PhotoPage},
        {{false, false, false, true, true}, Overlay},
        {{false, false, false, true, false}, Overlay},
        {{false, false, false, false, true}, Calibration},
        {{false, false, false, false, false}, NoView},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(stateName(c.state));
        EXPECT_EQ(deriveWizardState(c.facts), c.state);
    }
}

TEST(WizardState, ThePagesAndTheLibraryCountAsAWizardPage)
{
    for (WizardState s : {Library, PatientPage, PhotoPage})
        EXPECT_TRUE(isWizardPageVisible(s)) << stateName(s);
    for (WizardState s : {Overlay, Calibration, NoView})
        EXPECT_FALSE(isWizardPageVisible(s)) << stateName(s);
}

// For Calibration the cases take away one reason at a time: with everything true
// FinaliseCalibrated wins, with the first flag cleared the selection is applied, and without a
// drawing the photo decides. Flags left out of a case keep their defaults, as in the photo page
// row, which names only its state. ReportNoTooth has no target state, so its optional is empty.
TEST(WizardNext, EveryRowIsReachedWhereTheRowsAboveItDoNotHold)
{
    const struct {
        const char* name;
        NextFacts facts;
        NextAction action;
        std::optional<WizardState> to;
    } cases[] = {
        {"library", {Library, true, true, true, true, true}, NextAction::CloseLibrary, NoView},
        {"patient page", {PatientPage, true, true, true, true, true}, NextAction::ShowPhotoPage, PhotoPage},
        {"photo page", {PhotoPage}, NextAction::StartViews, Calibration},
        {"overlay, whatever else holds", {Overlay, true, true, true, true, true}, NextAction::FinaliseOverlay, Overlay},
        {"calibration, all calibrated wins over a selection", {Calibration, true, true, true, true, true},
         NextAction::FinaliseCalibrated, Overlay},
        {"calibration, a selection on a drawing", {Calibration, false, true, true, true, true},
         NextAction::ApplySelection, Overlay},
        {"calibration, a selection without a drawing", {Calibration, false, false, true, true, false},
         NextAction::FinaliseWithPhoto, Overlay},
        {"calibration, a drawing but no usable selection, photo shown", {Calibration, false, true, false, true, false},
         NextAction::FinaliseWithPhoto, Overlay},
        {"calibration, axes only", {Calibration, false, false, false, false, true}, NextAction::FinaliseAxesOnly,
         Overlay},
        {"calibration, nothing to do", {Calibration, false, true, false, false, false}, NextAction::ReportNoTooth,
         std::nullopt},
        {"no view, nothing to enter", {NoView, true, true, true, true, true}, NextAction::ReportNoTooth, std::nullopt},
        {"no view, a loaded project's views to enter", {NoView, false, false, false, false, false, true},
         NextAction::EnterViews, Calibration},
        {"calibration: the views are not entered again", {Calibration, false, true, false, false, false, true},
         NextAction::ReportNoTooth, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const NextRow& row = chooseNext(c.facts);
        EXPECT_EQ(row.action, c.action);
        EXPECT_EQ(row.to, c.to);
    }
}

// The order of the rows is itself under test: from the FinaliseOverlay row on, each row must
// enable Back, and the rows above it must not. A new row therefore needs the flag that suits its
// place.
TEST(WizardNext, BackIsEnabledAfterTheOverlayRowAndEveryRowBelowIt)
{
    bool below = false;
    for (const NextRow& row : nextRows()) {
        // Updated before the comparison, so that the overlay row itself already counts as enabling
        // Back.
        below = below || row.action == NextAction::FinaliseOverlay;
        EXPECT_EQ(row.enablesBack, below) << int(row.action);
    }
}

// The selection must have some area and be smaller than the layer in both directions. On a layer
// of 200 by 100, 199 by 99 is accepted, but 200 by 50 is refused because it spans the full width,
// and 0 by 40 because it is empty.
TEST(WizardNext, ASelectionIsAppliedOnlyWhenItMarksLessThanTheWholeLayer)
{
    const QSize layer(200, 100);
    const struct {
        QRect selection;
        bool applicable;
    } cases[] = {
        {{10, 20, 30, 40}, true},  {{0, 0, 199, 99}, true},  {{0, 0, 200, 50}, false}, {{0, 0, 50, 100}, false},
        {{0, 0, 0, 40}, false},    {{0, 0, 30, 0}, false},   {{0, 0, 300, 300}, false},
    };
    for (const auto& c : cases) {
        // Packs both sizes into one number for the failure message: 200 by 50 shows as 200050.
        SCOPED_TRACE(c.selection.width() * 1000 + c.selection.height());
        EXPECT_EQ(isApplicableSelection(c.selection, layer), c.applicable);
    }
    // A default QSize is -1 by -1, so no selection can be smaller than it.
    EXPECT_FALSE(isApplicableSelection({0, 0, 10, 10}, QSize())) << "no calibration layer";
}

// NoView is the one state tried with both values of the flag: when true, Back reopens the photo
// page; when false, nothing happens and the state stays NoView.
TEST(WizardBack, EveryRow)
{
    const struct {
        BackFacts facts;
        BackAction action;
        WizardState to;
    } cases[] = {
        {{Library, true}, BackAction::LeaveLibrary, Calibration},
        {{PatientPage, false}, BackAction::LeavePatientPage, NoView},
        {{PhotoPage, true}, BackAction::BackToPatientPage, PatientPage},
        {{Overlay, true}, BackAction::BackToCalibration, Calibration},
        {{Calibration, true}, BackAction::LeaveView, NoView},
        {{NoView, true}, BackAction::ReopenPhotoPage, PhotoPage},
        {{NoView, false}, BackAction::Nothing, NoView},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(stateName(c.facts.state));
        const BackRow& row = chooseBack(c.facts);
        EXPECT_EQ(row.action, c.action);
        EXPECT_EQ(row.to, c.to);
    }
}

} // namespace
} // namespace wizard_rules
