#include "platform/surface/surface_renderer.h"

#include "platform/surface/surface_readout.h"

#include "image/qt/qimage_convert.h"
#include "platform/surface/prepared_picture.h"
#include "platform/surface/surface_geometry.h"
#include "platform/surface/surface_grips.h"
#include "platform/surface/surface_interaction.h"
#include "platform/surface/surface_scene_bands.h"

#include <QBackingStore>
#include <QPaintEngine>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace orvo {

namespace {

bool isLayerMode(MouseInteraction mode)
{
    return mode == MouseInteraction::MoveLayers || mode == MouseInteraction::MoveResizeLayers ||
           mode == MouseInteraction::MoveRotateLayers;
}

// A layer asks for plain nearest-pixel scaling only by naming "no filter" and asking that it be used.
bool wantsSmoothScaling(const Layer& layer) { return !(layer.UseResampleFilter && layer.ResampleFilter == 0); }

// The copy kept for drawing: premultiplied, the fastest format for QPainter to blend.
QImage preparedImage(const QImage& image, bool hasAlpha)
{
    return image.convertToFormat(hasAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

// A copy scaled to the displayed size is kept only while it is no larger than the picture itself or
// a widget-full: a layer record from a damaged file may claim any size, and a layer shown larger
// than that is drawn through the transform from a copy at the picture's own size.
bool keepsScaledCopy(QSize displayed, QSize own, QSize widget)
{
    const auto area = [](QSize s) { return std::int64_t(s.width()) * s.height(); };
    return !displayed.isEmpty() && area(displayed) <= std::max(area(own), area(widget));
}

// The device pixels a layer covers on a screen with that device pixel ratio, when its picture has
// at least as many pixels to fill them with (a photograph larger than it is shown); otherwise the
// displayed size, and the screen enlarges it as it did before.
QSize preparedPixels(QSize displayed, QSize own, qreal ratio)
{
    if (ratio == 1.0)
        return displayed;
    const QSize device(qRound(displayed.width() * ratio), qRound(displayed.height() * ratio));
    return own.width() >= device.width() && own.height() >= device.height() ? device : displayed;
}

} // namespace

bool SurfaceRenderer::isCurrent(const Prepared& p, const Bitmap& bitmap)
{
    return p.source.sharesBufferWith(bitmap) && p.source.width() == bitmap.width() &&
           p.source.height() == bitmap.height() && p.source.hasAlpha() == bitmap.hasAlpha();
}

const QImage& SurfaceRenderer::preparedLayer(const SurfaceLayer& layer, QSize displayed, qreal ratio,
                                             std::vector<PendingPicture>* defer)
{
    Prepared& p = (ratio == 1.0 ? m_layerCache : m_deviceLayerCache)[&layer];
    const bool smooth = wantsSmoothScaling(layer);
    const Bitmap* screenPicture = ratio == 1.0 ? nullptr : layer.screenPicture();
    const Bitmap& source = screenPicture ? *screenPicture : layer.bitmap;
    const bool samePicture = isCurrent(p, source);
    if (samePicture && ((p.size == displayed && p.smooth == smooth && p.ratio == ratio) || m_interactiveScaling)) {
        if (!p.complete)
            completeCopy(p, defer);
        return p.image;
    }

    p.source = source;
    p.size = displayed;
    p.smooth = smooth;
    p.ratio = ratio;
    p.complete = true;
    const QSize own(source.width(), source.height());
    const QImage picture = toQImage(source); // no copy
    const QSize pixels = preparedPixels(displayed, own, ratio);
    const bool scale = pixels != own && keepsScaledCopy(pixels, own, m_surface.size() * ratio);
    if (scale) {
        p.image = preparedImage(
            picture.scaled(pixels, Qt::IgnoreAspectRatio, smooth ? Qt::SmoothTransformation : Qt::FastTransformation),
            source.hasAlpha());
    } else {
        // Into the pixels of the copy it replaces, or of a layer just removed, where they fit.
        QImage reuse = std::move(p.image);
        if (reuse.size() != own)
            reuse = std::exchange(m_spare, QImage());
        if (defer) {
            p.image = preparedCanvas(source, std::move(reuse));
            defer->push_back({-1, source, &p.image, p.image.bits(), &p.complete});
        } else {
            PreparedPicture made = preparedPicture(source, std::move(reuse));
            p.image = std::move(made.image);
            m_opaquePictures[p.image.cacheKey()] = made.opaque;
        }
    }
    if (pixels != displayed && p.image.size() == pixels)
        p.image.setDevicePixelRatio(ratio);
    return p.image;
}

void SurfaceRenderer::completeCopy(Prepared& p, std::vector<PendingPicture>* defer)
{
    p.complete = true;
    if (defer) {
        defer->push_back({-1, p.source, &p.image, p.image.bits(), &p.complete});
        return;
    }
    PreparedPicture made = preparedPicture(p.source, std::move(p.image));
    p.image = std::move(made.image);
    m_opaquePictures[p.image.cacheKey()] = made.opaque;
}

void SurfaceRenderer::forget(const SurfaceLayer* layer)
{
    if (const auto prepared = m_layerCache.find(layer); prepared != m_layerCache.end()) {
        m_spare = std::move(prepared->second.image);
        m_layerCache.erase(prepared);
    }
    m_deviceLayerCache.erase(layer);
    // The records of how it was drawn still say where, but keep no hold of its picture, which may
    // be large and is done with. Nor do they match any layer now, so that what stood there is
    // painted anew.
    for (auto* records : {&m_scene.layers, &m_requested.layers})
        for (SceneLayer& record : *records)
            if (record.layer == layer) {
                record.layer = nullptr;
                record.drawn.bitmap = Bitmap();
            }
}

const QImage& SurfaceRenderer::preparedObject(int handle, const Bitmap& bitmap)
{
    Prepared& p = m_objectCache[handle];
    if (!isCurrent(p, bitmap)) {
        p.source = bitmap;
        p.image = preparedImage(toQImage(bitmap), bitmap.hasAlpha());
    }
    return p.image;
}

void SurfaceRenderer::paintWidget(const QRegion& exposed)
{
    QPainter painter(&m_surface);
    if (!paintFromScene(painter, exposed, m_surface.m_mouse->draggingLayers()))
        paintScene(painter, exposed);
    queueUploadWait(painter, exposed);
    m_spare = QImage();
    release();
}

void SurfaceRenderer::queueUploadWait(const QPainter& painter, const QRegion& exposed)
{
    QBackingStore* store = m_surface.backingStore();
    const QPaintEngine* engine = painter.paintEngine();
    if (!store || exposed.isEmpty() || !engine || engine->paintDevice() != store->paintDevice() ||
        engine->paintDevice()->devicePixelRatio() != 1.0)
        return;
    // A pixel of what this paint puts on the screen, in the window's pixels.
    m_uploadedPixel = painter.deviceTransform().map(exposed.begin()->topLeft());
    whenIdle(m_uploadWaitQueued, &SurfaceRenderer::waitForUpload);
}

void SurfaceRenderer::waitForUpload()
{
    m_uploadWaitQueued = false;
    QBackingStore* store = m_surface.backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return;
    const auto* image = static_cast<const QImage*>(device);
    const QRect pixel(m_uploadedPixel, QSize(1, 1));
    if (image->depth() != 32 || image->devicePixelRatio() != 1.0 || !image->rect().contains(pixel))
        return;
    // Qt begins a paint over what it last sent by waiting until the server has read it; here, over
    // one pixel of it, and the pixel put back, since a translucent window's paint begins by
    // clearing what it paints.
    const quint32 kept = reinterpret_cast<const quint32*>(image->constScanLine(pixel.y()))[pixel.x()];
    store->beginPaint(QRegion(pixel));
    if (auto* painted = static_cast<QImage*>(store->paintDevice()); painted == image)
        reinterpret_cast<quint32*>(painted->scanLine(pixel.y()))[pixel.x()] = kept;
    store->endPaint();
}

void SurfaceRenderer::whenIdle(bool& queued, void (SurfaceRenderer::*work)())
{
    if (queued)
        return;
    queued = true;
    QTimer::singleShot(0, &m_surface, [this, work] { (this->*work)(); });
}

void SurfaceRenderer::release()
{
    m_releaseQueued = false;
    if (m_letGo.empty())
        return;
    auto held = std::make_shared<std::vector<std::shared_ptr<void>>>(std::move(m_letGo));
    m_letGo.clear();
    m_release.Add([held = std::move(held)]() mutable { held.reset(); });
}

void SurfaceRenderer::paintInto(Bitmap& destination)
{
    if (destination.isEmpty())
        destination = Bitmap(std::max(1, m_surface.width()), std::max(1, m_surface.height()));
    QImage canvas = toQImage(destination).convertToFormat(QImage::Format_RGB32);
    {
        QPainter painter(&canvas);
        paintScene(painter, QRegion(canvas.rect()));
    }
    destination = fromQImage(canvas); // RGB32: without alpha
}

QImage SurfaceRenderer::paintArea(const QRect& area)
{
    // The scene's drawing sets transforms of its own, so it is painted in widget pixels onto a
    // canvas of the widget's size, clipped to the area.
    // On a screen with a device pixel ratio above 1 the canvas has the device pixels, as the
    // widget has.
    const QRect bounds = area.intersected(m_surface.rect());
    const qreal ratio = m_surface.devicePixelRatioF();
    QImage canvas(std::max(1, qRound(m_surface.width() * ratio)), std::max(1, qRound(m_surface.height() * ratio)),
                  QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::transparent);
    if (!bounds.isEmpty()) {
        QPainter painter(&canvas);
        paintScene(painter, QRegion(bounds));
    }
    if (ratio == 1.0)
        return canvas.copy(area);
    return canvas.copy(QRect(qRound(area.x() * ratio), qRound(area.y() * ratio), qRound(area.width() * ratio),
                             qRound(area.height() * ratio)));
}

void SurfaceRenderer::paintScene(QPainter& painter, const QRegion& clip)
{
    paintBase(painter, clip);
    paintOverlay(painter);
}

void SurfaceRenderer::paintBase(QPainter& painter, const QRegion& clip)
{
    painter.setClipRegion(clip);
    const QRect clipBounds = clip.boundingRect();
    // Source, not blending: a transparent background colour really clears a translucent window.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : clip)
        painter.fillRect(r, m_surface.m_background);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (m_surface.m_backdrop) {
        painter.save();
        m_surface.m_backdrop(painter);
        painter.restore();
    }
    for (int i = 0; i < m_surface.layerCount(); ++i) {
        const SurfaceLayer& layer = m_surface.layer(i);
        if (layer.Visible && !layer.bitmap.isEmpty() && clip.intersects(layerPaintBounds(i)))
            drawLayer(painter, layer, i, clipBounds);
    }
}

void SurfaceRenderer::paintOverlay(QPainter& painter)
{
    painter.resetTransform();
    painter.setOpacity(1.0);
    drawObjects(painter);
    drawDecorations(painter);
    paintReadoutLabels(painter, m_surface.readoutLabels(), readoutFont(m_surface.font(), m_surface.readoutStyle),
                       m_surface.margin(), m_surface.rect(), m_surface.readoutStyle);
    if (const auto line = m_surface.measureLine())
        paintMeasureLine(painter, line->first, line->second, m_surface.margin(), m_surface.readoutStyle);
    // Drop the prepared pictures of objects that no longer exist.
    std::erase_if(m_objectCache, [&](const auto& entry) { return !m_surface.hasObject(entry.first); });
}

void SurfaceRenderer::drawLayer(QPainter& painter, const SurfaceLayer& layer, int index, const QRect& clip)
{
    // On a screen with a device pixel ratio above 1 the layer is drawn from a copy of the device
    // pixels it covers, where its picture has them.
    drawPreparedLayer(painter, layer, index, clip,
                      preparedLayer(layer, displayedSize(layer, index == 0), painter.device()->devicePixelRatio()));
}

void SurfaceRenderer::drawPreparedLayer(QPainter& painter, const SurfaceLayer& layer, int index, const QRect& clip,
                                        const QImage& image)
{
    const QSize displayed = displayedSize(layer, index == 0);
    const QTransform toWidget = boxToWidget(layer, displayed, m_surface.margin());
    painter.setOpacity(std::clamp(layer.Transparency, 0, 255) / 255.0);

    if (toWidget.type() <= QTransform::TxTranslate && image.deviceIndependentSize() == QSizeF(displayed)) {
        // Unturned and already at its displayed size: copy only the exposed part.
        painter.resetTransform();
        const QPoint origin(int(toWidget.dx()), int(toWidget.dy()));
        const QRect target = QRect(origin, displayed).intersected(clip);
        if (target.isEmpty())
            return;
        const QRect source = target.translated(-origin);
        if (image.devicePixelRatio() == 1.0) {
            painter.drawImage(target.topLeft(), image, source);
        } else {
            const qreal r = image.devicePixelRatio();
            painter.drawImage(QRectF(target), image,
                              QRectF(source.x() * r, source.y() * r, source.width() * r, source.height() * r));
        }
        return;
    }
    painter.setTransform(toWidget);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, wantsSmoothScaling(layer));
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(displayed)), image, QRectF(image.rect()));
    painter.resetTransform();
}

void SurfaceRenderer::drawObjects(QPainter& painter)
{
    const QPoint margin = m_surface.margin();
    // By handle: a handler of afterDrawObject may remove objects while we draw.
    for (const int handle : m_surface.objectHandles()) {
        if (!m_surface.hasObject(handle))
            continue;
        const VectorObject& o = m_surface.object(handle);
        if (!o.isVisible())
            continue;
        const QRect target(QPoint(o.left, o.top) + margin, QSize(o.width, o.height));
        if (!o.bitmap.isEmpty() && o.width > 0 && o.height > 0) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter.drawImage(target, preparedObject(handle, o.bitmap));
        }
        painter.save();
        emit m_surface.afterDrawObject(handle, &painter, target);
        painter.restore();
    }
}

void SurfaceRenderer::drawDecorations(QPainter& painter)
{
    const QPoint margin = m_surface.margin();
    const LayerBoxStyle& box = m_surface.layerBox;
    const bool rasterOps = box.maskPenNot && painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    for (int i = 1; i < m_surface.layerCount(); ++i) {
        const SurfaceLayer& layer = m_surface.layer(i);
        if (!layer.Visible || !layer.VisibleBox)
            continue;
        const QPen pen(box.color, box.width, Qt::DotLine);
        const QPolygonF outline = boxPolygon(layer, displayedSize(layer, false), margin);
        if (rasterOps) {
            m_maskedOutline.draw(painter, outline, pen);
            continue;
        }
        painter.save();
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(outline);
        painter.restore();
    }

    const int current = m_surface.currentLayer();
    const MouseInteraction mode = m_surface.mouseInteraction();
    if (current > 0 && isLayerMode(mode) && m_surface.layer(current).Visible) {
        const SurfaceLayer& layer = m_surface.layer(current);
        const QPolygonF poly = boxPolygon(layer, displayedSize(layer, false), margin);
        if (mode == MouseInteraction::MoveResizeLayers)
            drawGrips(painter, poly, GripSet::All, m_surface.resizeGrips);
        else if (mode == MouseInteraction::MoveRotateLayers)
            drawGrips(painter, poly, GripSet::Corners, m_surface.layerGrips);
    }

    if (m_surface.hasSelection()) {
        const QPolygonF poly = selectionPolygon();
        painter.save();
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawPolygon(poly);
        QPen ants(Qt::black, 1, Qt::DashLine);
        ants.setDashOffset(m_dashOffset);
        painter.setPen(ants);
        painter.drawPolygon(poly);
        painter.restore();
        drawGrips(painter, poly, GripSet::All, m_surface.selectionGrips);
    }
}

QPolygonF SurfaceRenderer::selectionPolygon() const
{
    if (!m_surface.hasSelection())
        return {};
    const int index = m_surface.selectionLayer();
    const SurfaceLayer& layer = m_surface.layer(index);
    const QTransform t = pictureToWidget(layer, displayedSize(layer, index == 0), m_surface.margin());
    return t.map(QPolygonF(QRectF(m_surface.selection())));
}

QRect SurfaceRenderer::selectionPaintBounds() const
{
    if (!m_surface.hasSelection())
        return {};
    const int reach = gripReach(m_surface.selectionGrips);
    return selectionPolygon().boundingRect().toAlignedRect().adjusted(-reach, -reach, reach, reach);
}

QRect SurfaceRenderer::layerPaintBounds(int index) const
{
    const SurfaceLayer& layer = m_surface.layer(index);
    const int reach = std::max({gripReach(m_surface.resizeGrips), gripReach(m_surface.layerGrips), m_surface.layerBox.width + 1});
    return boxBounds(layer, displayedSize(layer, index == 0), m_surface.margin()).adjusted(-reach, -reach, reach, reach);
}

} // namespace orvo
