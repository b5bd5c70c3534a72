#pragma once
// The 31 values of a stored layer in the project file, in file order.
#include "model/value_stream.h"
#include "model/layer.h"

namespace orvo {

void WriteLayerRecord(ValueWriter& out, const Layer& layer);
// Reads into a copy of `layer` (its picture is kept). The angle goes through the layer's angle
// setter, so the current rotation centre becomes the stored next-rotation centre.
Layer ReadLayerRecord(ValueReader& in, Layer layer);

} // namespace orvo
