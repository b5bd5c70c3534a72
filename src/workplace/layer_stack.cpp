/*
 * Keeps a view's layer indexes in step with the stack on the drawing surface, and computes where
 * layers go and which pictures the teeth get. The indexes live in the view and its teeth; the
 * functions read or rewrite them there and keep nothing between calls. Both shifts run through one
 * helper and expect the layer count as it is after the change. Looking up a layer's owner compares
 * against those same indexes, so they have to be shifted before the next lookup.
 */
#include "workplace/layer_stack.h"

#include "model/orvo_custom_view.h"
#include "model/orvo_tooth.h"

#include <cmath>

namespace layer_stack {

using orvo::TOrvoCustomView;
using orvo::TOrvoTooth;

namespace {

// Calls `f` with a reference-like setter for the photo index and each active tooth's index.
template <typename F>
void forShiftedIndexes(TOrvoCustomView& view, F&& f)
{
    // Each index is copied out, changed through the reference and written back with its setter.
    // Inactive teeth are skipped and keep the index they had.
    int image = view.ImageLayerIndex();
    f(image);
    view.SetImageLayerIndex(image);
    for (int i = 0; i < view.ToothCount(); ++i) {
        TOrvoTooth* tooth = view.Teeth(i);
        if (!tooth->Active())
            continue;
        int index = tooth->LayerIndex();
        f(index);
        tooth->SetLayerIndex(index);
    }
}

} // namespace

bool isOnSurface(int index, int layerCount) { return 0 <= index && index < layerCount; }

void clearIndexes(TOrvoCustomView& view)
{
    view.SetImageLayerIndex(-1);
    view.SetAxesLayerIndex(-1);
    for (int i = 0; i < view.ToothCount(); ++i)
        view.Teeth(i)->SetLayerIndex(-1);
}

int axesInsertIndex(bool imageLayerOnSurface) { return imageLayerOnSurface ? 2 : 1; }

bool axesGoOnTop(bool forAxesOnlyView, int layerCount) { return forAxesOnlyView || layerCount < 3; }

void shiftAfterInsert(TOrvoCustomView& view, int inserted, int layerCount)
{
    // Index -1 fails the lower bound, so what is off the surface stays off. With 5 layers after an
    // insert at 2, index 3 becomes 4 and index 1 stays.
    forShiftedIndexes(view, [&](int& index) {
        if (inserted <= index && index < layerCount)
            ++index;
    });
}

int currentAfterInsert(int remembered, int inserted, int layerCount)
{
    return inserted <= remembered && remembered < layerCount ? remembered + 1 : remembered;
}

void shiftAfterRemove(TOrvoCustomView& view, int removed, int layerCount)
{
    // Before the removal the top index equalled the count that is left, hence <= in the upper
    // bound. With 4 layers left after removing layer 2, index 4 becomes 3.
    forShiftedIndexes(view, [&](int& index) {
        if (removed <= index && index <= layerCount)
            --index;
    });
}

LayerOwner ownerOfLayer(const TOrvoCustomView& view, int index)
{
    // The index must be on the surface: -1 would equal the index of a photo that is off it and be
    // reported as the image.
    if (index == view.ImageLayerIndex())
        return {LayerOwner::Image, nullptr};
    if (index == view.AxesLayerIndex())
        return {LayerOwner::Axes, nullptr};
    for (int i = 0; i < view.ToothCount(); ++i) {
        TOrvoTooth* tooth = view.Teeth(i);
        if (tooth->Active() && tooth->LayerIndex() == index)
            return {LayerOwner::Tooth, tooth};
    }
    return {};
}

std::vector<TOrvoTooth*> toothLayerOrder(const TOrvoCustomView& view, const TOrvoTooth* onTop)
{
    std::vector<TOrvoTooth*> order;
    bool onTopSeen = false;
    for (int i = view.ToothCount() - 1; i >= 0; --i) {
        TOrvoTooth* tooth = view.Teeth(i);
        if (!tooth->Active())
            continue;
        // The tooth is held back only when the walk meets it among the active ones, so a null or
        // inactive onTop is never appended.
        if (tooth == onTop)
            onTopSeen = true;
        else
            order.push_back(tooth);
    }
    if (onTopSeen)
        order.push_back(const_cast<TOrvoTooth*>(onTop));
    return order;
}

int nextFixedAngle(int fixedAngle) { return (fixedAngle - 90) % 360; }

double nextLayerRotation(double rotation)
{
    // C++'s % keeps the dividend's sign, as the turn needs.
    return double(static_cast<long long>(std::trunc(rotation - 90.0)) % 360);
}

QPoint centredPosition(QSize surface, QSize layer, QPoint margin)
{
    // Integer division truncates toward zero, as the placement is defined.
    return QPoint((surface.width() - layer.width()) / 2 - margin.x(),
                  (surface.height() - layer.height()) / 2 - margin.y());
}

orvo::Rect cropRectFor(const QRect& selection, const orvo::Rect& previousCrop)
{
    // Right and bottom lie one past the last pixel. A 30 x 40 selection at (10, 20) over a crop
    // starting at (100, 50) gives 110, 70, 140, 110.
    const int x = selection.x() + previousCrop.left;
    const int y = selection.y() + previousCrop.top;
    return orvo::Rect{x, y, x + selection.width(), y + selection.height()};
}

QPoint calibrationPosition(bool cropped, const orvo::Rect& crop, QSize picture, QPoint layerPos, QSize layerShown,
                           QPoint margin)
{
    // Half the picture is subtracted again at the end, so the cropped case comes to layerPos +
    // crop + margin. Uncropped, a layer at x = 10 shown 200 wide has its centre at 110, and a 100
    // wide picture goes to 60.
    QPoint centre;
    if (cropped)
        centre = QPoint(picture.width() / 2 + margin.x() + crop.left + layerPos.x(),
                        picture.height() / 2 + margin.y() + crop.top + layerPos.y());
    else
        centre = QPoint(layerPos.x() + layerShown.width() / 2, layerPos.y() + layerShown.height() / 2);
    return centre - QPoint(picture.width() / 2, picture.height() / 2);
}

std::vector<orvo::Bitmap> toothPictures(TOrvoCustomView& view, const std::vector<TOrvoTooth*>& teeth)
{
    std::vector<orvo::Bitmap> pictures;
    // Leaving here spares composing the outline drawing when there is no tooth to cut from it.
    if (teeth.empty())
        return pictures;
    // One composite for all: every tooth is a cut of the same outline drawing.
    const orvo::Bitmap& outlines = view.CurrentImage();
    pictures.reserve(teeth.size());
    for (const TOrvoTooth* tooth : teeth)
        pictures.push_back(TOrvoCustomView::ToothPicture(*tooth, outlines));
    return pictures;
}

} // namespace layer_stack
