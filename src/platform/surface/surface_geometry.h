#pragma once
// Where a layer lies on the widget: the one place that turns a layer's position, displayed size
// and rotation into a transform. Plain functions, so that tests can check the arithmetic alone.
#include "model/layer.h"

#include <QPoint>
#include <QPolygonF>
#include <QRect>
#include <QSize>
#include <QTransform>

namespace orvo {

// Offset of layer 0's picture (of `pictureSize`) in a widget of `widgetSize`: centred where it is
// smaller, 0 where it fills or exceeds the widget or where there is no picture. Integer division,
// as the layer arithmetic of the program expects.
QPoint surfaceMargin(QSize widgetSize, QSize pictureSize);

// The displayed size of a layer; layer 0 (`isBackground`) is always shown at its picture's size.
QSize displayedSize(const Layer& layer, bool isBackground);

// Maps the layer's displayed box (0..width, 0..height) to widget pixels: position plus margin,
// rotated by `Rotate` degrees counter-clockwise around (RotateCenterX, RotateCenterY) of the box.
QTransform boxToWidget(const Layer& layer, QSize displayed, QPoint margin);

// Maps the layer's picture pixels to widget pixels (boxToWidget after the picture-to-box scale).
QTransform pictureToWidget(const Layer& layer, QSize displayed, QPoint margin);

// The four corners of the displayed box in widget pixels, and their bounding rectangle (rounded
// outwards).
QPolygonF boxPolygon(const Layer& layer, QSize displayed, QPoint margin);
QRect boxBounds(const Layer& layer, QSize displayed, QPoint margin);

// PosX/PosY that put box point `boxPoint` of a layer with displayed size `displayed` at widget
// position `widgetPos`, keeping the layer's rotation and rotation centre. Used to resize a rotated
// layer while its opposite grip stays where it is on screen.
QPoint positionKeeping(const Layer& layer, QSize displayed, QPoint margin, QPointF boxPoint, QPointF widgetPos);

// A selection kept inside a picture of `picture` size. Drawn or resized, whatever lies outside is
// cut away; moved, it keeps its size and stops at the picture's edge (cut only where it is larger
// than the picture). A selection outside the picture would mark pixels the layer does not have.
QRect clippedToPicture(const QRect& rect, QSize picture);
QRect movedInsidePicture(const QRect& rect, QSize picture);

} // namespace orvo
