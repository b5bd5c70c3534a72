// TfmToolBar: locking and unlocking the workplace, the main window's whole-window blending, and
// the switch between set-up mode and overlay mode.
#include "toolbar/tool_bar.h"

#include "model/orvo_custom_view.h"
#include "platform/desktop/window_effects.h"
#include "platform/surface/drawing_surface.h"
#include "platform/widgets/skin_button.h"

namespace orvo {

void TfmToolBar::btnLockClick()
{
    m_main.SetTransparentWnd(true);
    StartWindowAlphaBlend();
    workArea()->setMouseInteraction(MouseInteraction::None);
    workArea()->cancelMeasureLine(); // its clicks would now go to the program beneath
    workArea()->deselect();
    workArea()->setCursor(Qt::ArrowCursor);
    btnLock->setEnabled(false);
    btnUnLock->setEnabled(true);
    SetCollapsed(true);
    StartMonitorUndo();
    UpdateLayeredWindow();
}

void TfmToolBar::btnUnLockClick()
{
    SetCollapsed(false);
    // Only a locked window has anything to undo: the first expand, while the tool bar is made,
    // would otherwise take a needless desktop capture behind the hidden main window.
    if (m_main.TransparentWnd())
        m_main.SetTransparentWnd(false);
    StopWindowAlphaBlend();
    workArea()->setMouseInteraction(MouseInteraction::MoveResizeLayers);
    btnUnLock->setEnabled(false);
    btnLock->setEnabled(true);
    if (m_work.AllTheetsOk())
        SwitchToGroupButtons();
    // Locking changes no grouping, so Group and Ungroup come back as the layers left them; the
    // mode switch, which stays in overlay mode here, would leave both disabled.
    const bool groupEnabled = btnGroup->isEnabled();
    const bool unGroupEnabled = btnUnGroup->isEnabled();
    const bool stayingInOverlay = m_work.OverlayMode();
    SetTransparentForm(true);
    if (stayingInOverlay) {
        btnGroup->setEnabled(groupEnabled);
        btnUnGroup->setEnabled(unGroupEnabled);
    }
    StopMonitorUndo();
    UpdateLayeredWindow();
}

void TfmToolBar::StartWindowAlphaBlend()
{
    // Locking happens in overlay mode, where there is always a current view.
    const int transparency = m_work.CurrentView() ? m_work.CurrentView()->Transparency() : 255;
    const bool blend = transparency != 255;
    m_main.SetAlphaBlend(blend);
    if (blend) {
        m_main.SetAlphaBlendValue(transparency);
        // The whole window is blended now; the layers themselves are drawn opaque.
        m_work.ApplyLayersTransparency(255);
    }
}

void TfmToolBar::StopWindowAlphaBlend()
{
    if (!m_main.AlphaBlend())
        return;
    m_main.SetAlphaBlendValue(255);
    m_main.SetAlphaBlend(false);
    m_work.ApplyLayersTransparency(-1);
}

void TfmToolBar::SetTransparentForm(bool value)
{
    btnGroup->setEnabled(false);
    btnUnGroup->setEnabled(false);
    if (value != m_work.OverlayMode()) {
        m_work.SetOverlayMode(value);
        m_main.SetTransparentForm(value);
        if (value) {
            show();
            StartWin32Support();
            btnLock->setEnabled(true);
            btnUnLock->setEnabled(false);
            btnGroup->setEnabled(m_work.CurrentView() && !m_work.CurrentView()->IsAxesSelected());
            btnUnGroup->setEnabled(false);
        } else {
            show();
            DockToOriginalPos();
            SetCurrentView(m_work.CurrentView());
            StopWin32Support();
            btnLock->setEnabled(false);
            btnUnLock->setEnabled(false);
        }
    }
    UpdateLayeredWindow();
    UpdateToothSelection();
}

} // namespace orvo
