#pragma once
// What the tooth picker and the colour picker ask of the tool bar — no more. TfmToolBar
// implements both; the pickers' tests use recording implementations. The names are the tool
// bar's own. And what all three pickers (the annotation window too) ask of the main window.
#include "image/color.h"

#include <QImage>
#include <QString>

#include <functional>

class QWidget;

namespace orvo {

class DrawingSurface;
class TOrvoCustomView;

class ToothPickerHost {
public:
    virtual ~ToothPickerHost() = default;

    // The view being worked on, or null.
    virtual TOrvoCustomView* CurrentView() const = 0;
    // The FDI number of the tooth being calibrated, -1 for none.
    virtual int CurrentTooth() const = 0;
    // The CurrentTooth writer (-1 for none); it also chooses the surface's mouse interaction.
    virtual void SetCurrentTooth(int tooth) = 0;
    // Enables btnNext: a picked tooth can be applied.
    virtual void EnableNext() = 0;
};

class ColorPickerHost {
public:
    virtual ~ColorPickerHost() = default;

    // btnColor takes these as its normal, mouse-over and down pictures.
    virtual void SetColorButtonPictures(const QImage& normal, const QImage& mouseOver, const QImage& down) = 0;
    // The ContourColor writer (TColor, 0x00BBGGRR).
    virtual void SetContourColor(Color color) = 0;
    virtual void RefreshCurrentLayer() = 0;
    // Runs `edit` (the colour chosen, with the button's new look) as one undoable step.
    virtual void RecordEdit(const QString& label, const std::function<void()>& edit)
    {
        (void)label;
        edit();
    }
};

class PickerWindowHost {
public:
    virtual ~PickerWindowHost() = default;

    // The main window, which the annotation window sits on.
    virtual QWidget* MainWindow() const = 0;
    // Its drawing surface workArea: the markers, the selection, repainting.
    virtual DrawingSurface* WorkArea() const = 0;
    // Paints into `window` (a child of the main window) the main window's picture beneath it.
    // Call it from `window`'s paint event.
    virtual void PaintSeeThrough(QWidget* window) = 0;
    // Runs `edit` (a marker's note changed, a marker deleted) as one undoable step.
    virtual void RecordEdit(const QString& label, const std::function<void()>& edit)
    {
        (void)label;
        edit();
    }
};

} // namespace orvo
