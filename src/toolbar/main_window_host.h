#pragma once
// What the tool bar asks of the main window — no more. TfmMain implements it; the tool bar's
// tests may use a recording implementation. The names are the main window's own.
//
// The tool bar drives the main window's modes and its drawing surface through this interface
// only; it never reaches into the main window's widgets.
#include <QString>
#include <Qt>

class QObject;
class QWidget;

namespace orvo {

class Bitmap;
class DrawingSurface;
class TOrvoViews;

class MainWindowHost {
public:
    virtual ~MainWindowHost() = default;

    // The main window itself: the parent of the wizard pages and the library, the window the
    // tool bar floats over.
    virtual QWidget* MainWindow() = 0;
    // The drawing surface (the tool bar's `workArea`).
    virtual DrawingSurface* WorkArea() = 0;
    // The project the main window owns.
    virtual TOrvoViews* ViewList() const = 0;

    // Overlay mode (desktop capture on layer 0) or set-up mode (the background picture).
    virtual bool TransparentForm() const = 0;
    virtual void SetTransparentForm(bool value) = 0;
    // Locked: click-through, topmost, see-through.
    virtual bool TransparentWnd() const = 0;
    virtual void SetTransparentWnd(bool value) = 0;

    // Whole-window blending: while on, the window is drawn at AlphaBlendValue / 255.
    virtual bool AlphaBlend() const = 0;
    virtual void SetAlphaBlend(bool on) = 0;
    virtual int AlphaBlendValue() const = 0;
    virtual void SetAlphaBlendValue(int value) = 0;

    // Keys released on the tool bar act on the drawing surface.
    virtual void workAreaKeyUp(QObject* Sender, int Key, Qt::KeyboardModifiers Shift) = 0;
    // Minimises every window of the program; a restore of the main window brings them back.
    virtual void MinimizeApplication() = 0;

    // ---- what the workflow needs of the main window ---------------------------------------------
    virtual const QString& BackImage() const = 0;
    virtual void SetBackImage(const QString& value) = 0;
    virtual int LayerState() const = 0;
    virtual void SetLayerState(int value) = 0;
    virtual void ClearLayers() = 0;
    virtual const Bitmap& CaptureScreen(bool AHide) = 0;
    virtual const Bitmap& BackWindow() const = 0;
    virtual void SelectColor() = 0;
    virtual void CloseSelectColor() = 0;
    virtual void SelectTooth() = 0;
    virtual void UpdateTooth() = 0;
    virtual void CloseSelectTooth() = 0;
    // Closes the annotation window when it is open (marker editing was switched off).
    virtual void CloseAnnotationWindow() = 0;
};

} // namespace orvo
