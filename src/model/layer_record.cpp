/*
 * Turns a layer into the project file's sequence of values and back. Writer and reader are two
 * hand-kept lists that must agree in order and type, because each value is taken from the stream
 * by position. After reading, the record passes a range check before the caller gets it, so a
 * refused record ends in an exception and no layer is returned.
 */
#include "model/layer_record.h"

#include <cmath>
#include <cstdlib>

namespace orvo {

namespace {

// What a layer that has been on the surface can hold. A damaged file may carry anything, and the
// surface computes with these values as they are: a NaN angle or a position near the integer
// limits would make its arithmetic undefined, so such a record is refused like a wrong tag.
constexpr int kMaxLayerCoordinate = 1'000'000;
// Centres are fractions of the layer's size, so this lets a centre lie far outside the layer, up
// to 1000 times its width or height.
constexpr double kMaxCentreFraction = 1000.0;

bool plausible(const Layer& l)
{
    // Widened first because the absolute value of the smallest int does not fit in an int.
    auto coordinate = [](int v) { return std::abs(static_cast<long long>(v)) <= kMaxLayerCoordinate; };
    auto size = [](int v) { return v >= 0 && v <= kMaxLayerCoordinate; };
    // A NaN or an infinity fails here whatever its sign.
    auto fraction = [](double v) { return std::isfinite(v) && std::fabs(v) <= kMaxCentreFraction; };
    return size(l.ResizedWidth) && size(l.ResizedHeight) && l.Transparency >= 0 && l.Transparency <= 255
           && coordinate(l.PosX) && coordinate(l.PosY) && fraction(l.RotateCenterX) && fraction(l.RotateCenterY)
           && fraction(l.fRotateCenterX) && fraction(l.fRotateCenterY) && fraction(l.ResizeCenterX)
           && fraction(l.ResizeCenterY) && std::isfinite(l.Rotate) && std::isfinite(l.MagnifyRate);
}

} // namespace

// Adding, dropping or moving a line here needs the same change in ReadLayerRecord; otherwise every
// later value is read as its neighbour.
void WriteLayerRecord(ValueWriter& out, const Layer& layer)
{
    // Names are single-byte text in memory and UTF-8 in the file.
    out.WriteStr(QString::fromLatin1(layer.Name.data(), qsizetype(layer.Name.size())).toUtf8().toStdString());
    out.WriteInteger(layer.ResizedWidth);
    out.WriteInteger(layer.ResizedHeight);
    out.WriteBoolean(layer.Visible);
    out.WriteBoolean(layer.VisibleBox);
    out.WriteBoolean(layer.Selectable);
    out.WriteInteger(layer.Transparency);
    out.WriteInteger(layer.PosX);
    out.WriteInteger(layer.PosY);
    out.WriteDouble(layer.RotateCenterX);
    out.WriteDouble(layer.RotateCenterY);
    out.WriteDouble(layer.fRotateCenterX);
    out.WriteDouble(layer.fRotateCenterY);
    out.WriteDouble(layer.ResizeCenterX);
    out.WriteDouble(layer.ResizeCenterY);
    out.WriteDouble(layer.Rotate);
    out.WriteBoolean(layer.Cropped);
    out.WriteBoolean(layer.Locked);
    out.WriteInteger(layer.ClientAreaBox.left);
    out.WriteInteger(layer.ClientAreaBox.top);
    out.WriteInteger(layer.ClientAreaBox.width);
    out.WriteInteger(layer.ClientAreaBox.height);
    out.WriteBoolean(layer.MagnifyEnabled);
    out.WriteDouble(layer.MagnifyRate);
    out.WriteInteger(layer.MagnifyStyle);
    out.WriteInteger(layer.MagnifySource);
    out.WriteInteger(layer.Operation);
    out.WriteInteger(layer.ResampleFilter);
    out.WriteBoolean(layer.UseResampleFilter);
    out.WriteBoolean(layer.IsMask);
    out.WriteBoolean(layer.DrawOuter);
}

Layer ReadLayerRecord(ValueReader& in, Layer layer)
{
    // The reverse of the writer's conversion: the byte E9 in memory is stored as C3 A9 and comes
    // back as E9.
    layer.Name = in.ReadStr().toLatin1().toStdString();
    layer.ResizedWidth = in.ReadInteger();
    layer.ResizedHeight = in.ReadInteger();
    layer.Visible = in.ReadBoolean();
    layer.VisibleBox = in.ReadBoolean();
    layer.Selectable = in.ReadBoolean();
    layer.Transparency = in.ReadInteger();
    layer.PosX = in.ReadInteger();
    layer.PosY = in.ReadInteger();
    layer.RotateCenterX = in.ReadDouble();
    layer.RotateCenterY = in.ReadDouble();
    layer.fRotateCenterX = in.ReadDouble();
    layer.fRotateCenterY = in.ReadDouble();
    layer.ResizeCenterX = in.ReadDouble();
    layer.ResizeCenterY = in.ReadDouble();
    // Must follow the reads of the next-rotation centre, which setRotate copies over the current
    // one. With a stored current centre of 0.2 and a next centre of 0.7, the layer ends with 0.7
    // for both. A stored angle of 720 becomes 0; an infinite or NaN angle passes through unchanged
    // and is refused below.
    layer.setRotate(in.ReadDouble());
    layer.Cropped = in.ReadBoolean();
    layer.Locked = in.ReadBoolean();
    layer.ClientAreaBox.left = in.ReadInteger();
    layer.ClientAreaBox.top = in.ReadInteger();
    layer.ClientAreaBox.width = in.ReadInteger();
    layer.ClientAreaBox.height = in.ReadInteger();
    layer.MagnifyEnabled = in.ReadBoolean();
    layer.MagnifyRate = in.ReadDouble();
    layer.MagnifyStyle = in.ReadInteger();
    layer.MagnifySource = in.ReadInteger();
    layer.Operation = in.ReadInteger();
    layer.ResampleFilter = in.ReadInteger();
    layer.UseResampleFilter = in.ReadBoolean();
    layer.IsMask = in.ReadBoolean();
    layer.DrawOuter = in.ReadBoolean();
    // Checked once all values are in. The layer is the function's own copy, so the caller's stays
    // as it was when this throws.
    if (!plausible(layer))
        throw EInvalidPropertyValue();
    return layer;
}

} // namespace orvo
