// TfmToolBar: handlers whose work lands with later features. Each is here in its design state
// and does nothing yet (a button whose work is not built stays as designed, doing nothing; a test
// answers "no"). Taking one over means deleting it from this file and writing it in the file of
// its concern (tool_bar_wizard.cpp, tool_bar_layers.cpp, tool_bar_commands.cpp,
// tool_bar_snapshots.cpp).
#include "toolbar/tool_bar.h"

namespace orvo {

// ---- Wizard and view buttons ----------------------------------------------------------------------

void TfmToolBar::SetViewList(TOrvoViews* value) { FViewList = value; }

void TfmToolBar::SetCurrentView(TOrvoCustomView* value)
{
    if (FCurrentTooth == 0)
        FCurrentTooth = -1; // the first write: no tooth is being calibrated
    FCurrentView = value;
}

void TfmToolBar::SetCurrentTooth(int value) { FCurrentTooth = value; }
void TfmToolBar::SetContourColor(unsigned value) { FContourColor = value; }
void TfmToolBar::btnBackClick() {}
void TfmToolBar::btnNextClick() {}
void TfmToolBar::btnFrontalClick() {}
void TfmToolBar::btnProfileClick() {}
void TfmToolBar::btnOcclusalClick() {}
void TfmToolBar::btn12HourClick() {}
void TfmToolBar::btnColorClick() {}
void TfmToolBar::btnAnnotationClick() {}
void TfmToolBar::UpdateToothSelection() {}

// ---- Tooth layers and calibration -----------------------------------------------------------------

void TfmToolBar::SetIsCropped(bool value) { FIsCropped = value; }
void TfmToolBar::btnApplyClick() {}
void TfmToolBar::btnOkClick() {}
void TfmToolBar::btnGroupClick() {}
void TfmToolBar::btnUnGroupClick() {}
bool TfmToolBar::AllTheetsOk() const { return false; }
bool TfmToolBar::IsContourContour() const { return false; }
void TfmToolBar::RefreshCurrentLayer() {}
bool TfmToolBar::IsAxesLayerActive() { return false; }
void TfmToolBar::TestAddAxes(bool) {}
void TfmToolBar::TestRemoveAxes() {}
void TfmToolBar::FixedRotateLayers() {}

// ---- Snapshots ------------------------------------------------------------------------------------

void TfmToolBar::btnShowPrintClick() {}

} // namespace orvo
