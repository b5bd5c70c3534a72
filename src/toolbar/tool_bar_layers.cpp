// TfmToolBar: the layers the tool bar puts on the drawing surface — the calibration layer on
// which a tooth is cut out of the composed drawing, the tooth, photo and axes layers of the
// overlay, grouping, the quarter turn — and copying them back into the view.
#include "toolbar/tool_bar.h"

#include "app/main_window_host.h"
#include "model/composition.h"
#include "model/orvo_custom_view.h"
#include "model/orvo_views.h"
#include "platform/surface/drawing_surface.h"
#include "platform/widgets/gauge_bar.h"
#include "platform/widgets/skin_button.h"
#include "toolbar/edit_history.h"
#include "toolbar/layer_stack.h"
#include "image/crop.h"

namespace orvo {

namespace {

// Holds the surface's repaints back for a batch of layer changes, also when one of them throws.
class LockedSurfaceUpdate {
public:
    // Locks on construction and unlocks in the destructor, so an early exit from the scope cannot
    // leave the surface frozen. The surface pointer must not be null.
    explicit LockedSurfaceUpdate(DrawingSurface* surface) : m_surface(surface) { m_surface->lockUpdate(); }
    ~LockedSurfaceUpdate() { m_surface->unlockUpdate(); }
    // A copy would call unlockUpdate a second time for a single lockUpdate.
    LockedSurfaceUpdate(const LockedSurfaceUpdate&) = delete;
    LockedSurfaceUpdate& operator=(const LockedSurfaceUpdate&) = delete;

private:
    DrawingSurface* m_surface;
};

} // namespace

// ---- tests ----------------------------------------------------------------------------------------

bool TfmToolBar::AllTheetsOk() const { return FCurrentView && FCurrentView->AllTheetsOk(); }

int TfmToolBar::TeethCount() const { return FCurrentView ? FCurrentView->GetTheetsCount() : 0; }

// Only the three outline contours count. A view whose photo or lines contour alone is active gives
// false, and then AddToothLayers stacks no teeth and UpdateAllLayers returns at once.
bool TfmToolBar::AtLeastOneContour() const
{
    if (!FCurrentView)
        return false;
    for (TOrvoContourType type : {ctInitial, ctOrdtodontic, ctProsthetic})
        if (FCurrentView->Contours(type)->Active())
            return true;
    return false;
}

// The type of the current contour is not tested: with the photo contour current this is still true
// as soon as one outline contour is active.
bool TfmToolBar::IsContourContour() const { return FCurrentView && FCurrentContour && AtLeastOneContour(); }

bool TfmToolBar::IsImageContour() const { return FCurrentContour && FCurrentContour->ContourType() == ctImage; }

// Having a photo layer in the view is not enough: its stored index must also name a layer now on
// the surface. InsertLayerToWork relies on this to choose the place of the axes.
bool TfmToolBar::IsImageLayerActive()
{
    return FCurrentView && FCurrentView->HasImageLayer() &&
           layer_stack::isOnSurface(FCurrentView->ImageLayerIndex(), workArea()->layerCount());
}

bool TfmToolBar::IsAxesLayerActive()
{
    return FCurrentView && FCurrentView->HasAxesImageLayer() &&
           layer_stack::isOnSurface(FCurrentView->AxesLayerIndex(), workArea()->layerCount());
}

// ---- layer operations -----------------------------------------------------------------------------

SurfaceLayer* TfmToolBar::CurrentLayer() const
{
    // The calibration layer is layer 1 while it lives; once the surface has been cleared the old
    // pointer names no layer and must not be followed.
    DrawingSurface* surface = const_cast<TfmToolBar*>(this)->workArea();
    if (!FCurrentLayer || surface->layerCount() < 2 || &surface->layer(1) != FCurrentLayer)
        return nullptr;
    return FCurrentLayer;
}

// Shared by AddLayerToWork and InsertLayerToWork, which call it after assign so that the copied
// record cannot overwrite these values. The slider, not the record, decides the transparency.
void TfmToolBar::SetCommonLayerFlags(SurfaceLayer& layer)
{
    layer.Selectable = true;
    layer.OnFixRotation = [this](int index) { return LayerFixRotation(index); };
    layer.Transparency = slider->position();
}

// Returns the new layer's index, which the caller must store in the view or the tooth:
// SaveLayersToView and UpdateAllLayers find a layer's owner through that number alone.
int TfmToolBar::AddLayerToWork(const Layer& ALayer)
{
    DrawingSurface* surface = workArea();
    const int index = surface->addLayer();
    SurfaceLayer& layer = surface->layer(index);
    layer.assign(ALayer);
    SetCommonLayerFlags(layer);
    return index;
}

// Unlike AddLayerToWork, this may put the layer beneath existing ones, which then move up: with an
// insert at 1, a tooth on layer 1 is on layer 2 afterwards. The view's indexes and the surface's
// current layer are therefore adjusted here, while the new index is left to the caller to store.
int TfmToolBar::InsertLayerToWork(const Layer& ALayer)
{
    DrawingSurface* surface = workArea();
    const int remembered = surface->currentLayer();
    const int result = surface->insertLayer(layer_stack::axesInsertIndex(IsImageLayerActive()));
    const int count = surface->layerCount();
    if (FCurrentView)
        layer_stack::shiftAfterInsert(*FCurrentView, result, count);
    SurfaceLayer& layer = surface->layer(result);
    layer.assign(ALayer);
    SetCommonLayerFlags(layer);
    surface->setCurrentLayer(layer_stack::currentAfterInsert(remembered, result, count));
    return result;
}

// The stored indexes go together with the layers; one left behind would soon name an unrelated
// layer of the next stack. Whatever the layers hold is lost unless SaveLayersToView ran before.
void TfmToolBar::ClearLayers()
{
    m_main.ClearLayers();
    if (FCurrentView)
        layer_stack::clearIndexes(*FCurrentView);
}

// Starts calibration afresh with the whole composed drawing as the one layer above layer 0. The
// surface is cleared before addLayer so that the new layer becomes layer 1, the place where
// CurrentLayer looks for it.
void TfmToolBar::InitCurrentLayer()
{
    FCropRect = Rect{};
    FIsCropped = false;
    ClearLayers();
    DrawingSurface* surface = workArea();
    const int index = surface->addLayer();
    SurfaceLayer& layer = surface->layer(index);
    FCurrentLayer = &layer;
    layer.OnFixRotation = [this](int i) { return LayerFixRotation(i); };
    layer.ResampleFilter = 0;
    layer.UseResampleFilter = false;
    layer.Transparency = slider->position();
    layer.RotateCenterX = layer.RotateCenterY = 0.5;
    layer.fRotateCenterX = layer.fRotateCenterY = 0.5;
    layer.setRotate(0);
    layer.ResizedWidth = 0;
    layer.ResizedHeight = 0;
    if (FCurrentView)
        layer.bitmap = FCurrentView->ContoursImages(true, true);
    // Worked out after the bitmap and the zeroed resize values are in place, because the displayed
    // size depends on them.
    const QPoint pos = layer_stack::centredPosition(surface->size(), QSize(layer.displayWidth(), layer.displayHeight()),
                                                    surface->margin());
    layer.PosX = pos.x();
    layer.PosY = pos.y();
    layer.Operation = 0;
    layer.Visible = true;
    layer.Selectable = true;
    surface->setMouseInteraction(MouseInteraction::MoveResizeLayers);
    surface->setCurrentLayer(1);
    surface->updateSurface();
}

// Composes the drawing anew and swaps it into the calibration layer, cut to FCropRect when
// cropping is on. The cut is made from the full composition each time, not from the picture
// already shown, so repeated calls do not crop a crop. Without a live calibration layer or a view
// nothing happens.
void TfmToolBar::UpdateCurrentLayer()
{
    DrawingSurface* surface = workArea();
    SurfaceLayer* layer = CurrentLayer();
    if (surface->layerCount() == 1 || !layer || !FCurrentView)
        return;
    Bitmap picture = FCurrentView->ContoursImages(true, true);
    if (FIsCropped)
        crop(picture, FCropRect);
    // Must come before the bitmap is replaced: it needs the size and place of the layer as shown
    // until now as well as the new picture's size, and the picture is moved away below.
    const QPoint pos = layer_stack::calibrationPosition(
        FIsCropped, FCropRect, QSize(picture.width(), picture.height()), QPoint(layer->PosX, layer->PosY),
        QSize(layer->displayWidth(), layer->displayHeight()), surface->margin());
    LockedSurfaceUpdate locked(surface);
    layer->bitmap = std::move(picture);
    layer->ResizedWidth = 0;
    // Zero means no size of its own, so a size the user gave the old picture is not forced on the
    // new one.
    layer->ResizedHeight = 0;
    layer->PosX = pos.x();
    layer->PosY = pos.y();
    surface->updateSurface();
}

// Redraws at once, so FCropRect has to be set before this is called with true.
void TfmToolBar::SetIsCropped(bool value)
{
    FIsCropped = value;
    UpdateCurrentLayer();
}

// Redraws the pictures of the present mode, the teeth in overlay mode and the calibration layer
// otherwise. Layer 0 is made current during the change and the former choice restored afterwards,
// if that layer still exists.
void TfmToolBar::RefreshCurrentLayer()
{
    DrawingSurface* surface = workArea();
    const int remembered = surface->currentLayer();
    surface->setCurrentLayer(0);
    if (TransparentForm())
        UpdateAllLayers();
    else
        UpdateCurrentLayer();
    if (remembered < surface->layerCount())
        surface->setCurrentLayer(remembered);
}

Layer TfmToolBar::OverlayLayerOf(Layer record, const Bitmap& picture) const
{
    // The photo and the axes are shown in overlay mode only, over a desktop capture that fills the
    // surface (no margin). They take the size and place the composed picture had in calibration,
    // so the teeth cut from that picture lie over them where they were marked.
    record.bitmap = picture;
    // A size is given only to a record that has none, and only when composing would show the
    // picture at another size than its own. This precedes the placing below, which centres the
    // displayed size.
    if (record.ResizedWidth == 0 && record.ResizedHeight == 0) {
        const Size shown = ComposedSize(picture.width(), picture.height(), FViewList->MaxWidth());
        if (shown.width != picture.width() || shown.height != picture.height()) {
            record.ResizedWidth = shown.width;
            record.ResizedHeight = shown.height;
        }
    }
    // A zero in either coordinate counts as not yet placed, and both are then set: a record at (0,
    // 40) is centred anew, while one at (12, 40) stays where it is.
    if (record.PosX == 0 || record.PosY == 0) {
        const QPoint pos = layer_stack::centredPosition(
            const_cast<TfmToolBar*>(this)->workArea()->size(), QSize(record.displayWidth(), record.displayHeight()),
            QPoint(0, 0));
        record.PosX = pos.x();
        record.PosY = pos.y();
    }
    return record;
}

// Rebuilds the whole overlay stack from the records in the view. With ATooth null the photo may
// take part; with a tooth given it is left out. Positions changed on the surface must be saved
// first, since the layers are cleared on the way.
void TfmToolBar::AddToothLayers(bool AGrouped, TOrvoTooth* ATooth, bool /*Axes: no effect*/)
{
    if (!FCurrentView)
        return;
    TOrvoCustomView* view = FCurrentView;
    const bool withPhoto = !ATooth && view->HasImageLayer() && view->IsImageSelected();
    if (view->HasAxesImageLayer() && view->IsAxesSelected() && view->AxesLayer().bitmap.isEmpty())
        view->SetAxesLayer(OverlayLayerOf(view->AxesLayer(), view->Contours(ctLines)->IEBitmap()));
    if (withPhoto && view->ImageLayer().bitmap.isEmpty())
        view->SetImageLayer(OverlayLayerOf(view->ImageLayer(), view->Contours(ctImage)->IEBitmap()));

    // The photo goes on first and so lies beneath the rest. Its index must be stored before
    // TestAddAxes runs, because the place of the axes depends on IsImageLayerActive; the teeth
    // follow last.
    ClearLayers();
    view->SetImageLayerIndex(withPhoto ? AddLayerToWork(view->ImageLayer()) : -1);
    TestAddAxes(true);
    if (AtLeastOneContour()) {
        btnGroup->setEnabled(TransparentForm());
        // A tooth that the order below leaves out must not keep an index, or it would claim a
        // layer that belongs to another.
        for (int i = 0; i < view->ToothCount(); ++i)
            view->Teeth(i)->SetLayerIndex(-1);
        for (TOrvoTooth* tooth : layer_stack::toothLayerOrder(*view, ATooth))
            tooth->SetLayerIndex(AddLayerToWork(tooth->Layer()));
    }
    // Grouping comes after the stacking because SetGroupedTooth reaches the layers through the
    // teeth's new indexes.
    if (AGrouped)
        SetGroupedTooth(true);
    UpdateAllLayers();
}

// Replaces only the bitmaps of the tooth layers; place, size and rotation stay. Inactive teeth and
// teeth without a layer on the surface are passed over, and index 0 is refused because tooth
// layers start at 1.
void TfmToolBar::UpdateAllLayers()
{
    if (!FCurrentView || !AtLeastOneContour())
        return;
    DrawingSurface* surface = workArea();
    std::vector<TOrvoTooth*> teeth;
    for (int i = 0; i < FCurrentView->ToothCount(); ++i) {
        TOrvoTooth* tooth = FCurrentView->Teeth(i);
        if (tooth->Active() && layer_stack::isOnSurface(tooth->LayerIndex(), surface->layerCount()) &&
            tooth->LayerIndex() >= 1)
            teeth.push_back(tooth);
    }
    // One composite for every tooth: the teeth are cuts of the same outline drawing.
    std::vector<Bitmap> pictures = layer_stack::toothPictures(*FCurrentView, teeth);
    // The pictures come in the order of the teeth list, so both are walked with one index.
    for (std::size_t i = 0; i < teeth.size(); ++i)
        surface->layer(teeth[i]->LayerIndex()).bitmap = std::move(pictures[i]);
    surface->updateSurface();
}

// Stacks all teeth ungrouped and makes sure overlay mode is on. The layers are built first, since
// SetTransparentForm resets the group buttons that AddToothLayers has set.
void TfmToolBar::FinaliseLayer()
{
    SwitchToGroupButtons();
    AddToothLayers(false, nullptr, true);
    SetTransparentForm(true);
    // Finalising from overlay mode leaves the mode as it is, and the mode writer then leaves both
    // group buttons off: the teeth just stacked could never be grouped. They come back as entering
    // overlay mode sets them.
    btnGroup->setEnabled(FCurrentView && !FCurrentView->IsAxesSelected());
    btnUnGroup->setEnabled(false);
    FIsCropped = false;
    workArea()->setMouseInteraction(MouseInteraction::MoveResizeLayers);
}

// With TestSelected the axes are added only if the view has them selected; without it the
// selection is ignored. The picture is taken from the lines contour the first time and then kept
// in the view's record.
void TfmToolBar::TestAddAxes(bool TestSelected)
{
    TOrvoCustomView* view = FCurrentView;
    if (!view || !view->HasAxesImageLayer() || (TestSelected && !view->IsAxesSelected()))
        return;
    if (view->AxesLayer().bitmap.isEmpty())
        view->SetAxesLayer(OverlayLayerOf(view->AxesLayer(), view->Contours(ctLines)->IEBitmap()));
    if (view->AxesLayerIndex() != -1) {
        view->SetAxesLayerIndex(-1);
        return;
    }
    // Adding on top leaves the other indexes alone; inserting renumbers them, which
    // InsertLayerToWork takes care of.
    if (layer_stack::axesGoOnTop(TestSelected, workArea()->layerCount()))
        view->SetAxesLayerIndex(AddLayerToWork(view->AxesLayer()));
    else
        view->SetAxesLayerIndex(InsertLayerToWork(view->AxesLayer()));
}

// Takes the axes off the surface and leaves their record in the view, so TestAddAxes can bring
// them back in the same place.
void TfmToolBar::TestRemoveAxes()
{
    TOrvoCustomView* view = FCurrentView;
    if (!view)
        return;
    DrawingSurface* surface = workArea();
    const int index = view->AxesLayerIndex();
    if (layer_stack::isOnSurface(index, surface->layerCount()) && index >= 1) {
        // Saved while the stored indexes still match the surface. After removeLayer the layers
        // above have moved down, and the records would go to the wrong owners until
        // shiftAfterRemove has run.
        SaveLayersToView();
        surface->removeLayer(index);
        layer_stack::shiftAfterRemove(*view, index, surface->layerCount());
        surface->setCurrentLayer(surface->layerCount() - 1);
    }
    view->SetAxesLayerIndex(-1);
}

// Turns every layer above layer 0 one step further and advances the view's own angle with them.
// Saving at the end carries the new rotations into the records, from which later rebuilds start.
void TfmToolBar::FixedRotateLayers()
{
    if (!FCurrentView)
        return;
    FCurrentView->SetFixedAngle(layer_stack::nextFixedAngle(FCurrentView->FixedAngle()));
    DrawingSurface* surface = workArea();
    for (int i = 1; i < surface->layerCount(); ++i) {
        SurfaceLayer& layer = surface->layer(i);
        layer.setRotate(layer_stack::nextLayerRotation(layer.Rotate));
    }
    SaveLayersToView();
    surface->updateSurface();
}

// Copies each layer above layer 0 back to the photo, axes or tooth whose stored index names it; a
// layer without an owner is skipped. Call it before anything clears or renumbers the layers.
void TfmToolBar::SaveLayersToView()
{
    TOrvoCustomView* view = FCurrentView;
    if (!view)
        return;
    DrawingSurface* surface = workArea();
    for (int i = 1; i < surface->layerCount(); ++i) {
        const layer_stack::LayerOwner owner = layer_stack::ownerOfLayer(*view, i);
        switch (owner.kind) {
        case layer_stack::LayerOwner::Image: view->SetImageLayer(surface->layer(i).record()); break;
        case layer_stack::LayerOwner::Axes: view->SetAxesLayer(surface->layer(i).record()); break;
        case layer_stack::LayerOwner::Tooth: owner.tooth->SetLayer(surface->layer(i).record()); break;
        case layer_stack::LayerOwner::None: break;
        }
    }
    // No bytes without markers; another program's block as it came.
    view->ObjectStream() = surface->saveObjects();
    // Set on each copy back, also when no layer has changed.
    FViewList->SetIsSaved(false);
}

// Sets the grouping on the surface, the mouse mode and the flag of each tooth layer; photo and
// axes layers get no flag here. Grouped teeth can only be moved, and ungrouping applies the main
// window's present layer state again.
void TfmToolBar::SetGroupedTooth(bool AGrouped)
{
    DrawingSurface* surface = workArea();
    surface->setLayersGrouping(AGrouped);
    if (AGrouped)
        surface->setMouseInteraction(MouseInteraction::MoveLayers);
    else
        m_main.SetLayerState(m_main.LayerState());
    if (!FCurrentView)
        return;
    for (int i = 0; i < FCurrentView->ToothCount(); ++i) {
        const int index = FCurrentView->Teeth(i)->LayerIndex();
        if (index >= 0 && index < surface->layerCount())
            surface->layer(index).Grouped = AGrouped;
    }
}

// The buttons are switched inside the recorded edit because their enabled state is part of what an
// undo step puts back; switched outside, they would be missing from the state after the edit.
void TfmToolBar::btnGroupClick()
{
    FHistory->record(tr("Group the teeth"), [this] {
        SetGroupedTooth(true);
        btnGroup->setEnabled(false);
        btnUnGroup->setEnabled(true);
    });
    UpdateLayeredWindow();
}

void TfmToolBar::btnUnGroupClick()
{
    FHistory->record(tr("Ungroup the teeth"), [this] {
        SetGroupedTooth(false);
        btnUnGroup->setEnabled(false);
        btnGroup->setEnabled(true);
    });
    UpdateLayeredWindow();
}

// Cuts the selected part out of the calibration layer, gives it to the current tooth and goes over
// to overlay mode, all as one undo step. An empty selection does nothing, nor does one as wide or
// as high as the layer: 300 by 200 on a layer of 300 by 400 returns early.
void TfmToolBar::btnApplyClick()
{
    SurfaceLayer* calibration = CurrentLayer();
    // Kept before the deselect below, which reports an empty selection as the last one drawn.
    const QRect selection = FLastSelection;
    if (!calibration || selection.width() <= 0 || selection.height() <= 0 ||
        selection.width() == calibration->displayWidth() || selection.height() == calibration->displayHeight())
        return;
    DrawingSurface* surface = workArea();
    FHistory->record(tr("Apply the calibration"), [&] {
        {
            LockedSurfaceUpdate locked(surface);
            surface->setCurrentLayer(0);
            surface->deselect();
            surface->setCurrentLayer(1);
            // The rectangle is set before SetIsCropped, which crops the layer with it at once.
            // Only then does layer 1 hold the picture and place that the tooth takes over below.
            FCropRect = layer_stack::cropRectFor(selection, FCropRect);
            SetIsCropped(true);
            TOrvoTooth* tooth = FCurrentView->GetTeethByIndex(FCurrentTooth);
            if (tooth) {
                tooth->SetActive(true);
                tooth->SetLayerIndex(1);
                tooth->SetLayer(surface->layer(1).record());
                tooth->SetInitialRect(FCropRect);
            }
            // Clears the surface, so the tooth must have its record by now, and the calibration
            // layer's pointer is dropped right after.
            AddToothLayers(false, tooth, false);
            FCurrentLayer = nullptr;
            SetTransparentForm(true);
            surface->setMouseInteraction(MouseInteraction::MoveResizeLayers);
            FLastSelection = QRect(0, 0, 0, 0);
        }
        // Outside the inner block, so the surface's updates are released before the contour and
        // the panel are refreshed.
        UpdateCurrentContour();
        UpdateLayeredWindow();
        FCurrentTooth = -1;
    });
}

// With all teeth done the overlay is built; otherwise calibration starts again for the next one.
// Both ways clear the layers, which is why btnOkClick saves them first.
void TfmToolBar::TestFinalization()
{
    LockedSurfaceUpdate locked(workArea());
    if (AllTheetsOk()) {
        FinaliseLayer();
    } else {
        SetTransparentForm(false);
        InitCurrentLayer();
        UpdateCurrentContour();
        UpdateToothSelection();
    }
}

void TfmToolBar::btnOkClick()
{
    // Only in overlay mode do the layers belong to the photo, axes and teeth; in calibration layer
    // 1 is just the composed drawing.
    if (TransparentForm())
        SaveLayersToView();
    TestFinalization();
    UpdateLayeredWindow();
}

bool TfmToolBar::LayerFixRotation(int /*layerIndex*/)
{
    // The rotation stays a property of the layer: it is saved and turned, never baked in.
    return false;
}

} // namespace orvo
