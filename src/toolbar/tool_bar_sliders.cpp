// TfmToolBar: the transparency and thickness sliders.
#include "toolbar/tool_bar.h"

#include "model/orvo_contour.h"
#include "model/orvo_custom_view.h"
#include "platform/surface/drawing_surface.h"
#include "platform/widgets/gauge_bar.h"
#include "workplace/edit_history.h"

namespace orvo {

void TfmToolBar::sliderChange()
{
    if (m_work.CurrentView()) {
        m_work.CurrentView()->SetTransparency(slider->position());
        if (m_main.TransparentWnd()) {
            // Locked, the main window is blended as a whole.
            const bool blend = slider->position() != 255;
            m_main.SetAlphaBlend(blend);
            if (blend)
                m_main.SetAlphaBlendValue(slider->position());
        } else {
            m_work.ApplyLayersTransparency(-1);
        }
    }
    UpdateLayeredWindow();
}

void TfmToolBar::slideThicknessChange()
{
    if (m_work.IsContourContour()) {
        m_work.CurrentContour()->SetLineSize(slideThickness->position());
        RefreshCurrentLayer();
    }
    UpdateLayeredWindow();
}

void TfmToolBar::UpdateSliders()
{
    // The view's own values loaded into the sliders are no edit of the user's.
    EditHistory::Suspend notAnEdit(m_work.History());
    slider->setEnabled(m_work.CurrentView() != nullptr);
    slideThickness->setEnabled(m_work.IsContourContour());
    // Loading a value raises the slider's change event as a move would, so the view's
    // transparency reaches the layers.
    if (slideThickness->isEnabled() && m_work.CurrentContour())
        slideThickness->setPosition(m_work.CurrentContour()->LineSize());
    if (slider->isEnabled())
        slider->setPosition(m_work.CurrentView()->Transparency());
    UpdateLayeredWindow();
}

} // namespace orvo
