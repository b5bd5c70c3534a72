/*
 * Holds the layer's angle setter and the comparison of its record values.
 */
#include "model/layer.h"

#include <cmath>
#include <tuple>

namespace orvo {

void Layer::setRotate(double degrees)
{
    RotateCenterX = fRotateCenterX;
    RotateCenterY = fRotateCenterY;
    // 720 and -360 become 0, while 450 stays 450 and is not reduced to 90.
    Rotate = std::fmod(degrees, 360.0) == 0.0 ? 0.0 : degrees;
}

bool Layer::sameRecord(const Layer& o) const
{
    // The tuples hold references, so no name is copied. A field missing from this list would make
    // differing records compare equal.
    auto tie = [](const Layer& l) {
        return std::tie(l.Name, l.ResizedWidth, l.ResizedHeight, l.Visible, l.VisibleBox, l.Selectable,
                        l.Transparency, l.PosX, l.PosY, l.RotateCenterX, l.RotateCenterY, l.fRotateCenterX,
                        l.fRotateCenterY, l.ResizeCenterX, l.ResizeCenterY, l.Rotate, l.Cropped, l.Locked,
                        l.ClientAreaBox, l.MagnifyEnabled, l.MagnifyRate, l.MagnifyStyle, l.MagnifySource,
                        l.Operation, l.ResampleFilter, l.UseResampleFilter, l.IsMask, l.DrawOuter);
    };
    return tie(*this) == tie(o);
}

} // namespace orvo
