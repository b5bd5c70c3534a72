#pragma once
// TfmToolBar — the floating control panel over the workplace.
//
// A borderless window in the shape of its picture ("tool-bar" expanded, "tool-bar-small" as the
// collapsed ball), whose look is composed by the per-pixel-alpha routine of the platform layer on
// every state change. Two pairs of states shape it: set-up mode versus overlay mode
// (`TransparentForm`) and expanded versus collapsed (`Collapsed`; collapsing locks the workplace,
// expanding unlocks it). It owns the system monitor and switches its services with the modes.
//
// The piece of work itself — the session and the operations on the view's layers — is the
// workplace's (workplace/workplace.h); the panel turns clicks into its calls and carries out what it
// tells the windows (WorkplacePanel). The implementation is split by concern: tool_bar_window.cpp
// (look, layout, hit test, docking, dragging, double-click), tool_bar_locking.cpp (locking, mode
// switch), tool_bar_sliders.cpp, tool_bar_monitor.cpp, tool_bar_workplace.cpp, and one file per
// workflow concern still here. Decisions that need no window are plain functions
// (tool_bar_layout.h).
#include "image/rect.h"
#include "model/orvo_types.h"
#include "platform/desktop/user_dialogs.h"
#include "platform/widgets/form_builder.h"
#include "skin/data_folder.h"
#include "toolbar/main_window_host.h"
#include "toolbar/project_commands.h"
#include "toolbar/snapshot_library.h"
#include "toolbar/surface_layer_screen.h"
#include "toolbar/tool_bar_commands_host.h"
#include "toolbar/tool_bar_interface.h"
#include "workplace/picker_hosts.h"
#include "workplace/wizard_rules.h"
#include "workplace/work_state.h"
#include "workplace/workplace.h"
#include "workplace/workplace_screen.h"

#include <QDateTime>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace orvo {

class DrawingSurface;
class EditHistory;
class GaugeBar;
class MonitorPlatform;
class SnapshotList;
class SkinButton;
class TOrvoContour;
class TOrvoCustomView;
class TOrvoViews;
class WizardPages;
class TSysMonitorThread;
class WindowDragger;

struct TfmToolBarOptions {
    // The system monitor's platform; the one of this system when not given.
    std::function<std::unique_ptr<MonitorPlatform>()> monitorPlatform;
};

class TfmToolBar : public QWidget,
                   public ToolBarInterface,
                   public ToothPickerHost,
                   public ColorPickerHost,
                   private WorkplacePanel {
    Q_OBJECT

public:
    TfmToolBar(MainWindowHost& main, QWidget* owner = nullptr, TfmToolBarOptions options = {});
    ~TfmToolBar() override;

    // ---- design: the controls, in the form's control order --------------------------------------
    SkinButton* btnLoad = nullptr;
    SkinButton* btnSave = nullptr;
    SkinButton* btnLock = nullptr;
    SkinButton* btnOk = nullptr;
    SkinButton* btnUnLock = nullptr;
    SkinButton* btnApply = nullptr;
    SkinButton* btnNew = nullptr;
    SkinButton* btnColor = nullptr;
    SkinButton* btnAnnotation = nullptr;
    SkinButton* btnPrint = nullptr;
    SkinButton* btnMinimize = nullptr;
    SkinButton* btnFrontal = nullptr;
    SkinButton* btnProfile = nullptr;
    SkinButton* btnOcclusal = nullptr;
    SkinButton* btn12Hour = nullptr;
    SkinButton* btnClose = nullptr;
    SkinButton* btnShowPrint = nullptr;
    SkinButton* btnBack = nullptr;
    SkinButton* btnNext = nullptr;
    QWidget* lbSlideCaption = nullptr;
    QWidget* lbThinckness = nullptr;
    SkinButton* btnExport = nullptr;
    SkinButton* btnUnGroup = nullptr;
    SkinButton* btnGroup = nullptr;
    GaugeBar* slider = nullptr;
    GaugeBar* slideThickness = nullptr;
    // The project dialogs' settings (their initial folder is the data folder).
    FileRequest openProject;
    FileRequest saveProject;

    // ---- properties -----------------------------------------------------------------------------
    // The piece of work the panel drives.
    Workplace& Work() { return m_work; }
    const Workplace& Work() const { return m_work; }
    TOrvoViews* ViewList() const { return m_work.Project(); }
    void SetViewList(TOrvoViews* value) override;
    TOrvoCustomView* CurrentView() const override { return m_work.CurrentView(); }
    void SetCurrentView(TOrvoCustomView* value);
    bool TransparentForm() const override { return m_work.OverlayMode(); }
    void SetTransparentForm(bool value) override;
    bool Collapsed() const { return FCollapsed; }
    void SetCollapsed(bool value);
    void SetBackResName(const QString& value);
    int CurrentTooth() const override { return m_work.CurrentTooth(); }
    void SetCurrentTooth(int value) override;
    void SetContourColor(unsigned value) override;
    TSysMonitorThread* SysMonitor() const { return FSysMonitor.get(); }

    // The main window's drawing surface.
    DrawingSurface* workArea() const;

    // ---- look and layout --------------------------------------------------------------------------
    void UpdateLayeredWindow();
    void PrepareProportional();
    // Skins a control of the layout again, keeping the colour button's chosen picture.
    void SkinAgain(QWidget* control);
    void DockToOriginalPos();
    bool IsDefaultVisible(const QWidget* AControl) const;
    bool IsCollapsedControll(const QWidget* AControl) const;
    void SwitchToGroupButtons();
    // How often the look was composed; tests and the benchmark count it.
    int ComposeCount() const { return m_composeCount; }
    // The composed look last pushed to the screen.
    const QImage& LayeredBitmap() const { return FBitMap; }

    // ---- hit testing ------------------------------------------------------------------------------
    // The first visible, enabled control whose bounds hold the window point (edges included).
    QWidget* GetControlFromPoint(int X, int Y) const;
    bool IsInControl(int X, int Y) const { return GetControlFromPoint(X, Y) != nullptr; }
    bool IsInBila(int X, int Y) const;
    const QRect& BilaRect() const { return FBilaRect; }

    // ---- handlers of the window -----------------------------------------------------------------
    void FormKeyUp(int Key, Qt::KeyboardModifiers Shift);
    // A double-click on a free spot of the panel (window coordinates).
    void FormDblClick(QPoint windowPos);
    void btnMinimizeClick();

    // ---- locking and the mode switch ------------------------------------------------------------
    void btnLockClick();
    void btnUnLockClick();
    void StartWindowAlphaBlend();
    void StopWindowAlphaBlend();

    // ---- sliders ----------------------------------------------------------------------------------
    void sliderChange();
    void slideThicknessChange();
    void UpdateSliders();

    // ---- system monitor ---------------------------------------------------------------------------
    void StartMagnify();
    void StopMagnify();
    void StartMonitorUndo();
    void StopMonitorUndo();
    void StartWin32Support() override;
    void StopWin32Support() override;
    bool SysMonitorMagActive() const override;

    // ---- what the main window asks (ToolBarInterface) -------------------------------------------
    QWidget* ToolBarWindow() override { return this; }
    void SelectionDrawn(const QRect& selection) override;
    bool AnnotationMode() const override;
    QRect ColorButtonScreenRect() const override;

    // ==== Wizard and view buttons =====================================================================
    // The wizard keeps no state of its own: its state is derived from what is open, the mode and
    // the current view each time (wizard_rules.h), and Next and Back run the row their table picks.
    wizard_rules::WizardState CurrentWizardState() const { return m_work.CurrentWizardState(); }
    bool IsWizardPageVisible() const { return m_work.IsWizardPageVisible(); }
    // The patient page, the photo page and the library, as the wizard sees them (not owned).
    void SetWizardPages(WizardPages* pages);
    // The user changed the project on the patient or the photo page: work that Close, New and
    // Load ask about, and that Save can keep as soon as it holds a photo.
    void SetUpPageEdited();
    void btnBackClick();
    void btnNextClick();
    void btnFrontalClick();
    void btnProfileClick();
    void btnOcclusalClick();
    void btn12HourClick();
    void btnColorClick();
    void btnAnnotationClick();
    // The change event of every contour of the project.
    void ContourChanged(TOrvoContour* Sender);
    void UpdateCurrentContour();
    void UpdateToothSelection();
    void StartSelection();
    void StopSelection();
    void StartWorkLayout();
    // The view selector's pictures (the photo thumbnail over the view frame) and the contour
    // toggles' pictures; ResetViewButton gives a selector the vestibular photo.
    void SetupViewButton(TOrvoContour* contour, SkinButton* button);
    void SetupContourButton(TOrvoContour* contour, SkinButton* button, const QString& name);
    void ResetViewButton(SkinButton* button);
    QImage ComposeViewPicture(const QString& name, TOrvoContour* contour);
    // ToothPickerHost and ColorPickerHost.
    void EnableNext() override;
    void SetColorButtonPictures(const QImage& normal, const QImage& mouseOver, const QImage& down) override;

    // ==== Tooth layers and calibration (the work is the workplace's; tool_bar_workplace.cpp) ========
    bool IsAxesLayerActive() override { return m_work.IsAxesLayerActive(); }
    void RefreshCurrentLayer() override { m_work.RefreshCurrentLayer(); }
    void TestAddAxes(bool testSelected) override { m_work.TestAddAxes(testSelected); }
    void TestRemoveAxes() override { m_work.TestRemoveAxes(); }
    void FixedRotateLayers() override { m_work.FixedRotateLayers(); }
    // Millimetres (M, Shift+M, P; the work is the workplace's: measuring.cpp).
    void StartMeasureLine() override { m_work.StartMeasureLine(); }
    void MeasureCurrentTooth() override { m_work.MeasureCurrentTooth(); }
    void SwitchReadout() override { m_work.SwitchReadout(); }

    void btnGroupClick();
    void btnUnGroupClick();
    void btnApplyClick();
    void btnOkClick();

    // ==== Project commands ==========================================================================
    // (the work is ProjectCommands' in project_commands.h; tool_bar_commands.cpp lends it the
    // tool bar and the windows through ToolBarCommandsHost)
    void btnNewClick();
    void btnLoadClick();
    void btnSaveClick();
    void btnCloseClick();
    // The shown view's layers into the project, then the project into the file.
    void SaveToFile(const QString& AFileName);
    // Reads the file into a blank project and shows it only when the whole read succeeded.
    void LoadFromFile(const QString& fileName) override;
    // "%s.cnt" of the patient name made into one file name.
    static QString ProjectFileName(const QString& patientName);

    // ==== Snapshots =================================================================================
    // A snapshot is the main window with its child windows and the tool bar as one picture, kept
    // in the workplace's snapshot list for the whole run and written at once, off the
    // user-interface thread, to <data folder>/<patient>/<yyyy-mm-dd>/_ScreenShot_<n>.jpg. The
    // library shows the list; while it is open with snapshots marked, Export Snapshots takes the
    // place of Preview Snapshots.
    void btnPrintClick();
    void btnShowPrintClick();
    void btnExportClick();
    // The snapshot list's change handler: Preview Snapshots is enabled once there is a snapshot.
    void DoSetupImgListButton();
    const SnapshotList& SnapShotList() const;
    // The library, made at start-up before the tool bar, through a link the tool bar owns.
    void SetImageLibrary(std::unique_ptr<SnapshotLibrary> library);
    // Now, for the snapshot folders and what the files say: the system clock unless set.
    void SetSnapshotClock(std::function<QDateTime()> clock);
    // Blocks until every snapshot taken so far is written or reported (for tests; the program's
    // end waits by itself).
    void WaitForSnapshotFiles();

    // ==== Undo and redo ===============================================================================
    // One history for the project (edit_history.h), cleared by New and Load. Ctrl+Z undoes,
    // Ctrl+Shift+Z and Ctrl+Y redo, on the tool bar and the main window, in set-up and overlay
    // mode while unlocked.
    EditHistory& History() const { return m_work.History(); }
    // Runs `edit` as one step of the history (ToolBarInterface and ColorPickerHost).
    void RecordEdit(const QString& label, const std::function<void()>& edit) override;
    void Undo();
    void Redo();
    // The keys act now: unlocked, no wizard page open.
    bool HistoryAvailable() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void connectControls();
    // Runs a handler under the program's error guard.
    template <typename Handler>
    void run(Handler&& handler);
    // The control under the mouse changed (or a control's pressed state did): compose again.
    void hoverChanged();

    MainWindowHost& m_main;

    // ---- fields of the design ---------------------------------------------------------------------
    bool IsSelectBackView = false;
    bool FIsInButton = false;
    QImage FBitMap;
    bool FMakeProportional = false;
    bool FCollapsed = true;
    QString FBackResName;
    QRect FBilaRect;
    QImage FBackPicture;
    std::unique_ptr<TSysMonitorThread> FSysMonitor;

    // ==== Wizard and view buttons (private) ===========================================================
    void HookContours(TOrvoViews* views);
    SkinButton* ViewButton(int which) const;
    void ViewButtonClick(int which);
    // A view button chooses a view; one without a drawing to cut its teeth from sends the user
    // to the photo page instead, saying so.
    void SelectView(TOrvoCustomView* view);
    void ReportMissingDrawing(const TOrvoCustomView& view);
    // One member per row action of the Next and Back tables.
    void NextCloseLibrary();
    void NextShowPhotoPage();
    void NextStartViews();
    void NextFinaliseOverlay();
    void NextFinaliseCalibration();
    void NextApplySelection();
    void NextEnterViews();
    void NextReportNoTooth();
    void BackLeaveLibrary();
    void BackLeavePatientPage();
    void BackToPatientPage();
    void BackToCalibration();
    void BackReopenPhotoPage();

    // ==== What the workplace tells the panel (WorkplacePanel) =========================================
    int LayerTransparency() const override;
    void ClearScreenLayers() override;
    int LayerState() const override;
    void SetLayerState(int state) override;
    void ShowView(TOrvoCustomView* view) override { SetCurrentView(view); }
    void ShowContourStates() override;
    void CloseAnnotationWindow() override;
    void UpdateToothPicker() override;
    bool Locked() const override { return m_main.TransparentWnd(); }
    QWidget* DialogOwner() const override { return m_main.MainWindow(); }
    void SaveControls(ScreenWork& screen) const override;
    void RestoreControls(const ScreenWork& screen) override;
    void SetOverlayMode(bool overlay) override { SetTransparentForm(overlay); }
    void ShowGroupButtons() override { SwitchToGroupButtons(); }
    void EnableGroup(bool enabled) override;
    void EnableUnGroup(bool enabled) override;
    void CurrentContourChanged() override { UpdateCurrentContour(); }
    void ToothSelectionChanged() override { UpdateToothSelection(); }
    void Recompose() override { UpdateLayeredWindow(); }
    void BlendWindow(int transparency) override;
    SurfaceLayerScreen m_screen{m_main, this};
    Workplace m_work{m_screen, *this};

    // ==== Project commands (private) ================================================================
    friend class ToolBarCommandsHost;
    // Ctrl+N, Ctrl+O, Ctrl+S and Ctrl+Q on the main window and on the tool bar.
    bool installCommandKeys();
    ToolBarCommandsHost m_commandsHost{*this};
    ProjectCommands m_commands{m_commandsHost, QString::fromStdString(DataFolder)};
    const bool m_commandKeys = installCommandKeys();

    // ==== Snapshots (private) =======================================================================
    // The list's changes and the writer's failures reach the panel; called once the workplace exists.
    bool watchSnapshots();
    // Export Snapshots in place of Preview Snapshots while the library is open with marks.
    void DoSetupExportButton();
    void SnapshotNotSaved(const QString& fileName, const QString& reason);
    const bool m_snapshotsWatched = watchSnapshots();
    std::unique_ptr<SnapshotLibrary> FImageLibrary;
    std::function<QDateTime()> FSnapshotClock;

    // ==== Undo and redo (private) ====================================================================
    // The surface's drags as steps, and the keys; called once the controls exist.
    bool installHistory();
    LayerEvent m_gestureEvent = LayerEvent::ielSelected;

    // ---- our own ----------------------------------------------------------------------------------
    TfmToolBarOptions m_options;
    FormControls m_controls;
    WindowDragger* m_dragger = nullptr;
    // The control the mouse entered last (left again: null), and the one the look shows hovered.
    QPointer<QWidget> m_underMouse;
    QPointer<QWidget> m_hovered;
    int m_composeCount = 0;
};

} // namespace orvo
