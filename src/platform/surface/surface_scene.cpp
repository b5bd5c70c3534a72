// The kept scene picture of a DrawingSurface: background, backdrop and layers, painted once and
// copied to the widget (or into a snapshot of the window) at every paint. Only what changed since
// it was painted is painted again: the renderer remembers every layer as it drew it and compares.
// A full repaint of 1920 x 1080 costs several milliseconds; copying the picture a fraction of it.
#include "platform/surface/surface_renderer.h"

#include "image/parallel.h"
#include "platform/surface/surface_geometry.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>

namespace orvo {

namespace {

bool samePicture(const Bitmap& a, const Bitmap& b)
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() && b.isEmpty();
    return a.sharesBufferWith(b) && a.width() == b.width() && a.height() == b.height() && a.hasAlpha() == b.hasAlpha();
}

// Below this many pixels a repaint is not worth handing to other threads.
constexpr std::int64_t kPixelsPerBand = 1 << 17;

std::int64_t area(const QRegion& region)
{
    std::int64_t total = 0;
    for (const QRect& r : region)
        total += std::int64_t(r.width()) * r.height();
    return total;
}

} // namespace

std::vector<SurfaceRenderer::SceneLayer> SurfaceRenderer::currentSceneLayers() const
{
    std::vector<SceneLayer> layers;
    layers.reserve(std::size_t(m_surface.layerCount()));
    for (int i = 0; i < m_surface.layerCount(); ++i) {
        const SurfaceLayer& layer = m_surface.layer(i);
        SceneLayer entry{&layer, layer.record(), m_interactiveScaling, QRect()};
        // With the reach of its frame and grips, which change with it.
        if (layer.Visible)
            entry.bounds = layerPaintBounds(i);
        layers.push_back(std::move(entry));
    }
    return layers;
}

QRegion SurfaceRenderer::layerChanges(const std::vector<SceneLayer>& before, const std::vector<SceneLayer>& now,
                                      const QRect& whole)
{
    const auto same = [](const SceneLayer& a, const SceneLayer& b) {
        return a.layer == b.layer && a.interim == b.interim && a.bounds == b.bounds && a.drawn.sameRecord(b.drawn) &&
               samePicture(a.drawn.bitmap, b.drawn.bitmap);
    };
    // Layer 0 places every other layer (the margin) and is what the backdrop extends.
    if (before.empty() || now.empty() || !same(before.front(), now.front()))
        return whole;
    QRegion changed;
    for (std::size_t i = 1; i < std::max(before.size(), now.size()); ++i) {
        if (i >= before.size())
            changed += now[i].bounds;
        else if (i >= now.size())
            changed += before[i].bounds;
        else if (!same(before[i], now[i])) {
            changed += before[i].bounds;
            changed += now[i].bounds;
        }
    }
    return changed.intersected(whole);
}

QRegion SurfaceRenderer::staleSceneRegion(const std::vector<SceneLayer>& now) const
{
    if (!m_scene.valid || m_scene.widget != m_surface.size() || m_scene.background != m_surface.m_background)
        return m_surface.rect();
    return layerChanges(m_scene.layers, now, m_surface.rect());
}

SurfaceRenderer::OverlayState SurfaceRenderer::currentOverlay() const
{
    OverlayState o;
    o.current = m_surface.currentLayer();
    o.mode = m_surface.mouseInteraction();
    for (const GripStyle* g : {&m_surface.selectionGrips, &m_surface.layerGrips, &m_surface.resizeGrips})
        o.styles.insert(o.styles.end(), {int(g->shape), g->size, int(g->pen.rgba()), int(g->brush.rgba())});
    const LayerBoxStyle& box = m_surface.layerBox;
    o.styles.insert(o.styles.end(), {int(box.color.rgba()), box.width, int(box.maskPenNot)});
    const bool layerMode = o.mode == MouseInteraction::MoveLayers || o.mode == MouseInteraction::MoveResizeLayers ||
                           o.mode == MouseInteraction::MoveRotateLayers;
    if (o.current > 0 && layerMode && m_surface.layer(o.current).Visible)
        o.grips = layerPaintBounds(o.current);
    if (m_surface.hasSelection()) {
        o.selection = m_surface.selection();
        o.selectionLayer = m_surface.selectionLayer();
        o.dashOffset = m_dashOffset;
        o.selectionBounds = selectionPaintBounds();
    }
    o.objects.reserve(m_surface.m_objects.size());
    for (const DrawingSurface::ObjectEntry& e : m_surface.m_objects)
        o.objects.emplace_back(e.handle, e.object);
    return o;
}

QRegion SurfaceRenderer::changedRegion()
{
    RequestedState now{true, m_surface.size(), m_surface.m_background, currentSceneLayers(), currentOverlay()};
    const QRect whole = m_surface.rect();
    const RequestedState& before = m_requested;
    QRegion changed;
    // Objects carry labels drawn by others beyond their boxes: a change to any repaints all.
    if (!before.valid || before.widget != now.widget || before.background != now.background ||
        before.overlay.styles != now.overlay.styles || before.overlay.objects != now.overlay.objects) {
        changed = whole;
    } else {
        changed = layerChanges(before.layers, now.layers, whole);
        const OverlayState& a = before.overlay;
        const OverlayState& b = now.overlay;
        if (a.current != b.current || a.mode != b.mode || a.grips != b.grips) {
            changed += a.grips;
            changed += b.grips;
        }
        if (a.selection != b.selection || a.selectionLayer != b.selectionLayer || a.dashOffset != b.dashOffset ||
            a.selectionBounds != b.selectionBounds) {
            changed += a.selectionBounds;
            changed += b.selectionBounds;
        }
        changed &= whole;
    }
    m_requested = std::move(now);
    return changed;
}

void SurfaceRenderer::renderScene(const QRegion& stale)
{
    QImage& image = m_scene.image;
    const int count = m_surface.layerCount();
    const QRect widget = m_surface.rect();

    // A layer drawn through a transform (turned, or scaled on the fly) samples its picture from
    // where its spans start, and a clip that cuts it moves those starts: its pixels would differ
    // by a rounding from a full repaint's. So such a layer is never cut: the repainted region
    // grows by the whole of every such layer it touches, and that layer is drawn clipped to the
    // widget only, as a full repaint draws it.
    std::vector<const QImage*> prepared(std::size_t(count), nullptr);
    std::vector<bool> transformed(std::size_t(count), false);
    QRegion region = stale;
    for (bool grown = true; grown;) {
        grown = false;
        for (int i = 0; i < count; ++i) {
            const SurfaceLayer& layer = m_surface.layer(i);
            const std::size_t k = std::size_t(i);
            if (prepared[k] || !layer.Visible || layer.bitmap.isEmpty() || !region.intersects(layerPaintBounds(i)))
                continue;
            // The prepared copies are made here, on this thread; the bands below only read them.
            const QSize displayed = displayedSize(layer, i == 0);
            prepared[k] = &preparedLayer(layer, displayed);
            transformed[k] = boxToWidget(layer, displayed, m_surface.margin()).type() > QTransform::TxTranslate ||
                             prepared[k]->size() != displayed;
            const QRect whole = layerPaintBounds(i).intersected(widget);
            if (transformed[k] && !(QRegion(whole) - region).isEmpty()) {
                region += whole;
                grown = true;
            }
        }
    }
    m_scenePixels += area(region);

    // Where layer 0 is an opaque picture drawn as it is, it replaces whatever lies beneath it: the
    // background colour need not be filled there first.
    QRegion fill = region;
    const SurfaceLayer& back = m_surface.layer(0);
    if (const QImage* picture = prepared[0]; picture && !transformed[0] && !picture->hasAlphaChannel() &&
                                             back.Transparency >= 255) {
        const QTransform toWidget = boxToWidget(back, picture->size(), m_surface.margin());
        fill -= QRect(QPoint(int(toWidget.dx()), int(toWidget.dy())), picture->size());
    }

    // Large repaints are cut into bands of whole rows, each drawn by its own painter on its own
    // image over the same pixels.
    const QRect bounds = region.boundingRect();
    const qreal ratio = image.devicePixelRatio();
    const int bands = int(std::clamp<std::int64_t>(area(region) / kPixelsPerBand, 1,
                                                   std::min<std::int64_t>(ParallelThreadCount(), bounds.height())));
    const auto inBands = [&](const std::function<void(QPainter&, const QRegion&)>& draw) {
        if (bands <= 1) {
            QPainter painter(&image);
            painter.setClipRegion(region);
            draw(painter, region);
            return;
        }
        uchar* const bits = image.bits();
        const int rowsPerBand = (bounds.height() + bands - 1) / bands;
        ParallelFor(std::size_t(bands), [&](std::size_t band) {
            const int top = bounds.top() + int(band) * rowsPerBand;
            const QRegion part = region.intersected(QRect(0, top, m_surface.width(), rowsPerBand));
            if (part.isEmpty())
                return;
            QImage view(bits, image.width(), image.height(), image.bytesPerLine(), image.format());
            view.setDevicePixelRatio(ratio);
            QPainter painter(&view);
            painter.setClipRegion(part);
            draw(painter, part);
        });
    };

    inBands([&](QPainter& painter, const QRegion& clip) {
        // Source, not blending: a transparent background colour really clears a translucent window.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : clip.intersected(fill))
            painter.fillRect(r, m_surface.m_background);
    });
    if (m_surface.m_backdrop) {
        // Painted here, on this thread: the backdrop belongs to the surface's owner.
        QPainter painter(&image);
        painter.setClipRegion(region);
        m_surface.m_backdrop(painter);
    }
    // Layers drawn as they are (copies of their prepared pixels, which no clip changes) go in
    // bands, a run at a time; a transformed layer is drawn whole, on this thread.
    for (int first = 0; first < count;) {
        const std::size_t f = std::size_t(first);
        if (!prepared[f]) {
            ++first;
            continue;
        }
        if (transformed[f]) {
            // Clipped to the widget as a full repaint is: the region holds all the layer draws.
            QPainter painter(&image);
            painter.setClipRect(widget);
            drawPreparedLayer(painter, m_surface.layer(first), first, widget, *prepared[f]);
            ++first;
            continue;
        }
        int last = first;
        while (last + 1 < count && !transformed[std::size_t(last + 1)])
            ++last;
        // One rectangle at a time: under a clip of many rectangles Qt blends a partly
        // transparent layer through another routine, which rounds differently.
        inBands([&](QPainter& painter, const QRegion& clip) {
            for (const QRect& r : clip) {
                painter.setClipRect(r);
                for (int i = first; i <= last; ++i)
                    if (const QImage* picture = prepared[std::size_t(i)]; picture && r.intersects(layerPaintBounds(i)))
                        drawPreparedLayer(painter, m_surface.layer(i), i, r, *picture);
            }
        });
        first = last + 1;
    }
}

bool SurfaceRenderer::opaqueSceneFits(QImage::Format device) const
{
    // A scene without any transparent pixel is the same in both formats: where the background
    // colour is opaque and so is layer 0's picture, which the backdrop extends, every pixel is
    // opaque before the first layer is drawn, and drawing over an opaque pixel leaves it opaque.
    const QImage::Format kept = m_scene.image.format();
    const bool bothRgb = (kept == QImage::Format_RGB32 || kept == QImage::Format_ARGB32_Premultiplied) &&
                         (device == QImage::Format_RGB32 || device == QImage::Format_ARGB32_Premultiplied);
    const SurfaceLayer& back = m_surface.layer(0);
    return bothRgb && m_surface.m_background.alpha() == 255 && (!back.Visible || !back.bitmap.hasAlpha());
}

bool SurfaceRenderer::paintFromScene(QPainter& painter, const QRegion& exposed)
{
    // The picture is copied to the device pixel for pixel, so it must be kept in the device's own
    // format and at its whole-numbered pixel ratio; any other device is painted directly.
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return false;
    const QImage::Format format = static_cast<const QImage*>(device)->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)
        return false;
    const qreal ratio = device->devicePixelRatio();
    if (ratio < 1 || ratio != std::floor(ratio))
        return false;
    // Rendered into another window's picture (a snapshot) the painter may be moved to the
    // surface's place; a move by whole device pixels still copies pixel for pixel.
    const QTransform device_ = painter.deviceTransform();
    if (device_.type() > QTransform::TxScale || device_.m11() != ratio || device_.m22() != ratio ||
        device_.dx() != std::floor(device_.dx()) || device_.dy() != std::floor(device_.dy()) ||
        painter.transform().type() > QTransform::TxTranslate)
        return false;
    const QSize pixels = m_surface.size() * int(ratio);
    if (pixels.isEmpty())
        return false;
    QImage& image = m_scene.image;
    if (image.isNull() || image.size() != pixels) {
        image = QImage(pixels, format);
        image.setDevicePixelRatio(ratio);
        m_scene.valid = false;
    } else if (image.devicePixelRatio() != ratio || (image.format() != format && !opaqueSceneFits(format))) {
        // Kept for the widget; a snapshot into another kind of picture is painted directly.
        return false;
    }

    std::vector<SceneLayer> now = currentSceneLayers();
    const QRegion stale = staleSceneRegion(now);
    if (!stale.isEmpty())
        renderScene(stale);
    m_scene.valid = true;
    m_scene.widget = m_surface.size();
    m_scene.background = m_surface.m_background;
    m_scene.layers = std::move(now);

    const QRegion visible = exposed.intersected(m_surface.rect());
    painter.setClipRegion(exposed);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const int r = int(ratio);
    for (const QRect& part : visible)
        painter.drawImage(part.topLeft(), image, QRect(part.topLeft() * r, part.size() * r));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    paintOverlay(painter);
    return true;
}

} // namespace orvo
