// Workplace: the session and the facts the windows and the rules ask about it.
#include "workplace/workplace.h"

#include "model/orvo_contour.h"
#include "model/orvo_custom_view.h"
#include "model/orvo_views.h"
#include "workplace/edit_history.h"
#include "workplace/layer_stack.h"
#include "workplace/snapshot_list.h"
#include "workplace/snapshot_writer.h"
#include "workplace/workplace_screen.h"

namespace orvo {

Workplace::Workplace(LayerScreen& screen, WorkplacePanel& panel)
    : m_screen(screen),
      m_panel(panel),
      m_snapshots(std::make_unique<SnapshotList>()),
      m_snapshotFiles(std::make_unique<SnapshotWriter>())
{
    EditHistory::Hooks hooks;
    hooks.capture = [this] { return CaptureWork(); };
    hooks.restore = [this](const WorkState& state) { RestoreWork(state); };
    // Locked, the keys and the mouse belong to the program beneath; what changes then (the
    // transparency slider blends the whole window) is not an edit of the plan.
    hooks.recording = [this] { return !m_panel.Locked(); };
    hooks.moved = [this] { UpdateSavedFlag(); };
    hooks.changedOutside = [this] { m_savedState.noteOutsideChange(); };
    m_history = std::make_unique<EditHistory>(std::move(hooks));
}

Workplace::~Workplace() = default;

void Workplace::UpdateSavedFlag()
{
    if (m_project)
        m_project->SetIsSaved(m_savedState.isSaved(m_history->atSavedPoint()));
}

void Workplace::ProjectOpened()
{
    m_history->clear(true);
    m_savedState.markSaved();
    UpdateSavedFlag();
}

void Workplace::ProjectSaved()
{
    m_history->markSaved();
    m_savedState.markSaved();
    UpdateSavedFlag();
}

void Workplace::NoteOutsideChange()
{
    m_savedState.noteOutsideChange();
    UpdateSavedFlag();
}

void Workplace::LookAtWork()
{
    m_history->look();
    UpdateSavedFlag();
}

void Workplace::EnterView(TOrvoCustomView* view)
{
    m_view = view;
    m_contour = nullptr;
    m_tooth = -1;
}

void Workplace::LeaveViews()
{
    m_contour = nullptr;
    m_view = nullptr;
    m_calibrationLayer = nullptr;
}

void Workplace::SelectCurrentContour() { m_contour = m_view ? m_view->GetSelectedContour() : nullptr; }

void Workplace::SetCurrentTooth(int tooth)
{
    m_tooth = tooth;
    m_lastSelection = QRect(0, 0, 0, 0);
}

bool Workplace::AllTheetsOk() const { return m_view && m_view->AllTheetsOk(); }

bool Workplace::AtLeastOneContour() const
{
    if (!m_view)
        return false;
    for (TOrvoContourType type : {ctInitial, ctOrdtodontic, ctProsthetic})
        if (m_view->Contours(type)->Active())
            return true;
    return false;
}

bool Workplace::IsContourContour() const { return m_view && m_contour && AtLeastOneContour(); }

bool Workplace::IsImageLayerActive() const
{
    return m_view && m_view->HasImageLayer() && layer_stack::isOnSurface(m_view->ImageLayerIndex(), m_screen.layerCount());
}

bool Workplace::IsAxesLayerActive() const
{
    return m_view && m_view->HasAxesImageLayer() &&
           layer_stack::isOnSurface(m_view->AxesLayerIndex(), m_screen.layerCount());
}

SurfaceLayer* Workplace::CurrentLayer() const
{
    // The calibration layer is layer 1 while it lives; once the screen has been cleared the old
    // pointer names no layer and must not be followed.
    if (!m_calibrationLayer || m_screen.layerCount() < 2 || &m_screen.layer(1) != m_calibrationLayer)
        return nullptr;
    return m_calibrationLayer;
}

void Workplace::SetCalibrationLayerShown(bool shown)
{
    m_calibrationLayer = shown && m_screen.layerCount() > 1 ? &m_screen.layer(1) : nullptr;
}

} // namespace orvo
