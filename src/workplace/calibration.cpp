// Workplace: calibration — a tooth cut out of the composed drawing by the selection drawn over it,
// and the move of the calibrated teeth to overlay mode.
#include "workplace/workplace.h"

#include "model/orvo_custom_view.h"
#include "workplace/layer_stack.h"
#include "workplace/locked_screen_update.h"
#include "workplace/workplace_screen.h"

#include <QObject>

namespace orvo {

void Workplace::ApplySelection()
{
    SurfaceLayer* calibration = CurrentLayer();
    // Kept before the deselect below, which reports an empty selection as the last one drawn.
    const QRect selection = m_lastSelection;
    if (!calibration || selection.width() <= 0 || selection.height() <= 0 ||
        selection.width() == calibration->displayWidth() || selection.height() == calibration->displayHeight())
        return;
    m_panel.RecordEdit(QObject::tr("Apply the calibration"), [&] {
        {
            LockedScreenUpdate locked(m_screen);
            m_screen.setCurrentLayer(0);
            m_screen.deselect();
            m_screen.setCurrentLayer(1);
            m_crop = layer_stack::cropRectFor(selection, m_crop);
            m_cropped = true;
            UpdateCurrentLayer();
            TOrvoTooth* tooth = m_view->GetTeethByIndex(m_tooth);
            if (tooth) {
                tooth->SetActive(true);
                tooth->SetLayerIndex(1);
                tooth->SetLayer(m_screen.layer(1).record());
                tooth->SetInitialRect(m_crop);
            }
            AddToothLayers(false, tooth);
            m_calibrationLayer = nullptr;
            m_panel.SetOverlayMode(true);
            m_screen.setMouseInteraction(MouseInteraction::MoveResizeLayers);
            m_lastSelection = QRect(0, 0, 0, 0);
        }
        m_panel.CurrentContourChanged();
        m_panel.Recompose();
        m_tooth = -1;
    });
}

void Workplace::FinaliseLayer()
{
    m_panel.ShowGroupButtons();
    AddToothLayers(false, nullptr);
    m_panel.SetOverlayMode(true);
    // Finalising from overlay mode leaves the mode as it is, and the mode switch then leaves both
    // group buttons off: the teeth just stacked could never be grouped. They come back as entering
    // overlay mode sets them.
    m_panel.EnableGroup(m_view && !m_view->IsAxesSelected());
    m_panel.EnableUnGroup(false);
    m_cropped = false;
    m_screen.setMouseInteraction(MouseInteraction::MoveResizeLayers);
}

void Workplace::TestFinalization()
{
    LockedScreenUpdate locked(m_screen);
    if (AllTheetsOk()) {
        FinaliseLayer();
    } else {
        m_panel.SetOverlayMode(false);
        InitCurrentLayer();
        m_panel.CurrentContourChanged();
        m_panel.ToothSelectionChanged();
    }
}

} // namespace orvo
