#pragma once
// TOrvoTooth — one of the twenty teeth of a view: whether it takes part, whether it has been placed,
// the part of the view's composed drawings it shows and the stored copy of its surface layer.
#include "model/layer.h"
#include "image/rect.h"

namespace orvo {

class TOrvoCustomView;

class TOrvoTooth {
public:
    TOrvoTooth(TOrvoCustomView* view, int toothIndex);
    virtual ~TOrvoTooth() = default;
    TOrvoTooth(const TOrvoTooth&) = delete;
    TOrvoTooth& operator=(const TOrvoTooth&) = delete;

    TOrvoCustomView* View() const { return FView; }
    int ToothIndex() const { return FToothIndex; } // the FDI number

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value); // announces on the view, also when unchanged
    bool Active() const { return FActive; }
    void SetActive(bool value); // announces on the view, also when unchanged
    bool Visible() const { return FActive && FEnabled; }

    // Position of the tooth's layer on the drawing surface, −1 while it is not there.
    int LayerIndex() const { return FLayerIndex; }
    void SetLayerIndex(int value) { FLayerIndex = value; }
    const orvo::Layer& Layer() const { return FLayer; }
    void SetLayer(const orvo::Layer& value) { FLayer = value; }
    // Where the tooth lies in the view's composed picture.
    const Rect& InitialRect() const { return FInitialRect; }
    void SetInitialRect(const Rect& value) { FInitialRect = value; }

    // Not placed, not chosen, a fresh layer. No notification.
    void Reset();

private:
    int FLayerIndex = 0;
    orvo::Layer FLayer;
    int FToothIndex;
    TOrvoCustomView* FView;
    bool FEnabled = false;
    bool FActive = false;
    Rect FInitialRect;
};

} // namespace orvo
