// What of the scene changed since it was painted, or since a repaint was last requested: the
// renderer remembers every layer as it drew it, and what it drew over the kept picture, and
// compares. Only that much is painted again.
#include "platform/surface/surface_renderer.h"

#include <algorithm>

namespace orvo {

namespace {

// Compares buffer identity and shape, not pixel values, so the cost does not grow with the
// picture. Equal pixels in two separate buffers count as a change, which costs a repaint but never
// leaves an old picture standing.
bool samePicture(const Bitmap& a, const Bitmap& b)
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() && b.isEmpty();
    return a.sharesBufferWith(b) && a.width() == b.width() && a.height() == b.height() && a.hasAlpha() == b.hasAlpha();
}

} // namespace

// Entry i stands for layer i, and layerChanges relies on that when it compares by index. A hidden
// layer therefore keeps its entry, with empty bounds, instead of being left out.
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

// Compares the two lists index by index. With 3 layers before and 4 now, the bounds of layer 3 are
// added. Removing a layer from the middle shifts those after it, so they compare as different too
// and their bounds are painted again.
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
            // The old bounds uncover what lay beneath the layer and the new ones show it in its
            // new place; leaving out either would leave a trail or a gap.
            changed += before[i].bounds;
            changed += now[i].bounds;
        }
    }
    return changed.intersected(whole);
}

// Measures against the kept picture m_scene, whereas changedRegion measures against the last
// request.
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
    // Flattened to numbers in a fixed order, four for each grip style and three for the box, so
    // that one vector comparison notices any style change.
    for (const GripStyle* g : {&m_surface.selectionGrips, &m_surface.layerGrips, &m_surface.resizeGrips})
        o.styles.insert(o.styles.end(), {int(g->shape), g->size, int(g->pen.rgba()), int(g->brush.rgba())});
    const LayerBoxStyle& box = m_surface.layerBox;
    o.styles.insert(o.styles.end(), {int(box.color.rgba()), box.width, int(box.maskPenNot)});
    const bool layerMode = o.mode == MouseInteraction::MoveLayers || o.mode == MouseInteraction::MoveResizeLayers ||
                           o.mode == MouseInteraction::MoveRotateLayers;
    // The test for above 0 comes first, so layer() is not asked for an index below 1, and layer 0
    // gets no grips.
    if (o.current > 0 && layerMode && m_surface.layer(o.current).Visible)
        o.grips = layerPaintBounds(o.current);
    // Without a selection these fields keep their defaults, so a moving dash offset alone does not
    // count as a change.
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

// Each call also makes the present state the new reference, so a second call with nothing changed
// between returns an empty region. The caller must act on the result, as it is not reported again.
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
    // Must come after the comparisons: `before` refers to m_requested and would otherwise show the
    // new state.
    m_requested = std::move(now);
    return changed;
}

} // namespace orvo
