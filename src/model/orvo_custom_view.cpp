/*
 * Manages one view's contours and teeth and composes the visible contours into a single picture.
 * Contours report changes to the view, which passes them to its project. Composition first
 * measures the visible pictures, then refuses unequal sizes, and only then draws. The default
 * pictures come from a repository and survive a reset.
 */
#include "model/orvo_custom_view.h"

#include "model/composition.h"
#include "model/orvo_views.h"
#include "model/picture_source.h"
#include "image/crop.h"
#include "image/errors.h"

#include <algorithm>

namespace orvo {

TOrvoCustomView::TOrvoCustomView(TOrvoViews* viewList) : FViewList(viewList)
{
    // Each contour sits at the index of its type's value, which the cast relies on.
    for (TOrvoContourType type : kAllContourTypes)
        FContours[std::size_t(type)] = std::make_unique<TOrvoContour>(this, type);
    // The view classes keep the one set of teeth, so the base version is the one to run here.
    TOrvoCustomView::CreateTeeth();
}

TOrvoCustomView::~TOrvoCustomView() = default;

void TOrvoCustomView::CreateTeeth()
{
    // The old teeth are destroyed here, so pointers from TeethByIndex do not outlive this call.
    FTeeth.clear();
    for (int number : kToothNumbers)
        FTeeth.push_back(std::make_unique<TOrvoTooth>(this, number));
}

bool TOrvoCustomView::Active() const
{
    return FViewList->ActiveView() == this;
}

void TOrvoCustomView::SetActive(bool /*value*/)
{
    FViewList->SetActiveViewType(ViewType());
    DoChange();
}

void TOrvoCustomView::SetEnabled(bool value)
{
    // Set before the contours, whose Enabled also asks the view. Each contour announces its change
    // through the view, so the view's listener runs once per contour and once more at the end.
    FEnabled = value;
    for (auto& contour : FContours)
        contour->SetEnabled(value);
    DoChange();
}

TOrvoTooth* TOrvoCustomView::TeethByIndex(int toothIndex) const
{
    // Looks for the tooth's own number, not its place in the list; an unknown number gives null.
    for (const auto& tooth : FTeeth)
        if (tooth->ToothIndex() == toothIndex)
            return tooth.get();
    return nullptr;
}

int TOrvoCustomView::GetTheetsCount() const
{
    return int(std::count_if(FTeeth.begin(), FTeeth.end(),
                             [](const auto& tooth) { return tooth->Enabled() && !tooth->Active(); }));
}

TOrvoContour* TOrvoCustomView::GetSelectedContour() const
{
    TOrvoContour* result = nullptr;
    // The photograph is looked at first so that a drawing can replace it as the result. Photograph
    // and initial drawing active gives the initial drawing; two active drawings give null; the
    // photograph alone gives the photograph.
    for (TOrvoContourType type : {ctImage, ctInitial, ctOrdtodontic, ctProsthetic}) {
        TOrvoContour* contour = Contours(type);
        if (!contour->Active())
            continue;
        if (result && result->ContourType() != ctImage)
            return nullptr;
        result = contour;
    }
    return result;
}

bool TOrvoCustomView::IsContourSelected() const
{
    const TOrvoContour* contour = GetSelectedContour();
    return contour && contour->ContourType() != ctImage && contour->ContourType() != ctLines;
}

bool TOrvoCustomView::IsAxesSelected() const
{
    for (TOrvoContourType type : {ctImage, ctInitial, ctOrdtodontic, ctProsthetic})
        if (Contours(type)->Active())
            return false;
    // The lines count only while none of the other four is active. Their own active flag is not
    // asked, only that they are enabled and have a picture.
    return Contours(ctLines)->Inited();
}

const Bitmap& TOrvoCustomView::ContoursImages(bool loadImage, bool loadAxes)
{
    // The last composed picture's memory is composed into again, unless a layer shown from it
    // still holds it.
    Bitmap previous = std::move(FCurrentImage);
    // Cleared explicitly after the move, so that the early return and the exception below both
    // leave an empty picture.
    FCurrentImage.clear();
    int width = 0;
    int height = 0;
    for (const auto& contour : FContours) {
        if (!contour->Visible())
            continue;
        // Width and height are taken separately, so the result may match no picture: 800x600
        // beside 600x800 gives 800x800, and the check below then refuses both.
        width = std::max(width, contour->IEBitmap().width());
        height = std::max(height, contour->IEBitmap().height());
    }
    if (width <= 0 || height <= 0)
        return FCurrentImage;
    for (const auto& contour : FContours) {
        // Covers every visible contour, also the lines when loadAxes is false.
        if (contour->Visible() && (contour->IEBitmap().width() != width || contour->IEBitmap().height() != height)) {
            FViewList->ShowMessage("Please Create a New Orvo Project in order to change work images");
            throw EAbort();
        }
    }

    const Size size = ComposedSize(width, height, FViewList->MaxWidth());
    FCurrentImage = TransparentCanvas(size.width, size.height, std::move(previous));
    auto merge = [&](TOrvoContourType type) {
        const Bitmap& picture = Contours(type)->IEBitmap();
        MergeStretched(FCurrentImage, picture);
    };
    if (loadImage && IsImageSelected())
        merge(ctImage);
    // Drawings are merged after the photograph and in this fixed order, so changing the order
    // changes what overlaps what.
    for (TOrvoContourType type : {ctInitial, ctOrdtodontic, ctProsthetic})
        if (Contours(type)->Visible())
            merge(type);
    // Since IsAxesSelected needs the other contours inactive, the lines are never merged over a
    // drawing.
    if (loadAxes && IsAxesSelected())
        merge(ctLines);
    return FCurrentImage;
}

Bitmap TOrvoCustomView::ToothPicture(const TOrvoTooth& tooth, const Bitmap& outlines)
{
    return cropped(outlines, tooth.InitialRect());
}

void TOrvoCustomView::LoadDefaults(const PictureSource& repository)
{
    for (TOrvoContourType type : kAllContourTypes)
        LoadDefaultImage(type, repository);
}

void TOrvoCustomView::LoadDefaultImage(TOrvoContourType contourType, const PictureSource& repository)
{
    Bitmap picture;
    try {
        // The picture's name is the view's root followed by the contour type's suffix.
        FViewList->LoadResourceImage(picture, FileNameRoot() + DefaultPictureSuffix(contourType), repository);
    } catch (const std::exception&) {
        // A missing default is no reason to stop: the contour shows "not available" instead.
        picture = FViewList->NotAvailable();
    }
    Contours(contourType)->SetDefaultIE(picture);
}

void TOrvoCustomView::Reset()
{
    // Swapping with an empty temporary gives the memory back, which clear() need not do.
    std::vector<std::uint8_t>().swap(FObjectStream);
    FImageLayer = Layer{};
    FAxesLayer = Layer{};
    FTransparency = 255;
    FFixedAngle = 0;
    FEnabled = false;
    FCropRect = Rect{};
    FImageLayerIndex = -1;
    FAxesLayerIndex = -1;
    FCurrentImage.clear();
    // A contour's reset is silent and turns its own enabled flag on, yet Enabled stays false
    // because the view was disabled above.
    for (auto& contour : FContours)
        contour->Reset();
    for (auto& tooth : FTeeth)
        tooth->Reset();
    DoChange();
}

void TOrvoCustomView::DoChange()
{
    if (FOnChange)
        FOnChange(this);
    FViewList->DoChange();
}

} // namespace orvo
