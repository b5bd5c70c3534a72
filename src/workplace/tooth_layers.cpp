// Workplace: the layers of the view on the screen — the calibration layer on which a tooth is cut
// out of the composed drawing, the tooth, photo and axes layers of the overlay, the quarter turn —
// and copying them back into the view.
#include "workplace/workplace.h"

#include "image/crop.h"
#include "model/composition.h"
#include "model/orvo_custom_view.h"
#include "model/orvo_views.h"
#include "workplace/layer_stack.h"
#include "workplace/locked_screen_update.h"
#include "workplace/workplace_screen.h"

namespace orvo {

void Workplace::SetCommonLayerFlags(SurfaceLayer& layer) const
{
    layer.Selectable = true;
    layer.Transparency = m_panel.LayerTransparency();
}

// Puts a copy of the record on a new surface layer and returns its index, which the caller stores
// with the layer's owner. The common flags are set after assign, so they hold whatever the record
// carries.
int Workplace::AddLayerToWork(const Layer& record)
{
    const int index = m_screen.addLayer();
    SurfaceLayer& layer = m_screen.layer(index);
    layer.assign(record);
    SetCommonLayerFlags(layer);
    return index;
}

// Unlike AddLayerToWork this can land below existing layers, which then move up by one. The view's
// stored indexes and the current layer number are moved along with them; otherwise
// SaveLayersToView would copy layers into the wrong owners.
int Workplace::InsertLayerToWork(const Layer& record)
{
    const int remembered = m_screen.currentLayer();
    const int result = m_screen.insertLayer(layer_stack::axesInsertIndex(IsImageLayerActive()));
    const int count = m_screen.layerCount();
    if (m_view)
        layer_stack::shiftAfterInsert(*m_view, result, count);
    SurfaceLayer& layer = m_screen.layer(result);
    layer.assign(record);
    SetCommonLayerFlags(layer);
    m_screen.setCurrentLayer(layer_stack::currentAfterInsert(remembered, result, count));
    return result;
}

// The surface layers and the view's indexes are cleared together, since an index that outlived its
// layer could later point at another owner's layer.
void Workplace::ClearLayers()
{
    m_panel.ClearScreenLayers();
    if (m_view)
        layer_stack::clearIndexes(*m_view);
}

// Starts calibration afresh: the crop is forgotten, the surface cleared and one layer with the
// composed picture added and centred. The code counts on that layer being number 1, above layer 0.
// Without a view the layer is still made, but gets no picture here.
void Workplace::InitCurrentLayer()
{
    m_crop = Rect{};
    m_cropped = false;
    ClearLayers();
    const int index = m_screen.addLayer();
    SurfaceLayer& layer = m_screen.layer(index);
    m_calibrationLayer = &layer;
    layer.ResampleFilter = 0;
    layer.UseResampleFilter = false;
    layer.Transparency = m_panel.LayerTransparency();
    layer.RotateCenterX = layer.RotateCenterY = 0.5;
    layer.fRotateCenterX = layer.fRotateCenterY = 0.5;
    layer.setRotate(0);
    // 0 by 0 means the picture's own size, so this precedes the centring, which measures the
    // displayed size.
    layer.ResizedWidth = 0;
    layer.ResizedHeight = 0;
    if (m_view)
        layer.bitmap = m_view->ContoursImages(true, true);
    const QPoint pos = layer_stack::centredPosition(m_screen.size(), QSize(layer.displayWidth(), layer.displayHeight()),
                                                    m_screen.margin());
    layer.PosX = pos.x();
    layer.PosY = pos.y();
    layer.Operation = 0;
    layer.Visible = true;
    layer.Selectable = true;
    m_screen.setMouseInteraction(MouseInteraction::MoveResizeLayers);
    m_screen.setCurrentLayer(1);
    m_screen.updateSurface();
}

// Composes the picture again and swaps it into the existing calibration layer, where
// InitCurrentLayer would build a new one and drop the crop. It does nothing without a view or when
// layer 0 is the only one.
void Workplace::UpdateCurrentLayer()
{
    SurfaceLayer* layer = CurrentLayer();
    if (m_screen.layerCount() == 1 || !layer || !m_view)
        return;
    Bitmap picture = m_view->ContoursImages(true, true);
    // ContoursImages is asked for the composition anew and knows nothing of m_crop, so a crop in
    // force has to be cut again.
    if (m_cropped)
        crop(picture, m_crop);
    // Worked out from the layer's old place and displayed size, so it has to come before the new
    // bitmap and the reset of the size.
    const QPoint pos = layer_stack::calibrationPosition(
        m_cropped, m_crop, QSize(picture.width(), picture.height()), QPoint(layer->PosX, layer->PosY),
        QSize(layer->displayWidth(), layer->displayHeight()), m_screen.margin());
    LockedScreenUpdate locked(m_screen);
    layer->bitmap = std::move(picture);
    layer->ResizedWidth = 0;
    layer->ResizedHeight = 0;
    layer->PosX = pos.x();
    layer->PosY = pos.y();
    m_screen.updateSurface();
}

// Redraws the pictures for the present mode: those of the teeth in overlay, the composed one in
// calibration. Layer 0 is current meanwhile, and the former choice comes back afterwards.
void Workplace::RefreshCurrentLayer()
{
    const int remembered = m_screen.currentLayer();
    m_screen.setCurrentLayer(0);
    if (m_overlay)
        UpdateAllLayers();
    else
        UpdateCurrentLayer();
    // A remembered layer 3 is restored if there are four layers, but not if there are three.
    if (remembered < m_screen.layerCount())
        m_screen.setCurrentLayer(remembered);
}

Layer Workplace::OverlayLayerOf(Layer record, const Bitmap& picture) const
{
    // The photo and the axes are shown in overlay mode only, over a desktop capture that fills the
    // surface (no margin). They take the size and place the composed picture had in calibration,
    // so the teeth cut from that picture lie over them where they were marked.
    record.bitmap = picture;
    // A record that already has a size keeps it. When the composed size equals the picture's, the
    // fields stay 0, meaning the picture's own size.
    if (record.ResizedWidth == 0 && record.ResizedHeight == 0) {
        const Size shown = ComposedSize(picture.width(), picture.height(), m_project->MaxWidth());
        if (shown.width != picture.width() || shown.height != picture.height()) {
            record.ResizedWidth = shown.width;
            record.ResizedHeight = shown.height;
        }
    }
    // Centring needs the displayed size, so it follows the sizing above.
    if (record.PosX == 0 || record.PosY == 0) {
        const QPoint pos =
            layer_stack::centredPosition(m_screen.size(), QSize(record.displayWidth(), record.displayHeight()), QPoint(0, 0));
        record.PosX = pos.x();
        record.PosY = pos.y();
    }
    return record;
}

// Rebuilds the overlay surface from the view's records: the photo first, then the axes, then the
// teeth. Passing ATooth leaves the photo out and hands that tooth to toothLayerOrder. What the
// user moved on the surface is lost unless SaveLayersToView ran before, because the layers are
// cleared and read back from the records.
void Workplace::AddToothLayers(bool AGrouped, TOrvoTooth* ATooth)
{
    if (!m_view)
        return;
    TOrvoCustomView* view = m_view;
    const bool withPhoto = !ATooth && view->HasImageLayer() && view->IsImageSelected();
    // An empty bitmap marks a record that has not been prepared yet. Later calls find it filled
    // and so keep the size and place saved in it.
    if (view->HasAxesImageLayer() && view->IsAxesSelected() && view->AxesLayer().bitmap.isEmpty())
        view->SetAxesLayer(OverlayLayerOf(view->AxesLayer(), view->Contours(ctLines)->IEBitmap()));
    if (withPhoto && view->ImageLayer().bitmap.isEmpty())
        view->SetImageLayer(OverlayLayerOf(view->ImageLayer(), view->Contours(ctImage)->IEBitmap()));

    ClearLayers();
    view->SetImageLayerIndex(withPhoto ? AddLayerToWork(view->ImageLayer()) : -1);
    // Has to follow ClearLayers, because TestAddAxes adds a layer only while the axes index is -1.
    TestAddAxes(true);
    if (AtLeastOneContour()) {
        m_panel.EnableGroup(m_overlay);
        // Reset for all teeth first, so one that toothLayerOrder leaves out does not keep an old
        // index.
        for (int i = 0; i < view->ToothCount(); ++i)
            view->Teeth(i)->SetLayerIndex(-1);
        for (TOrvoTooth* tooth : layer_stack::toothLayerOrder(*view, ATooth))
            tooth->SetLayerIndex(AddLayerToWork(tooth->Layer()));
    }
    if (AGrouped)
        SetGroupedTooth(true);
    UpdateAllLayers();
}

// Gives the active teeth that have a layer fresh pictures, leaving place and size alone. Photo and
// axes layers are not touched.
void Workplace::UpdateAllLayers()
{
    if (!m_view || !AtLeastOneContour())
        return;
    std::vector<TOrvoTooth*> teeth;
    for (int i = 0; i < m_view->ToothCount(); ++i) {
        TOrvoTooth* tooth = m_view->Teeth(i);
        if (tooth->Active() && layer_stack::isOnSurface(tooth->LayerIndex(), m_screen.layerCount()) &&
            tooth->LayerIndex() >= 1)
            teeth.push_back(tooth);
    }
    // One composite for every tooth: the teeth are cuts of the same outline drawing.
    std::vector<Bitmap> pictures = layer_stack::toothPictures(*m_view, teeth);
    // Pictures and teeth run in step: pictures[i] belongs to teeth[i], whose index was checked
    // against the surface above.
    for (std::size_t i = 0; i < teeth.size(); ++i)
        m_screen.layer(teeth[i]->LayerIndex()).bitmap = std::move(pictures[i]);
    m_screen.updateSurface();
}

void Workplace::TestAddAxes(bool TestSelected)
{
    TOrvoCustomView* view = m_view;
    if (!view || !view->HasAxesImageLayer() || (TestSelected && !view->IsAxesSelected()))
        return;
    if (view->AxesLayer().bitmap.isEmpty())
        view->SetAxesLayer(OverlayLayerOf(view->AxesLayer(), view->Contours(ctLines)->IEBitmap()));
    if (view->AxesLayerIndex() != -1) {
        view->SetAxesLayerIndex(-1);
        return;
    }
    // Adding on top leaves the other indexes valid; inserting goes through InsertLayerToWork,
    // which shifts them.
    if (layer_stack::axesGoOnTop(TestSelected, m_screen.layerCount()))
        view->SetAxesLayerIndex(AddLayerToWork(view->AxesLayer()));
    else
        view->SetAxesLayerIndex(InsertLayerToWork(view->AxesLayer()));
}

void Workplace::TestRemoveAxes()
{
    TOrvoCustomView* view = m_view;
    if (!view)
        return;
    const int index = view->AxesLayerIndex();
    if (layer_stack::isOnSurface(index, m_screen.layerCount()) && index >= 1) {
        // Saved while each owner's index still matches its layer. After the removal the layers
        // above move down: with the axes at 2, a tooth at 4 becomes 3, and shiftAfterRemove
        // adjusts the view to that.
        SaveLayersToView();
        m_screen.removeLayer(index);
        layer_stack::shiftAfterRemove(*view, index, m_screen.layerCount());
        m_screen.setCurrentLayer(m_screen.layerCount() - 1);
    }
    view->SetAxesLayerIndex(-1);
}

// Advances the view's fixed angle and, separately, each layer's rotation from its own present
// value. Layer 0 does not turn. Saving to the view afterwards lets a later rebuild from the
// records keep the turn.
void Workplace::FixedRotateLayers()
{
    if (!m_view)
        return;
    m_view->SetFixedAngle(layer_stack::nextFixedAngle(m_view->FixedAngle()));
    for (int i = 1; i < m_screen.layerCount(); ++i) {
        SurfaceLayer& layer = m_screen.layer(i);
        layer.setRotate(layer_stack::nextLayerRotation(layer.Rotate));
    }
    SaveLayersToView();
    m_screen.updateSurface();
}

// Copies each layer from 1 up into the owner that holds its index. A layer nobody owns is passed
// over, as the calibration layer is, since InitCurrentLayer clears the indexes and assigns none.
// Run it before anything that clears or renumbers layers.
void Workplace::SaveLayersToView()
{
    TOrvoCustomView* view = m_view;
    if (!view)
        return;
    for (int i = 1; i < m_screen.layerCount(); ++i) {
        const layer_stack::LayerOwner owner = layer_stack::ownerOfLayer(*view, i);
        switch (owner.kind) {
        case layer_stack::LayerOwner::Image: view->SetImageLayer(m_screen.layer(i).record()); break;
        case layer_stack::LayerOwner::Axes: view->SetAxesLayer(m_screen.layer(i).record()); break;
        case layer_stack::LayerOwner::Tooth: owner.tooth->SetLayer(m_screen.layer(i).record()); break;
        case layer_stack::LayerOwner::None: break;
        }
    }
    // No bytes without markers; another program's block as it came.
    // Copying is no change of the work: whatever made the surface differ was an edit of its own.
    view->ObjectStream() = m_screen.saveObjects();
}

// -1 asks for the view's own value, or 255 without a view. Another value goes to the surface only
// and is not stored in the view.
void Workplace::ApplyLayersTransparency(int value)
{
    if (value == -1)
        value = m_view ? m_view->Transparency() : 255;
    for (int i = 1; i < m_screen.layerCount(); ++i)
        m_screen.layer(i).Transparency = value;
    m_screen.updateSurface();
}

void Workplace::SetTransparency(int value)
{
    if (!m_view)
        return;
    // Stored first, because ApplyLayersTransparency(-1) reads the value back from the view.
    m_view->SetTransparency(value);
    if (m_panel.Locked())
        m_panel.BlendWindow(value);
    else
        ApplyLayersTransparency(-1);
}

void Workplace::SetLineThickness(int value)
{
    if (!IsContourContour())
        return;
    m_contour->SetLineSize(value);
    RefreshCurrentLayer();
}

} // namespace orvo
