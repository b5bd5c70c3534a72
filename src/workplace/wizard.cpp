// Workplace: the wizard's facts (its state is derived each time from what is open, the mode and the
// current view; wizard_rules.h), and the small operations on the current view's contours and tooth
// that the view buttons, the colour picker and the tooth picker ask for.
#include "workplace/workplace.h"

#include "model/orvo_contour.h"
#include "model/orvo_custom_view.h"
#include "model/orvo_views.h"
#include "workplace/wizard_pages.h"
#include "workplace/workplace_screen.h"

namespace orvo {

// Reads the facts anew on each call, so there is no stored state to keep in step. Without pages
// the three page facts stay at their defaults.
wizard_rules::WizardState Workplace::CurrentWizardState() const
{
    wizard_rules::WizardFacts facts;
    if (m_pages) {
        facts.libraryVisible = m_pages->LibraryVisible();
        facts.patientPageVisible = m_pages->PatientPageVisible();
        facts.photoPageVisible = m_pages->PhotoPageVisible();
    }
    facts.overlayMode = m_overlay;
    facts.hasCurrentView = m_view != nullptr;
    return wizard_rules::deriveWizardState(facts);
}

bool Workplace::IsWizardPageVisible() const { return wizard_rules::isWizardPageVisible(CurrentWizardState()); }

bool Workplace::IsPatientOrPhotoPageOpen() const
{
    return m_pages && (m_pages->PatientPageVisible() || m_pages->PhotoPageVisible());
}

// Gathers what the guards of the Next table may ask, whatever the state, so that choosing a row
// needs no access to the workplace.
wizard_rules::NextFacts Workplace::CurrentNextFacts() const
{
    wizard_rules::NextFacts facts;
    facts.state = CurrentWizardState();
    facts.allTeethOk = AllTheetsOk();
    facts.atLeastOneContour = AtLeastOneContour();
    const SurfaceLayer* calibration = CurrentLayer();
    // Without a calibration layer the size is QSize(), which is -1 by -1. No selection of positive
    // size is smaller than that, so the fact is false.
    facts.applicableSelection = wizard_rules::isApplicableSelection(
        m_screen.selection(), calibration ? QSize(calibration->displayWidth(), calibration->displayHeight()) : QSize());
    facts.imageSelected = m_view && m_view->IsImageSelected();
    facts.axesSelected = m_view && m_view->IsAxesSelected();
    facts.canEnterViews = CanEnterViews();
    return facts;
}

// One enabled view is enough.
bool Workplace::CanEnterViews() const
{
    if (!m_project || !m_project->IsLoaded())
        return false;
    for (TOrvoViewType type : kAllViewTypes)
        if (m_project->Views(type)->Enabled())
            return true;
    return false;
}

// True when the photo is there and at least one tooth is enabled, but none of the three drawn
// contours is. A photo with no enabled tooth gives false.
bool Workplace::LacksDrawing(const TOrvoCustomView& view)
{
    if (!view.Contours(ctImage)->Inited())
        return false;
    for (TOrvoContourType type : {ctInitial, ctOrdtodontic, ctProsthetic})
        if (view.Contours(type)->Inited())
            return false;
    for (int i = 0; i < view.ToothCount(); ++i)
        if (view.Teeth(i)->Enabled())
            return true;
    return false;
}

// Needs a current view. In overlay the layers are saved first, because AddToothLayers rebuilds
// them from the view's records. In calibration the layer is built from scratch, which also drops a
// crop.
void Workplace::ShowPhoto(bool shown)
{
    m_view->Contours(ctImage)->SetActive(shown);
    m_panel.CurrentContourChanged();
    if (m_overlay) {
        SaveLayersToView();
        AddToothLayers(false, nullptr);
    } else {
        InitCurrentLayer();
    }
}

// Needs a current view as well. In calibration it redraws through RefreshCurrentLayer, so a crop
// survives here, unlike in ShowPhoto.
void Workplace::SetContourActive(TOrvoContourType type, bool active)
{
    m_view->Contours(type)->SetActive(active);
    if (m_overlay) {
        SaveLayersToView();
        AddToothLayers(false, nullptr);
    } else {
        m_panel.CurrentContourChanged();
    }
    RefreshCurrentLayer();
}

// The colour is remembered even when the current contour cannot take it; only a contour that does
// is recoloured and redrawn.
void Workplace::ChooseContourColor(unsigned color)
{
    m_contourColor = color;
    if (IsContourContour()) {
        m_contour->SetColor(color);
        RefreshCurrentLayer();
    }
}

// The mouse draws a selection box only if the current view has the tooth; otherwise it moves and
// resizes layers.
void Workplace::ChooseTooth(int tooth)
{
    SetCurrentTooth(tooth);
    if (m_view && m_view->GetTeethByIndex(tooth)) {
        m_screen.setMouseInteraction(MouseInteraction::Select);
        // The box is drawn on the calibration picture, whatever a click made current before.
        if (CurrentLayer())
            m_screen.setCurrentLayer(1);
    } else {
        m_screen.setMouseInteraction(MouseInteraction::MoveResizeLayers);
    }
}

} // namespace orvo
