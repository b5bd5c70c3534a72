// TfmToolBar: the transparency and thickness sliders, handed to the workplace, and the main
// window's whole-window blend while locked.
#include "toolbar/tool_bar.h"

#include "model/orvo_contour.h"
#include "model/orvo_custom_view.h"
#include "platform/widgets/gauge_bar.h"
#include "workplace/edit_history.h"

namespace orvo {

void TfmToolBar::sliderChange()
{
    m_work.SetTransparency(slider->position());
    UpdateLayeredWindow();
}

void TfmToolBar::slideThicknessChange()
{
    m_work.SetLineThickness(slideThickness->position());
    UpdateLayeredWindow();
}

void TfmToolBar::BlendWindow(int transparency)
{
    const bool blend = transparency != 255;
    m_main.SetAlphaBlend(blend);
    if (blend)
        m_main.SetAlphaBlendValue(transparency);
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
