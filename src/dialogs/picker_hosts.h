#pragma once
// What the tooth picker and the colour picker ask of the tool bar — no more. TfmToolBar
// implements both; the pickers' tests use recording implementations. The names are the tool
// bar's own.
#include "image/color.h"

#include <QImage>

namespace orvo {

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
};

} // namespace orvo
