// TfmToolBar: the transparency and thickness sliders.
#include "toolbar/tool_bar.h"

#include "model/orvo_contour.h"
#include "model/orvo_custom_view.h"
#include "platform/surface/drawing_surface.h"
#include "platform/widgets/gauge_bar.h"
#include "toolbar/edit_history.h"

namespace orvo {

void TfmToolBar::sliderChange()
{
    if (FCurrentView) {
        FCurrentView->SetTransparency(slider->position());
        if (m_main.TransparentWnd()) {
            // Locked, the main window is blended as a whole.
            const bool blend = slider->position() != 255;
            m_main.SetAlphaBlend(blend);
            if (blend)
                m_main.SetAlphaBlendValue(slider->position());
        } else {
            ApplyLayersTransparency(-1);
        }
    }
    UpdateLayeredWindow();
}

void TfmToolBar::slideThicknessChange()
{
    if (IsContourContour()) {
        FCurrentContour->SetLineSize(slideThickness->position());
        RefreshCurrentLayer();
    }
    UpdateLayeredWindow();
}

void TfmToolBar::UpdateSliders()
{
    // The view's own values loaded into the sliders are no edit of the user's.
    EditHistory::Suspend notAnEdit(*FHistory);
    slider->setEnabled(FCurrentView != nullptr);
    slideThickness->setEnabled(IsContourContour());
    // Loading a value raises the slider's change event as a move would, so the view's
    // transparency reaches the layers.
    if (slideThickness->isEnabled() && FCurrentContour)
        slideThickness->setPosition(FCurrentContour->LineSize());
    if (slider->isEnabled())
        slider->setPosition(FCurrentView->Transparency());
    UpdateLayeredWindow();
}

void TfmToolBar::ApplyLayersTransparency(int Value)
{
    if (Value == -1)
        Value = FCurrentView ? FCurrentView->Transparency() : 255;
    DrawingSurface* surface = workArea();
    for (int i = 1; i < surface->layerCount(); ++i)
        surface->layer(i).Transparency = Value;
    surface->updateSurface();
}

} // namespace orvo
