#pragma once
// Painting of a DrawingSurface: the prepared (premultiplied, pre-scaled) copies of the layer and
// object pictures, and the scene drawn into the widget or into a Bitmap.
#include "platform/surface/drawing_surface.h"

#include <QImage>
#include <QRegion>

#include <unordered_map>

class QPainter;

namespace orvo {

class SurfaceRenderer {
public:
    explicit SurfaceRenderer(DrawingSurface& surface) : m_surface(surface) {}

    void paintWidget(const QRegion& exposed);
    void paintInto(Bitmap& destination);
    QImage paintArea(const QRect& area);

    // While a resize drag runs, layers are drawn from their last prepared copy, stretched, instead
    // of being scaled anew for each mouse move.
    void setInteractiveScaling(bool on) { m_interactiveScaling = on; }

    // The selection's dashes walk along its edge.
    void advanceSelectionDashes() { m_dashOffset = (m_dashOffset + 1) % 6; }

    void forget(const SurfaceLayer* layer)
    {
        m_layerCache.erase(layer);
        m_deviceLayerCache.erase(layer);
    }
    // Turns the layer's rotation into its picture (which grows to hold the turned box).
    void bakeRotation(SurfaceLayer& layer, bool isBackground);

    // Widget pixels touched by drawing layer `index` with its frame and grips.
    QRect layerPaintBounds(int index) const;
    // Widget pixels touched by drawing the selection with its grips.
    QRect selectionPaintBounds() const;
    QPolygonF selectionPolygon() const;

private:
    struct Prepared {
        Bitmap source; // shares the layer's pixels: a write to the layer detaches, so we notice
        QSize size;
        bool smooth = true;
        qreal ratio = 1.0;
        QImage image;
    };

    void paintScene(QPainter& painter, const QRegion& clip);
    void drawLayer(QPainter& painter, const SurfaceLayer& layer, int index, const QRect& clip);
    void drawObjects(QPainter& painter);
    void drawDecorations(QPainter& painter);
    const QImage& preparedLayer(const SurfaceLayer& layer, QSize displayed, qreal ratio);
    const QImage& preparedObject(int handle, const Bitmap& bitmap);
    static bool isCurrent(const Prepared& p, const Bitmap& bitmap);

    DrawingSurface& m_surface;
    std::unordered_map<const SurfaceLayer*, Prepared> m_layerCache;
    // The copies for a screen with a device pixel ratio above 1, kept apart from those painted into
    // pictures (ratio 1), so that painting one does not undo the other's.
    std::unordered_map<const SurfaceLayer*, Prepared> m_deviceLayerCache;
    std::unordered_map<int, Prepared> m_objectCache;
    bool m_interactiveScaling = false;
    int m_dashOffset = 0;
};

} // namespace orvo
