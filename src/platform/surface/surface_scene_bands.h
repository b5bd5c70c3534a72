#pragma once
// The inside of a repaint of the kept scene picture, shared by surface_scene.cpp, which plans it,
// and surface_scene_bands.cpp, which draws it in bands of whole rows, one per core.
#include "image/bitmap.h"

#include <QImage>
#include <QRect>
#include <QRegion>

#include <cstdint>
#include <functional>
#include <vector>

class QPainter;

namespace orvo {

// Below this many pixels a repaint is not worth handing to other threads.
constexpr std::int64_t kPixelsPerBand = 1 << 17;

// `rows` cut into bands of equal height: as many as `pixels` are worth, at most one per thread.
struct RowBands {
    QRect rows;
    int count = 1;
    int rowsPerBand = 0;

    // The last band may reach below `rows`.
    QRect band(int index) const;
    // Whether rows [top, top + height) lie within the bands.
    bool hold(int top, int height) const;
};
RowBands cutIntoBands(const QRect& rows, std::int64_t pixels);

// A prepared copy whose pixels are still to be converted, by the bands that draw its rows.
struct PendingPicture {
    int layer;
    Bitmap source;
    const QImage* image;
    uchar* pixels;
    bool* complete; // set once the bands are done: false where they left rows of it unconverted
};
// Converts all of it on all cores; true when it is opaque.
bool convertWhole(const PendingPicture& picture);

// One layer as a repaint draws it.
struct PlannedLayer {
    const QImage* prepared = nullptr; // null where the repaint does not draw the layer
    bool transformed = false;         // drawn through a transform, never cut by a clip
    bool fullOpacity = false;         // no transparency of its own
    QRect placed;                     // the widget pixels of its copy, where it is drawn as it is
    QRect cover;                      // `placed`, where the copy is opaque throughout
    QRegion above;                    // what the layers above it cover so
};

// What one repaint draws, decided on the calling thread before anything is drawn.
struct ScenePlan {
    QRegion region;
    std::vector<PlannedLayer> layers;
    std::vector<PendingPicture> pending;
    RowBands bands;
    QRect finishArea; // handed on once drawn: the bands' rows and any above or below them
    QRegion fill;     // where the background colour shows
};

// What is drawn, in order: steps drawn in bands (`banded`), each band by its own painter on its
// own image over the same pixels, and steps drawn on this thread.
struct SceneStep {
    bool banded;
    int level; // the layer drawn, -1 beneath them all
    std::function<void(QPainter&, const QRegion&)> draw;
};

} // namespace orvo
