#pragma once
// Workplace — the piece of work under the windows: the project, the view being worked on, the
// mode, the current contour and tooth, the calibration layer with its crop and the selection last
// drawn, and the operations on the layers of the view (tooth_layers.cpp, grouping.cpp,
// calibration.cpp) and the edit history's work state (history.cpp). It holds no window: it reaches the screen through the two ports of
// workplace_screen.h, and the windows call it through this header.
//
// The names are the design's own (AllTheetsOk, AddToothLayers, SaveLayersToView, …), so that the
// code reads against the design's description of the tool bar it came from.
#include "image/rect.h"
#include "model/layer.h"
#include "model/orvo_types.h"
#include "workplace/saved_state.h"
#include "workplace/wizard_rules.h"
#include "workplace/work_state.h"

#include <QPointF>
#include <QRect>

#include <memory>
#include <optional>

namespace orvo {

class Bitmap;
class EditHistory;
class LayerScreen;
class SnapshotList;
class SnapshotWriter;
class SurfaceLayer;
class TOrvoContour;
class TOrvoCustomView;
class TOrvoTooth;
class TOrvoViews;
class WizardPages;
class WorkplacePanel;

class Workplace {
public:
    Workplace(LayerScreen& screen, WorkplacePanel& panel);
    ~Workplace();
    Workplace(const Workplace&) = delete;
    Workplace& operator=(const Workplace&) = delete;

    // ---- the session ----------------------------------------------------------------------------
    TOrvoViews* Project() const { return m_project; }
    void SetProject(TOrvoViews* project) { m_project = project; }
    TOrvoCustomView* CurrentView() const { return m_view; }
    // Another view (or none): no contour or tooth is current in it yet.
    void EnterView(TOrvoCustomView* view);
    // Leaves the views for the pages: no view, contour or calibration layer.
    void LeaveViews();
    TOrvoContour* CurrentContour() const { return m_contour; }
    // The current view's selected contour becomes the current one.
    void SelectCurrentContour();
    // Overlay mode (the desktop capture under the teeth) or set-up mode.
    bool OverlayMode() const { return m_overlay; }
    void SetOverlayMode(bool overlay) { m_overlay = overlay; }
    // The FDI number of the tooth being calibrated, -1 for none. Choosing one forgets the
    // selection last drawn.
    int CurrentTooth() const { return m_tooth; }
    void SetCurrentTooth(int tooth);
    void ForgetCurrentTooth() { m_tooth = -1; }
    // x, y, width, height of the selection last drawn on the calibration layer.
    const QRect& LastSelection() const { return m_lastSelection; }
    void SetLastSelection(const QRect& selection) { m_lastSelection = selection; }
    // The part of the composed picture the calibration layer shows once a tooth was applied.
    const Rect& CropRect() const { return m_crop; }
    bool Cropped() const { return m_cropped; }
    void SetCrop(const Rect& crop, bool cropped) { m_crop = crop, m_cropped = cropped; }
    // The colour last chosen for a contour (TColor, 0x00BBGGRR).
    unsigned ContourColor() const { return m_contourColor; }
    void SetContourColor(unsigned color) { m_contourColor = color; }

    // One history for the project (edit_history.h), cleared by New and Load.
    EditHistory& History() const { return *m_history; }
    // ---- the project's saved flag: only these write it (saved_state.h) --------------------------
    // New and Load: nothing to undo, and the project as it is now counts as saved.
    void ProjectOpened();
    // The project was just written to its file.
    void ProjectSaved();
    // A change the history does not keep: the set-up pages' edits.
    void NoteOutsideChange();
    // After a step of the wizard: what it changed in the work (or another view shown) is a change
    // outside the history; a step that changed nothing leaves the flag alone.
    void LookAtWork();
    // The snapshots of the whole run, and the writer of their files (off the user-interface
    // thread; it finishes what is queued before it ends).
    SnapshotList& Snapshots() const { return *m_snapshots; }
    SnapshotWriter& SnapshotFiles() const { return *m_snapshotFiles; }

    // The patient page, the photo page and the library, as the wizard sees them (not owned).
    WizardPages* Pages() const { return m_pages; }
    void SetWizardPages(WizardPages* pages) { m_pages = pages; }

    // ---- the wizard and the current view (wizard.cpp) -----------------------------------------------
    wizard_rules::WizardState CurrentWizardState() const;
    // The library or a wizard page is open: the view buttons ignore clicks then.
    bool IsWizardPageVisible() const;
    bool IsPatientOrPhotoPageOpen() const;
    // What Next's rows are chosen by, as things are now.
    wizard_rules::NextFacts CurrentNextFacts() const;
    // The project is loaded and has a view chosen: from No view, Next goes into the views.
    bool CanEnterViews() const;
    // The view has its photo and teeth to cut out, but no drawing of its own to cut them from:
    // its calibration would have neither a tooth picker nor anything to cut.
    static bool LacksDrawing(const TOrvoCustomView& view);
    // The current view's photo, or one of its drawings, shown or hidden.
    void ShowPhoto(bool shown);
    void SetContourActive(TOrvoContourType type, bool active);
    // The colour chosen for the current contour.
    void ChooseContourColor(unsigned color);
    // The tooth to calibrate (-1 for none); it also chooses the mouse's job on the screen.
    void ChooseTooth(int tooth);

    // ---- facts ----------------------------------------------------------------------------------
    bool AllTheetsOk() const;
    bool AtLeastOneContour() const;
    bool IsContourContour() const;
    bool IsImageLayerActive() const;
    bool IsAxesLayerActive() const;
    // The calibration layer while it is on the screen, null otherwise.
    SurfaceLayer* CurrentLayer() const;
    // A calibration layer was made and not yet given up (it may have been cleared off the screen).
    bool HasCalibrationLayer() const { return m_calibrationLayer != nullptr; }
    // Put back by undo: layer 1 is the calibration layer again, or there is none.
    void SetCalibrationLayerShown(bool shown);

    // ---- the layers of the view (tooth_layers.cpp) ------------------------------------------------
    int AddLayerToWork(const Layer& layer);
    int InsertLayerToWork(const Layer& layer);
    void ClearLayers();
    // The calibration layer: the composed drawing, centred, on layer 1.
    void InitCurrentLayer();
    void UpdateCurrentLayer();
    void RefreshCurrentLayer();
    // The overlay's stack: the photo, the axes, the teeth (ATooth last, on top).
    void AddToothLayers(bool AGrouped, TOrvoTooth* ATooth);
    void UpdateAllLayers();
    void TestAddAxes(bool testSelected);
    void TestRemoveAxes();
    void FixedRotateLayers();
    // The shown layers' places back into the view's records, and its markers.
    void SaveLayersToView();
    // -1: the current view's transparency.
    void ApplyLayersTransparency(int value);
    // The sliders: the view's transparency (locked, the whole main window is blended instead of
    // the layers), and the current contour's line thickness.
    void SetTransparency(int value);
    void SetLineThickness(int value);

    // ---- grouping (grouping.cpp) ----------------------------------------------------------------
    void SetGroupedTooth(bool grouped);
    void GroupTeeth();
    void UngroupTeeth();

    // ---- calibration (calibration.cpp) ------------------------------------------------------------
    // The selection last drawn becomes the current tooth's layer (nothing when it marks no tooth).
    void ApplySelection();
    // The teeth go to overlay mode, ready to be placed.
    void FinaliseLayer();
    // All teeth calibrated: finalise; otherwise back to calibration.
    void TestFinalization();

    // ---- millimetres (measuring.cpp) ---------------------------------------------------------------
    // The view's scale, millimetres per surface-picture pixel, held by the screen with the view's
    // markers and saved with them. Every change of the scale goes through SetScale.
    std::optional<double> Scale() const;
    void SetScale(std::optional<double> mmPerPixel);
    // M: in overlay mode (unlocked) or in calibration, a measuring line whose length the user then
    // gives in millimetres.
    bool CanMeasureLine() const;
    void StartMeasureLine();
    // Shift+M: in overlay mode (unlocked), the current tooth layer's width in millimetres.
    void MeasureCurrentTooth();
    // P: the readout of millimetres, ratios and proportions on the tooth layers.
    bool ReadoutShown() const { return m_readoutShown; }
    void SetReadoutShown(bool shown);
    void SwitchReadout() { SetReadoutShown(!m_readoutShown); }

    // ---- the history's work state (history.cpp) ---------------------------------------------------
    // What an edit can change, as it is now, and putting such a state back through the paths the
    // wizard takes.
    WorkState CaptureWork() const;
    void RestoreWork(const WorkState& state);

private:
    void SetCommonLayerFlags(SurfaceLayer& layer) const;
    Layer OverlayLayerOf(Layer record, const Bitmap& picture) const;
    void MeasureLineDrawn(QPointF from, QPointF to);

    LayerScreen& m_screen;
    WorkplacePanel& m_panel;
    WizardPages* m_pages = nullptr;

    TOrvoViews* m_project = nullptr;
    TOrvoCustomView* m_view = nullptr;
    TOrvoContour* m_contour = nullptr;
    SurfaceLayer* m_calibrationLayer = nullptr;
    bool m_overlay = true;
    int m_tooth = 0;
    QRect m_lastSelection = QRect(0, 0, 0, 0);
    Rect m_crop;
    bool m_cropped = false;
    unsigned m_contourColor = 0;
    bool m_readoutShown = false;
    TOrvoCustomView* m_measuredView = nullptr; // the view a measuring line was started on
    std::unique_ptr<SnapshotList> m_snapshots;
    std::unique_ptr<SnapshotWriter> m_snapshotFiles;
    std::unique_ptr<EditHistory> m_history;
    SavedState m_savedState;
    void UpdateSavedFlag();
};

} // namespace orvo
