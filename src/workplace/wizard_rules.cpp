/*
 * Decides what the Next and Back buttons do by looking up rows in two tables. deriveWizardState
 * reduces the open pages, the mode and the view to one state; chooseNext and chooseBack then
 * return the first row that covers that state and whose guard, if it has one, accepts the facts.
 * Nothing is carried out here: the caller gets the row and acts on it.
 */
#include "workplace/wizard_rules.h"

#include <stdexcept>
#include <string>

namespace wizard_rules {

namespace {

using enum WizardState;

bool allTeethOk(const NextFacts& f) { return f.allTeethOk; }
bool selectionToApply(const NextFacts& f) { return f.atLeastOneContour && f.applicableSelection; }
bool photoShown(const NextFacts& f) { return f.imageSelected; }
// Tests the axes flag alone. That the photo is not shown follows from the row order, as the
// photoShown row comes first.
bool axesOnly(const NextFacts& f) { return f.axesSelected; }
bool viewsToEnter(const NextFacts& f) { return f.canEnterViews; }

bool loaded(const BackFacts& f) { return f.projectLoaded; }
bool notLoaded(const BackFacts& f) { return !f.projectLoaded; }

// Order matters among the rows of one state: in Calibration with all teeth done and the photo
// shown, the allTeethOk row wins. The last row has no guard and catches Calibration and NoView
// when no row above accepted, so new guarded rows belong before it.
constexpr NextRow kNext[] = {
    {in(Library), nullptr, NextAction::CloseLibrary, NoView, false},
    {in(PatientPage), nullptr, NextAction::ShowPhotoPage, PhotoPage, false},
    {in(PhotoPage), nullptr, NextAction::StartViews, Calibration, false},
    {in(Overlay), nullptr, NextAction::FinaliseOverlay, Overlay, true},
    {in(Calibration), allTeethOk, NextAction::FinaliseCalibrated, Overlay, true},
    {in(Calibration), selectionToApply, NextAction::ApplySelection, Overlay, true},
    {in(Calibration), photoShown, NextAction::FinaliseWithPhoto, Overlay, true},
    {in(Calibration), axesOnly, NextAction::FinaliseAxesOnly, Overlay, true},
    // Back from a view's calibration leaves Next on: it goes on into the views again.
    {in(NoView), viewsToEnter, NextAction::EnterViews, Calibration, true},
    {Calibration | NoView, nullptr, NextAction::ReportNoTooth, std::nullopt, true},
};

// The guards of the two NoView rows are opposites, so exactly one of them applies.
constexpr BackRow kBack[] = {
    {in(Library), nullptr, BackAction::LeaveLibrary, Calibration},
    {in(PatientPage), nullptr, BackAction::LeavePatientPage, NoView},
    {in(PhotoPage), nullptr, BackAction::BackToPatientPage, PatientPage},
    {in(Overlay), nullptr, BackAction::BackToCalibration, Calibration},
    {in(Calibration), nullptr, BackAction::LeaveView, NoView},
    {in(NoView), loaded, BackAction::ReopenPhotoPage, PhotoPage},
    {in(NoView), notLoaded, BackAction::Nothing, NoView},
};

// The reference returned points into a constant table, so it stays valid after the call. A null
// guard accepts all facts.
template <typename Row, typename Facts>
const Row& firstMatching(std::span<const Row> rows, const Facts& facts)
{
    for (const Row& row : rows)
        if ((row.from & in(facts.state)) && (!row.guard || row.guard(facts)))
            return row;
    // The last rows cover every state the button can be pressed in.
    throw std::logic_error(std::string("no wizard row for state ") + stateName(facts.state));
}

} // namespace

const char* stateName(WizardState state)
{
    switch (state) {
    case Library: return "Library";
    case PatientPage: return "Patient page";
    case PhotoPage: return "Photo page";
    case Overlay: return "Overlay";
    case Calibration: return "Calibration";
    case NoView: return "No view";
    }
    return "?";
}

// The order of the tests is the priority: an open library hides the overlay mode beneath it, and a
// current view counts only when no page is open and overlay is off.
WizardState deriveWizardState(const WizardFacts& facts)
{
    if (facts.libraryVisible)
        return Library;
    if (facts.patientPageVisible)
        return PatientPage;
    if (facts.photoPageVisible)
        return PhotoPage;
    if (facts.overlayMode)
        return Overlay;
    return facts.hasCurrentView ? Calibration : NoView;
}

bool isWizardPageVisible(WizardState state)
{
    return state == Library || state == PatientPage || state == PhotoPage;
}

std::span<const NextRow> nextRows() { return kNext; }
const NextRow& chooseNext(const NextFacts& facts) { return firstMatching(nextRows(), facts); }

// Both sides must be positive and strictly smaller than the layer. On a layer of 100 by 80, 99 by
// 79 passes, but 100 by 40 does not.
bool isApplicableSelection(const QRect& selection, const QSize& layerSize)
{
    return selection.width() > 0 && selection.height() > 0 && selection.width() < layerSize.width() &&
           selection.height() < layerSize.height();
}

std::span<const BackRow> backRows() { return kBack; }
const BackRow& chooseBack(const BackFacts& facts) { return firstMatching(backRows(), facts); }

} // namespace wizard_rules
