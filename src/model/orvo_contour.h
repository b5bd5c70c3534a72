#pragma once
// TOrvoContour — one of the five pictures of a view: the photograph, three contour drawings or the
// reference lines, with the picture the user loaded, the picture derived from it for display
// (recoloured drawings, see composition.h), the default picture and the thumbnail.
#include "model/orvo_types.h"
#include "image/bitmap.h"

namespace orvo {

class TOrvoCustomView;

class TOrvoContour {
public:
    TOrvoContour(TOrvoCustomView* view, TOrvoContourType contourType);
    virtual ~TOrvoContour() = default;
    TOrvoContour(const TOrvoContour&) = delete;
    TOrvoContour& operator=(const TOrvoContour&) = delete;

    TOrvoCustomView* View() const { return FView; }
    TOrvoContourType ContourType() const { return FContourType; }

    // The contour's own flag together with its view's.
    bool Enabled() const;
    // Stores the own flag and announces the change, also when it is unchanged.
    void SetEnabled(bool value);
    // The own flag alone; the loader sets it without notification.
    bool OwnEnabled() const { return FEnabled; }
    void SetOwnEnabledSilently(bool value) { FEnabled = value; }

    bool Active() const { return FActive; }
    void SetActive(bool value); // announces only a real change

    // No shown picture of its own: the contour falls back to its default picture.
    bool IsDefaultImage() const { return FIEBitmap.isEmpty(); }
    bool Inited() const { return Enabled() && !IsDefaultImage(); }
    bool Visible() const { return FActive && FEnabled && !IsDefaultImage(); }

    // What the contour shows: the project's "not available" picture while not enabled, the default
    // picture while it has none of its own, otherwise its shown picture.
    const Bitmap& IEBitmap() const;
    // Takes `value` as the loaded picture, switches the contour on exactly when it is not empty and
    // rebuilds the shown picture.
    void SetIEBitmap(const Bitmap& value);
    // The same with the drawing already recoloured (the loader recolours on worker threads):
    // `recolored` must be ColorizedPicture(ContourType(), value, Color(), LineSize()).
    void SetIEBitmapRecolored(const Bitmap& value, const Bitmap& recolored);

    const Bitmap& IniBitmap() const { return FIniBitmap; }   // as the user loaded it
    const Bitmap& ShownBitmap() const { return FIEBitmap; }  // derived from it; may be empty
    const Bitmap& DefaultIE() const { return FDefaultIE; }
    void SetDefaultIE(const Bitmap& value) { FDefaultIE = value; }

    // Recomputes the round thumbnail: the default picture (or "not available" while the contour is
    // not enabled) in a disc of the project's thumbnail size.
    const Bitmap& ThumbImage();

    orvo::Color Color() const { return FColor; }
    void SetColor(orvo::Color value); // rebuilds only on a real change
    int LineSize() const { return FLineSize; }
    void SetLineSize(int value); // rebuilds only on a real change
    int NoiseSize() const { return FNoiseSize; }
    void SetNoiseSize(int value) { FNoiseSize = value; }

    const TNotifyEvent<TOrvoContour>& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent<TOrvoContour> handler) { FOnChange = std::move(handler); }

    // Back to the settings of a new contour, pictures of its own dropped; the default picture and
    // the thumbnail stay. No notification.
    void Reset();

protected:
    virtual void DoChange();

private:
    void RebuildImage(const Bitmap* recolored = nullptr);

    bool FEnabled = true;
    bool FActive = false;
    Bitmap FIniBitmap;
    Bitmap FIEBitmap;
    Bitmap FDefaultIE;
    Bitmap FThumb;
    int FNoiseSize = 20;
    orvo::Color FColor;
    int FLineSize = 40;
    TOrvoCustomView* FView;
    TNotifyEvent<TOrvoContour> FOnChange;
    TOrvoContourType FContourType;
};

} // namespace orvo
