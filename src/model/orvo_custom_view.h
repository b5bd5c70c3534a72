#pragma once
// TOrvoCustomView — one photographic view of the project: its five contours, its twenty teeth, the
// stored copies of its photograph and reference-lines layers, its annotation bytes and the picture
// composed from its contours. The four view classes differ only in type and picture names.
#include "model/annotation_block.h"
#include "model/orvo_contour.h"
#include "model/orvo_tooth.h"
#include "model/orvo_types.h"
#include "image/bitmap.h"
#include "model/layer.h"
#include "image/rect.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvo {

class PictureSource;
class TOrvoViews;

class TOrvoCustomView {
public:
    explicit TOrvoCustomView(TOrvoViews* viewList);
    virtual ~TOrvoCustomView();
    TOrvoCustomView(const TOrvoCustomView&) = delete;
    TOrvoCustomView& operator=(const TOrvoCustomView&) = delete;

    virtual TOrvoViewType ViewType() const = 0;
    virtual std::string FileNameRoot() const = 0;

    TOrvoViews* ViewList() const { return FViewList; }

    // Active: this is the project's active view. Writing any value makes it the active one.
    bool Active() const;
    void SetActive(bool value);
    bool Visible() const { return Active() && Enabled(); }
    bool Enabled() const { return FEnabled; }
    // Also sets the own flag of every contour (each announcing it), then announces the view.
    void SetEnabled(bool value);
    // The loader sets the flag alone, without touching the contours and without notification.
    void SetEnabledSilently(bool value) { FEnabled = value; }

    int Transparency() const { return FTransparency; }
    void SetTransparency(int value) { FTransparency = value; }
    int FixedAngle() const { return FFixedAngle; }
    void SetFixedAngle(int value) { FFixedAngle = value; }
    const Rect& CropRect() const { return FCropRect; }
    void SetCropRect(const Rect& value) { FCropRect = value; }
    int ImageLayerIndex() const { return FImageLayerIndex; }
    void SetImageLayerIndex(int value) { FImageLayerIndex = value; }
    int AxesLayerIndex() const { return FAxesLayerIndex; }
    void SetAxesLayerIndex(int value) { FAxesLayerIndex = value; }

    const Layer& ImageLayer() const { return FImageLayer; }
    void SetImageLayer(const Layer& value) { FImageLayer = value; }
    const Layer& AxesLayer() const { return FAxesLayer; }
    void SetAxesLayer(const Layer& value) { FAxesLayer = value; }

    // The drawing surface's serialised annotation objects of this view (opaque to the model).
    std::vector<std::uint8_t>& ObjectStream() { return FObjectStream; }
    const std::vector<std::uint8_t>& ObjectStream() const { return FObjectStream; }
    // Whether ObjectStream is ours, another program's (kept as it is, not shown) or empty.
    AnnotationBlockKind ObjectStreamKind() const { return ClassifyAnnotationBlock(FObjectStream); }

    int ToothCount() const { return int(FTeeth.size()); }
    TOrvoTooth* Teeth(int i) const { return FTeeth.at(std::size_t(i)).get(); }
    // The tooth with that FDI number, or null.
    TOrvoTooth* TeethByIndex(int toothIndex) const;
    TOrvoTooth* GetTeethByIndex(int toothIndex) const { return TeethByIndex(toothIndex); }
    TOrvoContour* Contours(TOrvoContourType type) const { return FContours.at(std::size_t(type)).get(); }

    // Every tooth chosen for the project has been placed.
    bool AllTheetsOk() const { return GetTheetsCount() == 0; }
    // Teeth chosen but not yet placed.
    int GetTheetsCount() const;

    // The contour the contour tools act on: the one active drawing, or the photograph when it alone
    // is active; null when none or two drawings are active. The reference lines never count.
    TOrvoContour* GetSelectedContour() const;
    bool IsImageSelected() const { return Contours(ctImage)->Active(); }
    bool IsContourSelected() const;
    bool IsAxesSelected() const;
    bool HasImageLayer() const { return Contours(ctImage)->Inited(); }
    bool HasAxesImageLayer() const { return Contours(ctLines)->Inited(); }

    // The view's visible contours composed into one picture (photograph and reference lines only
    // when asked for). The result is owned by the view and valid until the next composition or
    // Reset. Pictures of different sizes: the user is told, then EAbort.
    const Bitmap& ContoursImages(bool loadImage, bool loadAxes);
    // The drawings alone: ContoursImages(false, false).
    const Bitmap& CurrentImage() { return ContoursImages(false, false); }
    // The picture of a placed tooth's layer: `outlines` (a CurrentImage composed once for all teeth)
    // cut to the tooth's InitialRect. Equals cropping a fresh CurrentImage for that tooth.
    static Bitmap ToothPicture(const TOrvoTooth& tooth, const Bitmap& outlines);

    void LoadDefaults(const PictureSource& repository);
    virtual void LoadDefaultImage(TOrvoContourType contourType, const PictureSource& repository);

    const TNotifyEvent<TOrvoCustomView>& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent<TOrvoCustomView> handler) { FOnChange = std::move(handler); }

    // Back to a fresh view (contours and teeth reset, default pictures kept), then announces it.
    void Reset();

    // Calls OnChange, then the project's DoChange.
    virtual void DoChange();

protected:
    virtual void CreateTeeth();

private:
    // The project moves views between projects when it takes over a loaded one.
    friend class TOrvoViews;

private:
    std::array<std::unique_ptr<TOrvoContour>, kContourTypeCount> FContours;
    std::vector<std::unique_ptr<TOrvoTooth>> FTeeth;
    Bitmap FCurrentImage;
    TOrvoViews* FViewList;
    int FTransparency = 255;
    bool FEnabled = false;
    TNotifyEvent<TOrvoCustomView> FOnChange;
    Rect FCropRect;
    Layer FImageLayer;
    int FImageLayerIndex = 0;
    std::vector<std::uint8_t> FObjectStream;
    int FAxesLayerIndex = 0;
    Layer FAxesLayer;
    int FFixedAngle = 0;
};

class TOrvoVestibularView : public TOrvoCustomView {
public:
    using TOrvoCustomView::TOrvoCustomView;
    TOrvoViewType ViewType() const override { return vtVestibular; }
    std::string FileNameRoot() const override { return "Frontal"; }
};

class TOrvoOccularView : public TOrvoCustomView {
public:
    using TOrvoCustomView::TOrvoCustomView;
    TOrvoViewType ViewType() const override { return vtOcclusar; }
    std::string FileNameRoot() const override { return "occlusal"; }
};

class TOrvoProfileView : public TOrvoCustomView {
public:
    using TOrvoCustomView::TOrvoCustomView;
    TOrvoViewType ViewType() const override { return vtProfile; }
    std::string FileNameRoot() const override { return "profil"; }
};

class TOrvo12HourView : public TOrvoCustomView {
public:
    using TOrvoCustomView::TOrvoCustomView;
    TOrvoViewType ViewType() const override { return vt12Hour; }
    std::string FileNameRoot() const override { return "Ora12"; }
};

} // namespace orvo
