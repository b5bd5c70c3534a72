#pragma once
// The bookkeeping of the layers the tool bar puts on the drawing surface, without the surface:
// which surface index belongs to the photo, the axes and each tooth (the view keeps them in
// ImageLayerIndex, AxesLayerIndex and every tooth's LayerIndex, −1 while off the surface), how
// they shift when a layer is inserted or removed below them, the order of the tooth layers, the
// quarter turn, and the arithmetic that places a layer centred or where its crop lay.
//
// Layer 0 of the surface is the background and belongs to no view; every index here is ≥ 1 when
// it is on the surface.
#include "image/bitmap.h"
#include "image/rect.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

namespace orvo {
class TOrvoCustomView;
class TOrvoTooth;
} // namespace orvo

namespace layer_stack {

// 0 ≤ index < layerCount: the index names a layer that is on the surface.
bool isOnSurface(int index, int layerCount);

// Every index of the view back to −1: nothing of it is on the surface.
void clearIndexes(orvo::TOrvoCustomView& view);

// Where the axes layer goes when it is added by key: directly above the photo layer when that is
// on the surface, otherwise directly above the background.
int axesInsertIndex(bool imageLayerOnSurface);
// Whether the axes go on top of the stack (an axes-only view, or a stack of fewer than three
// layers) rather than being inserted at axesInsertIndex.
bool axesGoOnTop(bool forAxesOnlyView, int layerCount);

// A layer was inserted at `inserted`; `layerCount` counts it. The photo layer and every active
// tooth's layer at or above it move up by one. The axes index is the caller's (it is the inserted
// layer).
void shiftAfterInsert(orvo::TOrvoCustomView& view, int inserted, int layerCount);
// The current layer the surface had before an insert, as an index after it.
int currentAfterInsert(int remembered, int inserted, int layerCount);
// The layer at `removed` was taken away; `layerCount` no longer counts it. The photo layer and
// every active tooth's layer above it move down by one.
void shiftAfterRemove(orvo::TOrvoCustomView& view, int removed, int layerCount);

// Whose copy layer `index` of the surface is: the view's photo layer, its axes layer, an active
// tooth's layer, or nothing of the view (the calibration layer).
struct LayerOwner {
    enum Kind { None, Image, Axes, Tooth } kind = None;
    orvo::TOrvoTooth* tooth = nullptr;
};
LayerOwner ownerOfLayer(const orvo::TOrvoCustomView& view, int index);

// The active teeth in the order their layers are stacked, bottom first: reverse list order
// (45 … 41, 35 … 31, 25 … 21, 15 … 11, so tooth 11 is highest), except that `onTop` (the tooth
// just calibrated), when it is among them, comes last.
std::vector<orvo::TOrvoTooth*> toothLayerOrder(const orvo::TOrvoCustomView& view, const orvo::TOrvoTooth* onTop);

// The quarter turn of key R. The view's FixedAngle: (angle − 90) mod 360, keeping the dividend's
// sign (0, −90, −180, −270, 0, …). A layer's rotation: Trunc(rotation − 90) mod 360, likewise, so
// a fractional angle loses its fraction at the first turn (12.5 → −77).
int nextFixedAngle(int fixedAngle);
double nextLayerRotation(double rotation);

// The position that centres a layer of `layer` size on a surface of `surface` size, in
// surface-picture pixels: the surface's margin is taken off, because PosX/PosY count from the
// background picture, which the surface centres in the widget.
QPoint centredPosition(QSize surface, QSize layer, QPoint margin);

// The crop of the calibration picture a selection marks: the selection (in the calibration
// layer's picture) moved by the crop already applied, as left, top, right, bottom.
orvo::Rect cropRectFor(const QRect& selection, const orvo::Rect& previousCrop);

// Where the calibration layer goes after its picture changed to one of `picture` size (shown at
// that size). Uncropped, it keeps its displayed centre. Cropped, it lies where the crop lay in the
// layer, shifted by the margin, so that in overlay mode (no margin) the tooth stays where it was
// on screen.
QPoint calibrationPosition(bool cropped, const orvo::Rect& crop, QSize picture, QPoint layerPos, QSize layerShown,
                           QPoint margin);

// The pictures of the tooth layers of the view: the outline drawing composed once and cut to each
// tooth's InitialRect. `teeth` are the view's own; the result follows their order.
std::vector<orvo::Bitmap> toothPictures(orvo::TOrvoCustomView& view, const std::vector<orvo::TOrvoTooth*>& teeth);

} // namespace layer_stack
