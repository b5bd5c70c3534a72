// The kept scene picture of a DrawingSurface: background, backdrop and layers, painted once and
// copied to the widget (or into a snapshot of the window) at every paint. Only what changed since
// it was painted (surface_scene_changes.cpp) is painted again, in bands (surface_scene_bands.cpp).
// A full repaint of 1920 x 1080 costs several milliseconds; copying the picture a fraction of it.
// Where a paint shows nothing but what changed, that is drawn straight into the window and the
// kept picture catches up when the program is idle: a new calibration layer is on the screen
// without waiting for a copy of it.
#include "platform/surface/surface_renderer.h"

#include "image/parallel.h"
#include "platform/surface/surface_geometry.h"
#include "platform/surface/surface_scene_bands.h"

#include <QBackingStore>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>

namespace orvo {

namespace {

std::int64_t area(const QRegion& region)
{
    std::int64_t total = 0;
    for (const QRect& r : region)
        total += std::int64_t(r.width()) * r.height();
    return total;
}

} // namespace

void SurfaceRenderer::renderScene(const QRegion& stale, const QRect& finishArea,
                                  const std::function<void(const QRect&)>& finish)
{
    renderPlan(planScene(stale, finishArea), finish);
}

void SurfaceRenderer::renderPlan(const ScenePlan& plan, const std::function<void(const QRect&)>& finish)
{
    m_scenePixels += area(plan.region);
    drawScene(m_scene.image, plan, sceneSteps(plan), finish);
    m_scene.owed = QRegion(); // what it owed lies within what was repainted
}

bool SurfaceRenderer::drawIntoWindow(QImage& device, const QRect& place, const ScenePlan& plan, const QRegion& visible)
{
    // The same pixels as the kept picture would get: the same format, pixel for pixel, and only
    // what the window shows of the surface, since whatever else the window holds is not ours.
    if (device.format() != m_scene.image.format() || device.devicePixelRatio() != 1.0 ||
        m_scene.image.devicePixelRatio() != 1.0 || !device.rect().contains(place) ||
        !(plan.region - visible).isEmpty())
        return false;
    uchar* const origin = device.bits() + std::size_t(place.top()) * std::size_t(device.bytesPerLine()) +
                          std::size_t(place.left()) * 4;
    QImage window(origin, place.width(), place.height(), device.bytesPerLine(), device.format());
    m_scenePixels += area(plan.region);
    drawScene(window, plan, sceneSteps(plan), {});
    m_scene.owed += plan.region;
    whenIdle(m_scene.catchUpQueued, &SurfaceRenderer::catchUpScene);
    return true;
}

void SurfaceRenderer::catchUpScene()
{
    m_scene.catchUpQueued = false;
    if (!m_scene.valid || m_scene.owed.isEmpty() || m_scene.image.size() != m_surface.size())
        return;
    // Where the layers changed since the window was painted, a repaint is on its way; it draws
    // what is owed with what changed (and queues this again where it draws into the window).
    if (!staleSceneRegion(currentSceneLayers()).isEmpty())
        return;
    renderScene(m_scene.owed.intersected(m_surface.rect()), QRect(), {});
}

ScenePlan SurfaceRenderer::planScene(const QRegion& stale, const QRect& finishArea)
{
    ScenePlan plan;
    plan.region = stale;
    prepareSceneLayers(plan);
    // The bands are cut over the rows repainted, where the work is, and span the area `finish` is
    // asked for across: the last pass hands each band's rows on while they are still in its
    // core's cache. What of that area lies above or below them is handed on after them.
    const QRect painted = plan.region.boundingRect();
    plan.finishArea = painted.united(finishArea.intersected(m_surface.rect()));
    plan.bands = cutIntoBands(QRect(plan.finishArea.left(), painted.top(), plan.finishArea.width(), painted.height()),
                              area(plan.region));
    // A copy the bands do not draw all of (a transformed layer is drawn on this thread, a layer
    // may reach beyond the bands' rows) is converted whole, before anything is drawn.
    std::erase_if(plan.pending, [&](const PendingPicture& picture) {
        const PlannedLayer& layer = plan.layers[std::size_t(picture.layer)];
        if (plan.bands.count > 1 && !layer.transformed && plan.bands.hold(layer.placed.top(), picture.source.height()))
            return false;
        m_opaquePictures[picture.image->cacheKey()] = convertWhole(picture);
        return true;
    });
    findOpaqueCover(plan);
    return plan;
}

// A layer drawn through a transform (turned, or scaled on the fly) samples its picture from where
// its spans start, and a clip that cuts it moves those starts: its pixels would differ by a
// rounding from a full repaint's. So such a layer is never cut: the repainted region grows by the
// whole of every such layer it touches, and that layer is drawn clipped to the widget only, as a
// full repaint draws it.
void SurfaceRenderer::prepareSceneLayers(ScenePlan& plan)
{
    const int count = m_surface.layerCount();
    const qreal ratio = m_scene.image.devicePixelRatio();
    // New copies at their pictures' own size are converted by the bands, each band the rows it
    // draws, while they go to its core's cache: one pass over the pixels instead of two.
    std::vector<PendingPicture>* const defer = ratio == 1.0 ? &plan.pending : nullptr;
    plan.layers.resize(std::size_t(count));
    for (bool grown = true; grown;) {
        grown = false;
        for (int i = 0; i < count; ++i) {
            const SurfaceLayer& layer = m_surface.layer(i);
            PlannedLayer& planned = plan.layers[std::size_t(i)];
            if (planned.prepared || !layer.Visible || layer.bitmap.isEmpty() ||
                !plan.region.intersects(layerPaintBounds(i)))
                continue;
            // The prepared copies are made here, on this thread; the bands only read them.
            const QSize displayed = displayedSize(layer, i == 0);
            const std::size_t before = plan.pending.size();
            planned.prepared = &preparedLayer(layer, displayed, ratio, defer);
            if (plan.pending.size() > before)
                plan.pending.back().layer = i;
            // At a device pixel ratio above 1 the copy has device pixels, so it counts as
            // transformed: correct, if slower.
            const QTransform toWidget = boxToWidget(layer, displayed, m_surface.margin());
            planned.transformed = toWidget.type() > QTransform::TxTranslate || planned.prepared->size() != displayed;
            planned.fullOpacity = layer.Transparency >= 255;
            if (!planned.transformed)
                planned.placed = QRect(QPoint(int(toWidget.dx()), int(toWidget.dy())), displayed);
            const QRect whole = layerPaintBounds(i).intersected(m_surface.rect());
            if (planned.transformed && !(QRegion(whole) - plan.region).isEmpty()) {
                plan.region += whole;
                grown = true;
            }
        }
    }
}

// A layer drawn as it is, fully opaque and with nothing of it transparent, replaces whatever lies
// beneath it: neither the background colour nor the layers below need to be drawn there.
void SurfaceRenderer::findOpaqueCover(ScenePlan& plan)
{
    const auto isPending = [&](int i) {
        return std::any_of(plan.pending.begin(), plan.pending.end(),
                           [&](const PendingPicture& p) { return p.layer == i; });
    };
    // What is remembered is what this repaint looked at: copies long replaced do not pile up.
    std::unordered_map<qint64, bool> used;
    for (std::size_t k = 0; k < plan.layers.size(); ++k) {
        PlannedLayer& layer = plan.layers[k];
        // Whether a copy still to be converted is opaque is known only afterwards.
        if (layer.prepared && !layer.transformed && layer.fullOpacity && !isPending(int(k))) {
            const bool opaque = isOpaquePicture(*layer.prepared);
            used.emplace(layer.prepared->cacheKey(), opaque);
            if (opaque)
                layer.cover = layer.placed;
        }
    }
    m_opaquePictures = std::move(used);
    for (int i = int(plan.layers.size()) - 2; i >= 0; --i) {
        const PlannedLayer& next = plan.layers[std::size_t(i) + 1];
        plan.layers[std::size_t(i)].above = next.above + next.cover;
    }
    plan.fill = plan.layers.empty() ? plan.region : plan.region - plan.layers[0].above - plan.layers[0].cover;
}

std::vector<SceneStep> SurfaceRenderer::sceneSteps(const ScenePlan& plan)
{
    std::vector<SceneStep> steps;
    steps.push_back({true, -1, [this, &plan](QPainter& painter, const QRegion& clip) {
                         // Source, not blending: a transparent background colour really clears a
                         // translucent window.
                         painter.setCompositionMode(QPainter::CompositionMode_Source);
                         for (const QRect& r : clip.intersected(plan.fill))
                             painter.fillRect(r, m_surface.m_background);
                     }});
    // A backdrop that paints only outside layer 0's picture is left out when the region lies
    // inside it: then the steps before and after it share their pass over the bands.
    const auto backdropReaches = [&] {
        if (m_surface.m_backdropReach == DrawingSurface::BackdropReach::Anywhere)
            return true;
        const SurfaceLayer& back = m_surface.layer(0);
        const QRect picture(m_surface.margin() + QPoint(back.PosX, back.PosY),
                            QSize(back.bitmap.width(), back.bitmap.height()));
        return !(plan.region - picture).isEmpty();
    };
    if (m_surface.m_backdrop && backdropReaches()) {
        // Painted on this thread: the backdrop belongs to the surface's owner.
        steps.push_back({false, -1, [this](QPainter& painter, const QRegion&) { m_surface.m_backdrop(painter); }});
    }
    // Layers drawn as they are (copies of their prepared pixels, which no clip changes) go in
    // bands; a transformed layer is drawn whole, on this thread.
    const QRect widget = m_surface.rect();
    for (int i = 0; i < int(plan.layers.size()); ++i) {
        const PlannedLayer& layer = plan.layers[std::size_t(i)];
        const QImage* picture = layer.prepared;
        if (!picture)
            continue;
        if (layer.transformed) {
            steps.push_back({false, i, [this, i, picture, widget](QPainter& painter, const QRegion&) {
                                 // Clipped to the widget as a full repaint is: the region holds
                                 // all the layer draws.
                                 painter.setClipRect(widget);
                                 drawPreparedLayer(painter, m_surface.layer(i), i, widget, *picture);
                             }});
            continue;
        }
        // One rectangle at a time: under a clip of many rectangles Qt blends a partly
        // transparent layer through another routine, which rounds differently.
        steps.push_back({true, i, [this, i, picture, &layer](QPainter& painter, const QRegion& clip) {
                             for (const QRect& r : clip.intersected(layerPaintBounds(i)) - layer.above) {
                                 painter.setClipRect(r);
                                 drawPreparedLayer(painter, m_surface.layer(i), i, r, *picture);
                             }
                         }});
    }
    return steps;
}

bool SurfaceRenderer::isOpaquePicture(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return true;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    if (const auto known = m_opaquePictures.find(image.cacheKey()); known != m_opaquePictures.end())
        return known->second;
    std::atomic<bool> opaque{true};
    const int width = image.width();
    const uchar* const bits = image.constBits();
    const std::size_t stride = std::size_t(image.bytesPerLine());
    detail::parallelRows(image.height(), width, [&](int begin, int end) {
        for (int y = begin; y < end && opaque.load(std::memory_order_relaxed); ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(bits + std::size_t(y) * stride);
            std::uint32_t all = 0xff000000u;
            for (int x = 0; x < width; ++x)
                all &= row[x];
            if ((all & 0xff000000u) != 0xff000000u)
                opaque.store(false, std::memory_order_relaxed);
        }
    });
    m_opaquePictures.emplace(image.cacheKey(), opaque.load());
    return opaque.load();
}

void SurfaceRenderer::copyToDevice(QImage& device, const QTransform& toDevice, const QRegion& visible,
                                   bool onAllCores) const
{
    // Straight into the device's pixels, rows on all cores: a copy is all it takes, and one
    // thread alone would wait on the memory. Both pictures hold 32-bit words; where their
    // formats differ every word is opaque, which reads the same in both.
    const QImage& image = m_scene.image;
    const int r = int(image.devicePixelRatio());
    struct Rows {
        const uchar* from;
        uchar* to;
        std::size_t bytes;
    };
    std::vector<Rows> rows;
    const std::size_t fromStride = std::size_t(image.bytesPerLine());
    const std::size_t toStride = std::size_t(device.bytesPerLine());
    const uchar* const from = image.constBits();
    uchar* const to = device.bits();
    for (const QRect& part : visible) {
        const QRect source(part.topLeft() * r, part.size() * r);
        const QPoint at = toDevice.map(part.topLeft());
        // What lies outside either picture is not copied.
        const QRect target = QRect(at, source.size()).intersected(device.rect());
        const QRect copied = target.translated(source.topLeft() - at).intersected(image.rect());
        if (copied.isEmpty())
            continue;
        const QPoint shift = at - source.topLeft();
        for (int y = copied.top(); y <= copied.bottom(); ++y)
            rows.push_back({from + std::size_t(y) * fromStride + std::size_t(copied.left()) * 4,
                            to + std::size_t(y + shift.y()) * toStride + std::size_t(copied.left() + shift.x()) * 4,
                            std::size_t(copied.width()) * 4});
    }
    std::size_t total = 0;
    for (const Rows& row : rows)
        total += row.bytes;
    const std::size_t pieces =
        onAllCores ? std::clamp<std::size_t>(total / (4 * kPixelsPerBand), 1, ParallelThreadCount()) : 1;
    const auto copy = [&](std::size_t piece) {
        for (std::size_t i = piece * rows.size() / pieces; i < (piece + 1) * rows.size() / pieces; ++i)
            std::memcpy(rows[i].to, rows[i].from, rows[i].bytes);
    };
    if (pieces == 1)
        copy(0);
    else
        ParallelFor(pieces, copy);
}

bool SurfaceRenderer::opaqueSceneFits(QImage::Format device)
{
    // A scene without any transparent pixel is the same in both formats: where the background
    // colour is opaque and so is layer 0's picture, which the backdrop extends, every pixel is
    // opaque before the first layer is drawn, and drawing over an opaque pixel leaves it opaque.
    const QImage::Format kept = m_scene.image.format();
    const bool bothRgb = (kept == QImage::Format_RGB32 || kept == QImage::Format_ARGB32_Premultiplied) &&
                         (device == QImage::Format_RGB32 || device == QImage::Format_ARGB32_Premultiplied);
    const SurfaceLayer& back = m_surface.layer(0);
    bool backOpaque = !back.Visible || !back.bitmap.hasAlpha();
    if (!backOpaque) {
        // A picture with an alpha channel whose pixels are all opaque (looked at once per picture).
        const auto prepared = m_layerCache.find(&back);
        if (prepared != m_layerCache.end() && isCurrent(prepared->second, back.bitmap)) {
            if (!prepared->second.complete)
                completeCopy(prepared->second, nullptr);
            backOpaque = isOpaquePicture(prepared->second.image);
        }
    }
    return bothRgb && m_surface.m_background.alpha() == 255 && backOpaque;
}

bool SurfaceRenderer::paintFromScene(QPainter& painter, const QRegion& exposed, bool dragging)
{
    if (dragging) {
        m_paintedWhileDragging += exposed;
        return false;
    }
    if (!m_paintedWhileDragging.isEmpty()) {
        // A drag painted with the clip of its moves; the widget gets the kept picture's pixels.
        m_surface.update(m_paintedWhileDragging - exposed);
        m_paintedWhileDragging = QRegion();
    }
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
    const QRegion changed = staleSceneRegion(now);
    const QRegion stale = changed + m_scene.owed.intersected(m_surface.rect());
    QImage& target = *static_cast<QImage*>(device);
    const QTransform toDevice = painter.deviceTransform();
    const QRegion visible = exposed.intersected(m_surface.rect());
    // Into the window only where what is owed is drawn again anyway: else the kept picture would
    // owe it to every repaint until the program is idle.
    const bool intoWindow = m_surface.backingStore() && m_surface.backingStore()->paintDevice() == device &&
                            (m_scene.owed - changed).isEmpty();
    if (stale.isEmpty()) {
        copyToDevice(target, toDevice, visible);
    } else if (const ScenePlan plan = planScene(stale, visible.boundingRect());
               intoWindow && drawIntoWindow(target, QRect(toDevice.map(QPoint()), m_surface.size()), plan, visible)) {
        copyToDevice(target, toDevice, visible - plan.region);
    } else {
        renderPlan(plan, [&](const QRect& rows) { copyToDevice(target, toDevice, visible.intersected(rows), false); });
    }
    m_scene.valid = true;
    m_scene.widget = m_surface.size();
    m_scene.background = m_surface.m_background;
    // The records of the layers painted before may hold the last reference to a picture replaced
    // since: those pictures go to a worker. Most paints replace none.
    std::vector<SceneLayer> before = std::exchange(m_scene.layers, std::move(now));
    std::vector<Bitmap> replaced;
    for (SceneLayer& record : before) {
        const Bitmap& picture = record.drawn.bitmap;
        if (!picture.isEmpty() && std::none_of(m_scene.layers.begin(), m_scene.layers.end(), [&](const SceneLayer& drawn) {
                return drawn.drawn.bitmap.sharesBufferWith(picture);
            }))
            replaced.push_back(std::move(record.drawn.bitmap));
    }
    if (!replaced.empty())
        releaseLater(std::move(replaced));

    painter.setClipRegion(exposed);
    paintOverlay(painter);
    return true;
}

} // namespace orvo
