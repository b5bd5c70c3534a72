#pragma once
// orvo::SurfaceLayer — one layer of the drawing surface: the layer record and picture of
// orvo::Layer plus what only the surface knows (grouping, the rotation-fixing handler).
//
// A SurfaceLayer converts to an orvo::Layer by plain copy (slicing keeps all 31 record values and
// the picture) and takes one back with assign(), which leaves the surface-only values alone.
#include "model/layer.h"


namespace orvo {

class SurfaceLayer : public Layer {
public:
    SurfaceLayer() = default;
    explicit SurfaceLayer(const Layer& record) : Layer(record) {}

    // Copies the record and the picture of `record`; grouping and the handler are kept.
    void assign(const Layer& record) { static_cast<Layer&>(*this) = record; }
    Layer record() const { return static_cast<const Layer&>(*this); }

    // Grouped layers move together when one of them is dragged while the surface's layer grouping
    // is on. Not part of the layer record.
    bool Grouped = false;

    // The same picture in the device pixels of a screen with a device pixel ratio above 1 (the
    // set-up background from the double-size artwork, a capture of the physical screen), drawn
    // there in place of the picture for as long as the picture is the one it was given with: a
    // picture that changes (written to or replaced) is drawn itself again. Not part of the record.
    void setScreenPicture(const Bitmap& devicePixels)
    {
        m_screenPicture = devicePixels;
        m_screenPictureOf = devicePixels.isEmpty() ? Bitmap() : bitmap;
    }
    const Bitmap* screenPicture() const
    {
        return !m_screenPicture.isEmpty() && m_screenPictureOf.sharesBufferWith(bitmap) ? &m_screenPicture : nullptr;
    }

private:
    Bitmap m_screenPicture;
    Bitmap m_screenPictureOf; // shares the picture's pixels: a write to the picture detaches it
};

} // namespace orvo
