#pragma once
// The wizard of the tool bar as plain rules: its state is derived from what is visible, the mode
// and the current view each time a button is pressed (it keeps no state variable), and Next and
// Back are tables of rows tried top to bottom. The tool bar gathers the facts, picks the row and
// runs the row's action; nothing here needs a window, so the tables are tested as tables.
#include <QRect>
#include <QSize>

#include <optional>
#include <span>

namespace wizard_rules {

enum class WizardState { Library, PatientPage, PhotoPage, Overlay, Calibration, NoView };

// A state as text, for test traces and error messages.
const char* stateName(WizardState state);

struct WizardFacts {
    bool libraryVisible = false;
    bool patientPageVisible = false;
    bool photoPageVisible = false;
    bool overlayMode = false; // TransparentForm
    bool hasCurrentView = false;
};

// The first state whose condition holds, in this order: Library, Patient page, Photo page,
// Overlay, Calibration, No view.
WizardState deriveWizardState(const WizardFacts& facts);
// The library or a wizard page is open: the view buttons ignore clicks then.
bool isWizardPageVisible(WizardState state);

// A set of states, for rows that apply to more than one.
using StateSet = unsigned;
constexpr StateSet in(WizardState state) { return 1u << unsigned(state); }
constexpr StateSet operator|(WizardState a, WizardState b) { return in(a) | in(b); }

// ---- Next ------------------------------------------------------------------------------------------

struct NextFacts {
    WizardState state = WizardState::NoView;
    bool allTeethOk = false;        // every enabled tooth of the current view is calibrated
    bool atLeastOneContour = false; // an outline contour of the current view is active
    bool applicableSelection = false; // see isApplicableSelection
    bool imageSelected = false;     // the current view's photo contour is active
    bool axesSelected = false;      // the current view is axes-only
    bool canEnterViews = false;     // the project is loaded and has a view chosen
};

enum class NextAction {
    CloseLibrary,       // close the library; CurrentView := FCurrentView
    ShowPhotoPage,      // close the patient page; start the photo page; Back enabled
    StartViews,         // close the photo page; StartSelection; IsLoaded := true; Back and Next enabled
    FinaliseOverlay,    // Next disabled; SaveLayersToView; FinaliseLayer
    FinaliseCalibrated, // FinaliseLayer; Next disabled
    ApplySelection,     // btnApplyClick; Next enabled exactly when AllTheetsOk
    FinaliseWithPhoto,  // FinaliseLayer; Next disabled
    FinaliseAxesOnly,   // FinaliseLayer; Next disabled
    EnterViews,         // StartSelection; Back and Next enabled
    ReportNoTooth,      // "Please select at least one tooth !"; Next disabled
};

struct NextRow {
    StateSet from;
    bool (*guard)(const NextFacts&); // null: always
    NextAction action;
    std::optional<WizardState> to; // none: the state stays as it was
    bool enablesBack;              // after the action, Back is enabled
};

// The rows in the order they are tried.
std::span<const NextRow> nextRows();
// The first row whose state and guard hold.
const NextRow& chooseNext(const NextFacts& facts);

// A selection that may be applied as a calibration: not empty, and narrower and lower than the
// calibration layer (a selection over the whole layer marks no tooth).
bool isApplicableSelection(const QRect& selection, const QSize& layerSize);

// ---- Back ------------------------------------------------------------------------------------------

struct BackFacts {
    WizardState state = WizardState::NoView;
    bool projectLoaded = false; // IsLoaded
};

enum class BackAction {
    LeaveLibrary,      // Next enabled, Back disabled; close the library; StartSelection
    LeavePatientPage,  // close it; Back enabled exactly when IsLoaded; Next enabled
    BackToPatientPage, // close the photo page; start the patient page again; Next and Back enabled
    BackToCalibration, // SaveLayersToView; SwitchToGroupButtons; set-up mode with IsSelectBackView
    LeaveView,         // CurrentView := nil
    ReopenPhotoPage,   // StartWorkLayout; start the photo page; Next enabled
    Nothing,
};

struct BackRow {
    StateSet from;
    bool (*guard)(const BackFacts&); // null: always
    BackAction action;
    WizardState to;
};

std::span<const BackRow> backRows();
const BackRow& chooseBack(const BackFacts& facts);

} // namespace wizard_rules
