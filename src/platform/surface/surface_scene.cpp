// The kept scene picture of a DrawingSurface: background, backdrop and layers, painted once and
// copied to the widget (or into a snapshot of the window) at every paint. Only what changed since
// it was painted is painted again: the renderer remembers every layer as it drew it and compares.
// A full repaint of 1920 x 1080 costs several milliseconds; copying the picture a fraction of it.
#include "platform/surface/surface_renderer.h"

#include "image/parallel.h"
#include "platform/surface/prepared_picture.h"
#include "platform/surface/surface_geometry.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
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

void SurfaceRenderer::renderScene(const QRegion& stale, const QRect& finishArea,
                                  const std::function<void(const QRect&)>& finish)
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
    // New copies at their pictures' own size are converted by the bands below, each band the
    // rows it draws, while they go to its core's cache: one pass over the pixels instead of two.
    std::vector<PendingPicture> pending;
    const bool deferring = image.devicePixelRatio() == 1.0;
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
            // At a device pixel ratio above 1 the copy has device pixels, so it counts as
            // transformed below: correct, if slower.
            const std::size_t before = pending.size();
            prepared[k] = &preparedLayer(layer, displayed, image.devicePixelRatio(), deferring ? &pending : nullptr);
            if (pending.size() > before)
                pending.back().layer = i;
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

    // Large repaints are cut into bands of whole rows. The bands span the rows `finish` is asked
    // for too: the last pass hands each band's rows on while they are still in its core's cache.
    const QRect bounds = region.boundingRect();
    const QRect rows = bounds.united(finishArea.intersected(widget));
    const qreal ratio = image.devicePixelRatio();
    const int bands = int(std::clamp<std::int64_t>(area(region) / kPixelsPerBand, 1,
                                                   std::min<std::int64_t>(ParallelThreadCount(), rows.height())));
    const int rowsPerBand = (rows.height() + bands - 1) / bands;
    const auto pictureTop = [&](const PendingPicture& picture) {
        return int(boxToWidget(m_surface.layer(picture.layer), picture.image->size(), m_surface.margin()).dy());
    };
    // A copy the bands do not draw all of (a transformed layer is drawn on this thread, a layer
    // may reach beyond the bands' rows) is converted whole, before anything is drawn.
    std::erase_if(pending, [&](const PendingPicture& picture) {
        const int top = pictureTop(picture);
        if (bands > 1 && !transformed[std::size_t(picture.layer)] && top >= rows.top() &&
            top + picture.source.height() <= rows.top() + bands * rowsPerBand)
            return false;
        convertWhole(picture);
        return true;
    });
    const auto isPending = [&](int i) {
        return std::any_of(pending.begin(), pending.end(), [&](const PendingPicture& p) { return p.layer == i; });
    };

    // A layer drawn as it is, fully opaque and with nothing of it transparent, replaces whatever
    // lies beneath it: neither the background colour nor the layers below need to be drawn there.
    // above[i] is what the layers above layer i cover so.
    std::vector<QRect> cover(static_cast<std::size_t>(count));
    {
        std::unordered_map<qint64, bool> used;
        for (int i = 0; i < count; ++i) {
            const std::size_t k = std::size_t(i);
            const SurfaceLayer& layer = m_surface.layer(i);
            // Whether a copy still to be converted is opaque is known only afterwards.
            if (const QImage* picture = prepared[k];
                picture && !transformed[k] && layer.Transparency >= 255 && !isPending(i)) {
                const bool opaque = isOpaquePicture(*picture);
                used.emplace(picture->cacheKey(), opaque);
                if (opaque) {
                    const QTransform toWidget = boxToWidget(layer, picture->size(), m_surface.margin());
                    cover[k] = QRect(QPoint(int(toWidget.dx()), int(toWidget.dy())), picture->size());
                }
            }
        }
        m_opaquePictures = std::move(used);
    }
    std::vector<QRegion> above(static_cast<std::size_t>(count));
    for (int i = count - 2; i >= 0; --i)
        above[std::size_t(i)] = above[std::size_t(i) + 1] + cover[std::size_t(i) + 1];
    const QRegion fill = count > 0 ? region - above[0] - cover[0] : region;

    // What is drawn, in order: steps drawn in bands of whole rows, each band by its own painter
    // on its own image over the same pixels, and steps drawn on this thread. Consecutive banded
    // steps share one pass over the bands, so the pool is woken once for them.
    using Draw = std::function<void(QPainter&, const QRegion&)>;
    struct Step {
        bool banded;
        int level; // the layer drawn, -1 beneath them all
        Draw draw;
    };
    std::vector<Step> steps;
    steps.push_back({true, -1, [&](QPainter& painter, const QRegion& clip) {
                         // Source, not blending: a transparent background colour really clears a
                         // translucent window.
                         painter.setCompositionMode(QPainter::CompositionMode_Source);
                         for (const QRect& r : clip.intersected(fill))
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
        return !(region - picture).isEmpty();
    };
    if (m_surface.m_backdrop && backdropReaches()) {
        // Painted on this thread: the backdrop belongs to the surface's owner.
        steps.push_back({false, -1, [&](QPainter& painter, const QRegion&) { m_surface.m_backdrop(painter); }});
    }
    // Layers drawn as they are (copies of their prepared pixels, which no clip changes) go in
    // bands; a transformed layer is drawn whole, on this thread.
    for (int i = 0; i < count; ++i) {
        const QImage* picture = prepared[std::size_t(i)];
        if (!picture)
            continue;
        if (transformed[std::size_t(i)]) {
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
        steps.push_back({true, i, [this, i, picture, &above](QPainter& painter, const QRegion& clip) {
                             for (const QRect& r : clip.intersected(layerPaintBounds(i)) - above[std::size_t(i)]) {
                                 painter.setClipRect(r);
                                 drawPreparedLayer(painter, m_surface.layer(i), i, r, *picture);
                             }
                         }});
    }

    // Each band converts the rows of the pending copies that lie in its rows, before it draws.
    // Where they are all opaque, of a layer drawn as it is and fully opaque, the layer covers
    // that band's part of it as `cover` above covers whole layers: what lies beneath is not drawn
    // there. opaqueRows[n * bands + band] is written by that band only, read after the pass.
    std::vector<std::atomic<bool>> transparent(pending.size());
    std::vector<char> opaqueRows(pending.size() * std::size_t(bands), 0);
    const auto convertInBand = [&](int band, const QRect& bandRows) {
        for (std::size_t n = 0; n < pending.size(); ++n) {
            const PendingPicture& picture = pending[n];
            const int top = pictureTop(picture);
            const int height = picture.source.height();
            const int begin = std::clamp(bandRows.top() - top, 0, height);
            const int end = std::clamp(bandRows.bottom() + 1 - top, 0, height);
            if (begin >= end)
                continue;
            const bool opaque = convertRows(picture, begin, end);
            opaqueRows[n * std::size_t(bands) + std::size_t(band)] = opaque;
            if (!opaque)
                transparent[n].store(true, std::memory_order_relaxed);
        }
    };
    const auto coveredInBand = [&](int band, const QRect& bandRows, int level) {
        QRegion covered;
        for (std::size_t n = 0; n < pending.size(); ++n) {
            const PendingPicture& picture = pending[n];
            if (picture.layer > level && opaqueRows[n * std::size_t(bands) + std::size_t(band)] &&
                m_surface.layer(picture.layer).Transparency >= 255) {
                const QTransform toWidget = boxToWidget(m_surface.layer(picture.layer), picture.image->size(), m_surface.margin());
                covered += QRect(QPoint(int(toWidget.dx()), int(toWidget.dy())), picture.image->size()).intersected(bandRows);
            }
        }
        return covered;
    };
    // An opaque layer drawn as it is replaces what lies beneath: copied rather than blended, its
    // pixels are the same.
    const auto opaqueInBand = [&](int band, int level) {
        if (level < 0)
            return false;
        if (!cover[std::size_t(level)].isEmpty())
            return true;
        for (std::size_t n = 0; n < pending.size(); ++n)
            if (pending[n].layer == level && opaqueRows[n * std::size_t(bands) + std::size_t(band)] &&
                m_surface.layer(level).Transparency >= 255)
                return true;
        return false;
    };
    const auto drawSteps = [&](QPainter& painter, const QRegion& clip, std::size_t first, std::size_t last,
                               int band = -1, const QRect& bandRows = QRect()) {
        for (std::size_t k = first; k < last; ++k) {
            painter.save();
            if (band >= 0 && opaqueInBand(band, steps[k].level))
                painter.setCompositionMode(QPainter::CompositionMode_Source);
            steps[k].draw(painter, band < 0 ? clip : clip - coveredInBand(band, bandRows, steps[k].level));
            painter.restore();
        }
    };
    for (std::size_t first = 0; first < steps.size();) {
        std::size_t last = first + 1;
        while (last < steps.size() && steps[last].banded == steps[first].banded)
            ++last;
        const bool finishing = last == steps.size() && steps[first].banded;
        if (!steps[first].banded || bands <= 1) {
            QPainter painter(&image);
            painter.setClipRegion(region);
            drawSteps(painter, region, first, last);
        } else {
            uchar* const bits = image.bits();
            ParallelFor(std::size_t(bands), [&](std::size_t band) {
                const QRect bandRows(rows.left(), rows.top() + int(band) * rowsPerBand, rows.width(), rowsPerBand);
                if (first == 0)
                    convertInBand(int(band), bandRows);
                if (const QRegion part = region.intersected(bandRows); !part.isEmpty()) {
                    QImage view(bits, image.width(), image.height(), image.bytesPerLine(), image.format());
                    view.setDevicePixelRatio(ratio);
                    QPainter painter(&view);
                    painter.setClipRegion(part);
                    drawSteps(painter, part, first, last, int(band), bandRows);
                }
                if (finishing)
                    finish(bandRows.intersected(rows));
            });
            if (first == 0) {
                for (std::size_t n = 0; n < pending.size(); ++n)
                    m_opaquePictures[pending[n].image->cacheKey()] = !transparent[n].load();
            }
            if (finishing)
                return;
        }
        first = last;
    }
    // Nothing was drawn in bands last: the rows are handed on in bands of their own.
    const int pieces = int(std::clamp<std::int64_t>(std::int64_t(rows.width()) * rows.height() / kPixelsPerBand, 1,
                                                    std::min<std::int64_t>(ParallelThreadCount(), rows.height())));
    const int rowsPerPiece = (rows.height() + pieces - 1) / pieces;
    ParallelFor(std::size_t(pieces), [&](std::size_t piece) {
        finish(QRect(rows.left(), rows.top() + int(piece) * rowsPerPiece, rows.width(), rowsPerPiece).intersected(rows));
    });
}

bool SurfaceRenderer::convertRows(const PendingPicture& picture, int begin, int end)
{
    return prepareRows(picture.source, picture.pixels, std::size_t(picture.image->bytesPerLine()), begin, end);
}

void SurfaceRenderer::convertWhole(const PendingPicture& picture)
{
    std::atomic<bool> opaque{true};
    detail::parallelRows(
        picture.source.height(), picture.source.width(),
        [&](int begin, int end) {
            if (!convertRows(picture, begin, end))
                opaque.store(false, std::memory_order_relaxed);
        },
        std::size_t(kPixelsPerBand));
    m_opaquePictures[picture.image->cacheKey()] = opaque.load();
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
        if (prepared != m_layerCache.end() && isCurrent(prepared->second, back.bitmap))
            backOpaque = isOpaquePicture(prepared->second.image);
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
    const QRegion stale = staleSceneRegion(now);
    QImage& target = *static_cast<QImage*>(device);
    const QTransform toDevice = painter.deviceTransform();
    const QRegion visible = exposed.intersected(m_surface.rect());
    if (stale.isEmpty()) {
        copyToDevice(target, toDevice, visible);
    } else {
        renderScene(stale, visible.boundingRect(), [&](const QRect& rows) {
            copyToDevice(target, toDevice, visible.intersected(rows), false);
        });
    }
    m_scene.valid = true;
    m_scene.widget = m_surface.size();
    m_scene.background = m_surface.m_background;
    m_scene.layers = std::move(now);

    painter.setClipRegion(exposed);
    paintOverlay(painter);
    return true;
}

} // namespace orvo
