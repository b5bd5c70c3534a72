#pragma once
// TfmMain — the program's main window: frameless, always exactly on the work area, filled by the
// drawing surface `workArea`. Layer 0 of the surface is the background: a skin picture in set-up
// mode, a capture of the screen behind the window in overlay mode (`TransparentForm`). Locked
// (`TransparentWnd`), the window lets every mouse event through to the windows beneath, stays on
// top and is see-through wherever no layer or marker is drawn.
//
// The tool bar, the pickers and the annotation window are attached after construction; the
// window works without them (set-up mode with its background and its two buttons).
#include "toolbar/main_window_host.h"
#include "dialogs/picker_windows.h"
#include "toolbar/tool_bar_interface.h"
#include "platform/desktop/clock.h"
#include "image/bitmap.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTimer;

namespace orvo {

class DrawingSurface;
class SkinButton;
class SurfaceLayer;
class TOrvoViews;
class MainWindowSeeThrough;

struct TfmMainOptions {
    // How long the windows stay hidden before the screen is grabbed, so that what lay beneath
    // them has repainted.
    Milliseconds captureWait = kCaptureWait;
    // From the first show to handing the project to the tool bar.
    Milliseconds startDelay = kStartTimerDelay;
    // The command line after the program's name; the application's own when not given.
    std::optional<QStringList> arguments;
};

class TfmMain : public QWidget, public MainWindowHost {
    Q_OBJECT

public:
    explicit TfmMain(QWidget* owner = nullptr, TfmMainOptions options = {});
    ~TfmMain() override;

    // ---- design ---------------------------------------------------------------------------------
    DrawingSurface* workArea = nullptr;
    QTimer* startApp = nullptr;
    SkinButton* btnHelp = nullptr;
    SkinButton* btnInfo = nullptr;

    // ---- properties -----------------------------------------------------------------------------
    TOrvoViews* ViewList() const override { return FViewList.get(); }
    int LayerState() const override { return FLayerState; }
    void SetLayerState(int value) override;
    bool TransparentForm() const override { return FTransparentForm; }
    void SetTransparentForm(bool value) override;
    bool TransparentWnd() const override { return FTransparentWnd; }
    void SetTransparentWnd(bool value) override;
    const QString& BackImage() const override { return FBackImage; }
    void SetBackImage(const QString& value) override;
    // Whole-window blending (the window's opacity, _NET_WM_WINDOW_OPACITY; a compositor shows it).
    bool AlphaBlend() const override { return FAlphaBlend; }
    void SetAlphaBlend(bool on) override;
    int AlphaBlendValue() const override { return FAlphaBlendValue; }
    void SetAlphaBlendValue(int value) override;
    QWidget* MainWindow() override { return this; }
    DrawingSurface* WorkArea() override { return workArea; }
    // The latest desktop capture.
    const Bitmap& BackWindow() const override { return FBackWindow; }

    // ---- the windows around it (not owned, except the two pickers) --------------------------------
    void SetToolBar(ToolBarInterface* toolBar) { m_toolBar = toolBar; }
    ToolBarInterface* ToolBar() const { return m_toolBar; }
    // The colour picker and the tooth picker become children of this window.
    void SetColorPicker(QWidget* picker);
    void SetToothPicker(ToothPickerInterface* picker);
    void SetAnnotationWindow(AnnotationWindowInterface* window) { m_annotation = window; }
    QWidget* ColorPicker() const { return fmColors; }

    // ---- operations other windows call ------------------------------------------------------------
    void SelectColor() override;
    void CloseSelectColor() override;
    void SelectTooth() override;
    void UpdateTooth() override;
    void CloseSelectTooth() override;
    void CloseAnnotationWindow() override;
    void UpdateBackImage(bool AHide);
    void KeepOnTop();
    void ClearLayers() override;
    void ReloadBackImage();
    const Bitmap& CaptureScreen(bool AHide) override;
    // Whatever it is asked, the window goes to the work area.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    // Also called by the tool bar for keys released on it.
    void workAreaKeyUp(QObject* Sender, int Key, Qt::KeyboardModifiers Shift) override;

    // Runs `edit` as one undoable step (through the tool bar's history; without a tool bar it
    // only runs).
    void RecordEdit(const QString& label, const std::function<void()>& edit);

    // The tool bar edits markers (its annotation mode).
    bool IsAnnotationMode() const;
    // The marker defaults for the next vector object.
    void SetupMarkerObject();

    // ---- handlers ---------------------------------------------------------------------------------
    void workAreaClick(QPoint widgetPos);
    void workAreaDblClick(QPoint widgetPos);
    void workAreaMouseUp(Qt::MouseButton button);
    void workAreaSelectionChange();
    void workAreaAfterDrawObject(int hobj, QPainter* destination, QRect destRect);
    void btnHelpClick();
    void btnInfoClick();
    void startAppTimer();
    void AppEventsMinimize();
    void AppEventsRestore();
    void AppEventsDeactivate();
    // The program became active.
    void AppEventsActivate();

    // Minimises every window of the program; they come back when the main window is restored.
    void MinimizeApplication() override;

    // While locked: the shape the window is cut to when no compositor blends it (empty with one).
    QRegion SeeThroughShape() const;
    // The window was made with an alpha channel (a compositor ran when it was created).
    bool HasAlphaVisual() const { return m_alphaVisual; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void FormShow();
    void FormClose();
    void HideBackLayer();
    void ShowBackLayer();
    void EditAnnotation(int hObj);
    void AppEventsRestoreMessage();
    void applicationStateChanged(Qt::ApplicationState state);
    void applyOpacity();
    void connectSurface();
    void restoreMinimizedWithUs();
    void placeOnWorkArea();
    void waitForScreen();
    void waitUntilBackOnScreen(const std::vector<QWidget*>& windows);
    bool hasSizedSelection() const;
    SurfaceLayer& backLayer();

    bool FPrevMagActive = false;
    std::unique_ptr<TOrvoViews> FViewList;
    int FLayerState = 0;
    bool FTransparentForm = false;
    Bitmap FBackWindow;
    Bitmap FBackWindowNative; // the same capture in the screen's device pixels (ratio above 1)
    QPointer<QWidget> fmColors;
    ToothPickerInterface* fmTooths = nullptr;
    QString FBackImage;
    bool FTransparentWnd = false;
    bool FAlphaBlend = false;
    int FAlphaBlendValue = 255;
    SurfaceLayer* FBackLayer = nullptr;

    TfmMainOptions m_options;
    ToolBarInterface* m_toolBar = nullptr;
    AnnotationWindowInterface* m_annotation = nullptr;
    std::unique_ptr<MainWindowSeeThrough> m_seeThrough;
    bool m_alphaVisual = false;
    bool m_shown = false;
    bool m_placing = false;
    bool m_capturing = false;
    // Since the last capture ended: an activation that follows our own hiding and showing
    // closely is its echo, not the user's.
    QElapsedTimer m_sinceCapture;
    bool m_wasMinimized = false;
    QList<QPointer<QWidget>> m_minimizedWithUs;
    // Counts the clicks on markers: a label toggle waits out the double-click time and is
    // dropped when a double click (an edit) came meanwhile.
    int m_markerClicks = 0;
};

// Paints into `Window` (a child of `Surface`, which fills `Main` from its top-left corner) the
// part of the main window's picture that lies beneath it, so the window looks transparent.
// Call it from `Window`'s paint event.
void PaintSeeThrough(QWidget* Main, QWidget* Window, DrawingSurface* Surface);
// The picture PaintSeeThrough draws: the main window's picture at `Window`'s place and size.
QImage SeeThroughPicture(QWidget* Main, QWidget* Window, DrawingSurface* Surface);

} // namespace orvo
