/*
 * Keeps a contour's loaded picture and the shown picture derived from it in step, and passes
 * changes on. The setters for picture, colour and line size all end in RebuildImage, which derives
 * the shown picture again and then notifies.
 */
#include "model/orvo_contour.h"

#include "model/composition.h"
#include "model/orvo_custom_view.h"
#include "model/orvo_views.h"

namespace orvo {

namespace {
constexpr int kDefaultNoiseSize = 20;
constexpr int kDefaultLineSize = 40;
} // namespace

TOrvoContour::TOrvoContour(TOrvoCustomView* view, TOrvoContourType contourType)
    : FColor(DefaultContourColor(contourType)), FView(view), FContourType(contourType)
{
}

bool TOrvoContour::Enabled() const
{
    return FEnabled && FView->Enabled();
}

void TOrvoContour::SetEnabled(bool value)
{
    FEnabled = value;
    DoChange();
}

void TOrvoContour::SetActive(bool value)
{
    if (value == FActive)
        return;
    FActive = value;
    DoChange();
}

const Bitmap& TOrvoContour::IEBitmap() const
{
    // The order matters: a contour that is not enabled shows "not available" even if it has a
    // picture of its own.
    if (!Enabled())
        return FView->ViewList()->NotAvailable();
    if (IsDefaultImage())
        return FDefaultIE;
    return FIEBitmap;
}

void TOrvoContour::SetIEBitmap(const Bitmap& value)
{
    FIniBitmap = value;
    // Comes before the rebuild, which reads the active flag. When the flag changes, listeners are
    // called twice, the first time with the old shown picture still in place.
    SetActive(!FIniBitmap.isEmpty());
    RebuildImage();
}

void TOrvoContour::SetIEBitmapRecolored(const Bitmap& value, const Bitmap& recolored)
{
    FIniBitmap = value;
    SetActive(!FIniBitmap.isEmpty());
    RebuildImage(&recolored);
}

void TOrvoContour::SetColor(orvo::Color value)
{
    if (value == FColor)
        return;
    FColor = value;
    RebuildImage();
}

void TOrvoContour::SetLineSize(int value)
{
    if (value == FLineSize)
        return;
    FLineSize = value;
    RebuildImage();
}

void TOrvoContour::RebuildImage(const Bitmap* recolored)
{
    // An inactive contour loses its shown picture but keeps the loaded one. The photograph is
    // shown as loaded, so colour, line size and a recoloured picture passed in have no effect on
    // it.
    if (!FActive)
        FIEBitmap.clear();
    else if (FContourType == ctImage)
        FIEBitmap = FIniBitmap;
    else if (recolored)
        FIEBitmap = *recolored;
    else
        FIEBitmap = ColorizedPicture(FContourType, FIniBitmap, FColor, FLineSize);
    DoChange();
}

const Bitmap& TOrvoContour::ThumbImage()
{
    const TOrvoViews& views = *FView->ViewList();
    // Built from the default picture, not the loaded one. The returned reference is to a member
    // that the next call overwrites.
    FThumb = RoundThumbnail(Enabled() ? FDefaultIE : views.NotAvailable(), views.ThumbSize());
    return FThumb;
}

void TOrvoContour::Reset()
{
    FNoiseSize = kDefaultNoiseSize;
    FLineSize = kDefaultLineSize;
    FColor = DefaultContourColor(FContourType);
    FActive = false;
    FEnabled = true;
    FIniBitmap.clear();
    FIEBitmap.clear();
}

void TOrvoContour::DoChange()
{
    // The contour's own listener runs before the view's, and the view then tells the project.
    if (FOnChange)
        FOnChange(this);
    FView->DoChange();
}

} // namespace orvo
