// TfmToolBar: the clicks on the tooth layers handed to the workplace, and what the workplace tells
// the panel and the main window (WorkplacePanel).
#include "toolbar/tool_bar.h"

#include "platform/widgets/gauge_bar.h"
#include "platform/widgets/skin_button.h"

namespace orvo {

void TfmToolBar::btnGroupClick()
{
    m_work.GroupTeeth();
    UpdateLayeredWindow();
}

void TfmToolBar::btnUnGroupClick()
{
    m_work.UngroupTeeth();
    UpdateLayeredWindow();
}

void TfmToolBar::btnApplyClick() { m_work.ApplySelection(); }

void TfmToolBar::btnOkClick()
{
    if (TransparentForm())
        m_work.SaveLayersToView();
    m_work.TestFinalization();
    UpdateLayeredWindow();
}

// ---- WorkplacePanel ----------------------------------------------------------------------------------

int TfmToolBar::LayerTransparency() const { return slider->position(); }

void TfmToolBar::ClearScreenLayers() { m_main.ClearLayers(); }

int TfmToolBar::LayerState() const { return m_main.LayerState(); }

void TfmToolBar::SetLayerState(int state) { m_main.SetLayerState(state); }

void TfmToolBar::CloseAnnotationWindow() { m_main.CloseAnnotationWindow(); }

void TfmToolBar::UpdateToothPicker() { m_main.UpdateTooth(); }

void TfmToolBar::EnableGroup(bool enabled) { btnGroup->setEnabled(enabled); }

void TfmToolBar::EnableUnGroup(bool enabled) { btnUnGroup->setEnabled(enabled); }

} // namespace orvo
