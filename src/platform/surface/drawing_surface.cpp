/*
 * Holds a stack of picture layers, a selection, vector objects and a measuring line, and shows
 * them in a widget. Painting is passed to the renderer and ordinary mouse input to the interaction
 * helper, while the measuring line gets mouse events first as long as it is active. State changes
 * end in updateSurface(), which asks the renderer what differs, or in requestRepaint(), which
 * names the area; both collect their regions while updates are locked. Layers are addressed by
 * index, with the background fixed at 0, and objects by handles that outlast changes in their
 * order.
 */
#include "platform/surface/drawing_surface.h"

#include "platform/surface/surface_geometry.h"
#include "platform/surface/surface_interaction.h"
#include "platform/surface/surface_renderer.h"
#include "platform/surface/vector_object_format.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace orvo {

DrawingSurface::DrawingSurface(QWidget* parent)
    : QWidget(parent), m_renderer(std::make_unique<SurfaceRenderer>(*this)),
      m_mouse(std::make_unique<SurfaceInteraction>(*this))
{
    // Layer 0 has to exist from here on: margin() reads its picture without a check, and
    // insertLayer() and removeLayer() both refuse index 0 to keep it in place.
    auto background = std::make_unique<SurfaceLayer>();
    background->Locked = true;
    background->Selectable = false;
    m_layers.push_back(std::move(background));
    // Qt no longer clears the widget before a paint event, so the renderer has to cover the whole
    // region it is given.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true); // for the cursor hints over grips and layers
    m_selectionAnimation.setInterval(150);
    connect(&m_selectionAnimation, &QTimer::timeout, this, [this] {
        // updateSurface() starts this timer; nothing stops it when the selection goes, so it stops
        // itself at its next tick, within about 150 ms.
        if (!hasSelection()) {
            m_selectionAnimation.stop();
            return;
        }
        m_renderer->advanceSelectionDashes();
        requestRepaint(m_renderer->selectionPaintBounds());
    });
}

// Defined here because unique_ptr needs the complete helper types to delete them.
DrawingSurface::~DrawingSurface() = default;

// ---- layers ----------------------------------------------------------------------------------

void DrawingSurface::checkIndex(int index) const
{
    if (index < 0 || index >= layerCount())
        throw std::out_of_range("layer index " + std::to_string(index) + " outside 0.." +
                                std::to_string(layerCount() - 1));
}

int DrawingSurface::layerCount() const { return int(m_layers.size()); }

// The reference stays good while other layers are inserted or removed, since each layer has its
// own allocation; it ends with its own layer. Edits made through it are not painted until
// updateSurface() runs.
SurfaceLayer& DrawingSurface::layer(int index)
{
    checkIndex(index);
    return *m_layers[std::size_t(index)];
}

const SurfaceLayer& DrawingSurface::layer(int index) const
{
    checkIndex(index);
    return *m_layers[std::size_t(index)];
}

int DrawingSurface::addLayer() { return insertLayer(layerCount()); }

int DrawingSurface::insertLayer(int index)
{
    if (index < 1 || index > layerCount())
        throw std::out_of_range("layer insert index " + std::to_string(index) + " outside 1.." +
                                std::to_string(layerCount()));
    m_layers.insert(m_layers.begin() + index, std::make_unique<SurfaceLayer>());
    // The selection stays with its layer: if it is on layer 2, inserting at 1 or 2 moves that
    // layer to 3. The new layer then becomes the current one.
    if (m_selection.layer >= index)
        ++m_selection.layer;
    m_current = index;
    updateSurface();
    return index;
}

void DrawingSurface::removeLayer(int index)
{
    if (index < 1 || index >= layerCount())
        throw std::out_of_range("layer remove index " + std::to_string(index) + " outside 1.." +
                                std::to_string(layerCount() - 1));
    // Any drag is ended, and the renderer told to forget the layer, while the layer still exists;
    // after the erase the pointer would dangle.
    m_mouse->cancel();
    m_renderer->forget(m_layers[std::size_t(index)].get());
    // A picture the layer held alone is freed on a worker; one shared with its owner (the view's
    // composed picture) is left to it at once, to be composed into again.
    if (Bitmap& picture = m_layers[std::size_t(index)]->bitmap; picture.isDetached())
        m_renderer->releaseLater(std::move(picture));
    m_layers.erase(m_layers.begin() + index);
    // With current layer 3, removing 1 gives 2, still the same layer. Removing the current layer
    // itself selects the one below it, at worst the background.
    if (m_current >= index)
        m_current = std::max(0, m_current - 1);
    if (m_selection.layer == index)
        m_selection = {};
    else if (m_selection.layer > index)
        --m_selection.layer;
    updateSurface();
}

void DrawingSurface::setCurrentLayer(int index)
{
    checkIndex(index);
    m_current = index;
    updateSurface();
}

// ---- interaction ------------------------------------------------------------------------------

void DrawingSurface::setMouseInteraction(MouseInteraction mode)
{
    // Cancelled before the mode changes, so that a gesture under way ends in the mode it began in.
    m_mouse->cancel();
    m_interaction = mode;
    updateSurface();
}

void DrawingSurface::setBackgroundColor(const QColor& color)
{
    m_background = color;
    // The colour belongs to no layer or object, so the comparison in updateSurface() needs this
    // explicit invalidation to repaint the scene.
    m_renderer->invalidateScene();
    updateSurface();
}

void DrawingSurface::setBackdrop(Backdrop backdrop, BackdropReach reach)
{
    m_backdrop = std::move(backdrop);
    m_backdropReach = reach;
    m_renderer->invalidateScene();
    updateSurface();
}

// ---- coordinate spaces ------------------------------------------------------------------------

QPoint DrawingSurface::margin() const
{
    // Worked out on each call, because it depends on both the widget's size and the background
    // picture's; a stored value would be stale after either changed.
    const Bitmap& back = m_layers.front()->bitmap;
    return surfaceMargin(size(), QSize(back.width(), back.height()));
}

QPoint DrawingSurface::widgetToSurface(QPoint widgetPos) const { return widgetPos - margin(); }
QPoint DrawingSurface::surfaceToWidget(QPoint surfacePos) const { return surfacePos + margin(); }

QPointF DrawingSurface::widgetToLayer(int index, QPointF widgetPos) const
{
    const SurfaceLayer& l = layer(index);
    // Runs the layer's placement backwards, giving fractional picture coordinates. They may lie
    // outside the picture, as nothing is clamped here.
    return pictureToWidget(l, displayedSize(l, index == 0), margin()).inverted().map(widgetPos);
}

// ---- selection --------------------------------------------------------------------------------

bool DrawingSurface::hasSelection() const
{
    // A rectangle clipped to nothing counts as no selection even though a layer is recorded, so
    // selection() and selectionLayer() agree on "none".
    return m_selection.layer >= 0 && m_selection.rect.width() > 0 && m_selection.rect.height() > 0;
}

QRect DrawingSurface::selection() const { return hasSelection() ? m_selection.rect : QRect(); }
int DrawingSurface::selectionLayer() const { return hasSelection() ? m_selection.layer : -1; }

QSize DrawingSurface::selectionPictureSize(int index) const
{
    const Bitmap& picture = layer(index).bitmap;
    return QSize(picture.width(), picture.height());
}

void DrawingSurface::setSelection(const QRect& rect)
{
    // The selection is tied to the layer current at this moment; choosing another layer later does
    // not move it. The signal follows even if the rectangle is unchanged or was clipped away.
    m_selection = {m_current, clippedToPicture(rect, selectionPictureSize(m_current))};
    updateSurface();
    emit selectionChanged();
}

void DrawingSurface::deselect()
{
    // Read before the reset, so that the signal is sent only if there was something to deselect.
    const bool had = hasSelection();
    m_selection = {};
    updateSurface();
    if (had)
        emit selectionChanged();
}

void DrawingSurface::moveSelection(int dx, int dy)
{
    if (!hasSelection())
        return;
    // Fitted to the picture of the selection's own layer, which need not be the current one.
    m_selection.rect = movedInsidePicture(m_selection.rect.translated(dx, dy), selectionPictureSize(m_selection.layer));
    updateSurface();
    emit selectionChanged();
}

// ---- vector objects ---------------------------------------------------------------------------

int DrawingSurface::addObject() { return addObject(m_objectDefaults); }

int DrawingSurface::addObject(const VectorObject& object)
{
    // The counter only goes up, also in loadObjects(), so an old handle is reported as unknown and
    // does not reach a newer object.
    const int handle = m_nextHandle++;
    m_objects.push_back({handle, object});
    updateSurface();
    return handle;
}

int DrawingSurface::objectCount() const { return int(m_objects.size()); }

std::vector<int> DrawingSurface::objectHandles() const
{
    std::vector<int> handles;
    handles.reserve(m_objects.size());
    for (const ObjectEntry& e : m_objects)
        handles.push_back(e.handle);
    return handles;
}

bool DrawingSurface::hasObject(int handle) const
{
    return std::any_of(m_objects.begin(), m_objects.end(), [&](const ObjectEntry& e) { return e.handle == handle; });
}

VectorObject& DrawingSurface::object(int handle)
{
    // The cast is sound because this surface is not const; it saves a second copy of the search.
    // Do not keep the reference across adding or removing objects, which may move the entries.
    return const_cast<VectorObject&>(std::as_const(*this).object(handle));
}

const VectorObject& DrawingSurface::object(int handle) const
{
    for (const ObjectEntry& e : m_objects)
        if (e.handle == handle)
            return e.object;
    throw std::out_of_range("no vector object with handle " + std::to_string(handle));
}

int DrawingSurface::findObjectAt(QPoint surfacePos) const
{
    int best = -1;
    double bestDistance = 0;
    for (const ObjectEntry& e : m_objects) {
        const VectorObject& o = e.object;
        if (!o.isVisible())
            continue;
        // Distance to the nearest pixel of the object's box (0 inside it).
        const int dx = std::max({o.left - surfacePos.x(), 0, surfacePos.x() - (o.left + o.width - 1)});
        // The last pixel is left + width - 1: a box at 10 with width 5 ends at 14, so x = 17 gives
        // dx 3. Together with dy 4 the distance is 5.
        const int dy = std::max({o.top - surfacePos.y(), 0, surfacePos.y() - (o.top + o.height - 1)});
        const double distance = std::hypot(double(dx), double(dy));
        // On equal distance the later object in the list wins, so where boxes overlap the one
        // added last is found. Objects beyond maxSelectionDistance are not considered, and -1
        // means none was near enough.
        if (distance <= maxSelectionDistance && (best < 0 || distance <= bestDistance)) {
            best = e.handle;
            bestDistance = distance;
        }
    }
    return best;
}

void DrawingSurface::removeObject(int handle)
{
    const auto it = std::find_if(m_objects.begin(), m_objects.end(), [&](const ObjectEntry& e) { return e.handle == handle; });
    if (it == m_objects.end())
        throw std::out_of_range("no vector object with handle " + std::to_string(handle));
    m_objects.erase(it);
    updateSurface();
}

void DrawingSurface::removeAllObjects()
{
    m_objects.clear();
    // The kept foreign block and the scale go too, so saveObjects() returns no bytes afterwards.
    m_foreignObjects.clear();
    m_mmPerPixel.reset();
    updateSurface();
}

void DrawingSurface::setAllObjectsVisible(bool visible)
{
    // Changes the Visible bit alone and leaves the other style bits of each object as they were.
    for (ObjectEntry& e : m_objects)
        e.object.style = visible ? (e.object.style | ObjectStyle::Visible) : (e.object.style & ~ObjectStyle::Visible);
    updateSurface();
}

std::vector<std::uint8_t> DrawingSurface::saveObjects() const
{
    // No markers and no scale: another program's block as it came, or no bytes at all, as a view
    // without markers has in the project file. A scale, like a marker, needs our own block.
    if (m_objects.empty() && !m_mmPerPixel)
        return m_foreignObjects;
    // Handles are not written, only the objects in their order. A foreign block is left out here
    // but still held, so it is returned again once the last marker is removed singly and no scale
    // is set.
    AnnotationContent content;
    content.objects.reserve(m_objects.size());
    for (const ObjectEntry& e : m_objects)
        content.objects.push_back(e.object);
    content.mmPerPixel = m_mmPerPixel;
    return writeAnnotationContent(content);
}

void DrawingSurface::loadObjects(std::span<const std::uint8_t> bytes)
{
    AnnotationContent loaded;
    std::vector<std::uint8_t> foreign;
    if (ClassifyAnnotationBlock(bytes) == AnnotationBlockKind::Foreign)
        foreign.assign(bytes.begin(), bytes.end());
    else
        loaded = readAnnotationContent(bytes); // throws before anything changes
    // Nothing below parses input, so bytes that cannot be read leave the old markers and scale in
    // place. For a foreign block `loaded` has no objects, and the surface ends up without markers.
    m_foreignObjects = std::move(foreign);
    m_mmPerPixel = loaded.mmPerPixel;
    m_objects.clear();
    // Loaded objects get fresh handles; those handed out before the load no longer find anything.
    for (VectorObject& o : loaded.objects)
        m_objects.push_back({m_nextHandle++, std::move(o)});
    updateSurface();
}

// ---- scale, readout and measuring line ---------------------------------------------------------
// The labels and the line lie outside every layer's box, where the renderer's change tracking
// does not look: each of their changes repaints the whole surface.

void DrawingSurface::setMmPerPixel(std::optional<double> scale)
{
    // Zero, negative, infinite and NaN values all mean "no scale", so a stored scale can be
    // divided by.
    if (scale && !(std::isfinite(*scale) && *scale > 0))
        scale.reset();
    m_mmPerPixel = scale;
    requestRepaint(rect());
}

void DrawingSurface::setReadoutSource(ReadoutSource source)
{
    m_readoutSource = std::move(source);
    requestRepaint(rect());
}

std::vector<ReadoutLabel> DrawingSurface::readoutLabels() const
{
    return m_readoutSource ? m_readoutSource() : std::vector<ReadoutLabel>{};
}

void DrawingSurface::beginMeasureLine()
{
    // Starting again while a line is being drawn drops its first point without sending
    // measureLineCancelled().
    m_measure = Measure{};
    m_measure.active = true;
    setCursor(Qt::CrossCursor);
    requestRepaint(rect());
}

void DrawingSurface::cancelMeasureLine()
{
    // Makes repeated calls harmless: the signal goes out once per measurement, and not after the
    // line was completed.
    if (!m_measure.active)
        return;
    m_measure.active = false;
    m_measure.started = false;
    unsetCursor();
    requestRepaint(rect());
    emit measureLineCancelled();
}

std::optional<std::pair<QPointF, QPointF>> DrawingSurface::measureLine() const
{
    // Nothing to show before the first click. Right after it both ends are equal, until the mouse
    // moves.
    if (!m_measure.active || !m_measure.started)
        return std::nullopt;
    return std::pair{m_measure.from, m_measure.to};
}

// Takes the press while measuring; answers whether it did.
bool DrawingSurface::measurePress(QMouseEvent* event)
{
    if (!m_measure.active)
        return false;
    // Set for whichever button was pressed: the interaction helper never saw this press, so it
    // must not get the release either.
    m_measure.swallowRelease = true;
    if (event->button() == Qt::RightButton) {
        cancelMeasureLine();
        return true;
    }
    if (event->button() != Qt::LeftButton)
        return true;
    // Kept in surface coordinates with fractions, so the points do not shift when a resize changes
    // the margin.
    const QPointF at = event->position() - QPointF(margin());
    if (!m_measure.started) {
        m_measure.started = true;
        m_measure.from = m_measure.to = at;
        requestRepaint(rect());
        return true;
    }
    // The second click completes the line. swallowRelease stays set, because the release of this
    // click is still to come although measuring is over.
    m_measure.to = at;
    m_measure.active = false;
    m_measure.started = false;
    unsetCursor();
    requestRepaint(rect());
    // Reported once this click is over: a handler may open a modal input, which must not run
    // inside the press (its release would go astray).
    QMetaObject::invokeMethod(
        this, [this, from = m_measure.from, to = m_measure.to] { emit measureLineDrawn(from, to); }, Qt::QueuedConnection);
    return true;
}

// ---- updates and output -----------------------------------------------------------------------

void DrawingSurface::lockUpdate() { ++m_lockCount; }

void DrawingSurface::unlockUpdate()
{
    // An unlock without a matching lock is ignored, so the count cannot drop below zero.
    if (m_lockCount == 0)
        return;
    if (--m_lockCount == 0 && !m_pendingRepaint.isEmpty()) {
        // Only the outermost unlock gets here: after two locks the first unlock just lowers the
        // count to 1. The gathered region is then sent as a single update.
        const QRegion pending = m_pendingRepaint;
        m_pendingRepaint = QRegion();
        update(pending);
    }
}

void DrawingSurface::updateSurface()
{
    // Only what changed since the last request: the renderer compares layers, decorations and
    // objects with how they were then.
    QRegion changed = m_renderer->changedRegion();
    // The readout's labels and the measuring line follow the layers from outside their boxes.
    if (!changed.isEmpty() && (m_readoutSource || m_measure.active))
        changed = rect();
    if (m_lockCount > 0)
        m_pendingRepaint += changed;
    else if (!changed.isEmpty())
        update(changed);
    // Selection changes come through here, so this one place is enough to start the moving dashes.
    if (hasSelection() && !m_selectionAnimation.isActive())
        m_selectionAnimation.start();
}

void DrawingSurface::requestRepaint(const QRect& changed)
{
    // The given area counts only when there are no readout labels and no measuring line; with
    // either, the whole widget is repainted, as in updateSurface().
    const QRect widgetRect = m_readoutSource || m_measure.active ? rect() : changed;
    m_renderer->noteRequested();
    if (m_lockCount > 0)
        m_pendingRepaint += widgetRect;
    else
        update(widgetRect);
}

void DrawingSurface::paintInto(Bitmap& destination) const { m_renderer->paintInto(destination); }

QImage DrawingSurface::paintedArea(const QRect& area) const { return m_renderer->paintArea(area); }

void DrawingSurface::freeRemovedPictures() { m_renderer->releaseNow(); }

std::int64_t DrawingSurface::scenePixelsPainted() const { return m_renderer->scenePixelsPainted(); }

Bitmap DrawingSurface::toBitmap() const
{
    Bitmap result;
    paintInto(result);
    return result;
}

void DrawingSurface::paintEvent(QPaintEvent* event) { m_renderer->paintWidget(event->region()); }

// ---- input ------------------------------------------------------------------------------------

void DrawingSurface::mousePressEvent(QMouseEvent* event)
{
    if (measurePress(event))
        return;
    m_measure.swallowRelease = false; // a release that never came (taken by a window opened meanwhile)
    m_mouse->press(*event);
}

void DrawingSurface::mouseMoveEvent(QMouseEvent* event)
{
    // Moves are kept from the interaction helper during the whole measurement, even before the
    // first click when there is no line to stretch.
    if (m_measure.active) {
        if (m_measure.started) {
            m_measure.to = event->position() - QPointF(margin());
            requestRepaint(rect());
        }
        return;
    }
    m_mouse->move(*event);
}

void DrawingSurface::mouseReleaseEvent(QMouseEvent* event)
{
    // Testing `active` alone would miss the release of the second click: that press has already
    // ended the measurement, and swallowRelease is what still marks its release.
    if (m_measure.swallowRelease || m_measure.active) {
        m_measure.swallowRelease = false;
        return;
    }
    m_mouse->release(*event);
}

void DrawingSurface::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Only the left button double-clicks; the right one is pressed twice (each release counts).
    if (event->button() != Qt::LeftButton)
        return;
    // Qt sends a double click in place of the second press, so without this two quick clicks would
    // set only the first point. If just swallowRelease is set, measurePress() declines and the
    // event goes no further.
    if (m_measure.active || m_measure.swallowRelease) {
        // The second press of a double click is a click of the measuring line.
        measurePress(event);
        return;
    }
    m_mouse->doubleClicked();
    emit doubleClicked(event->position().toPoint());
}

void DrawingSurface::keyReleaseEvent(QKeyEvent* event)
{
    // A held key produces repeated releases; only the real one at the end is reported.
    if (event->isAutoRepeat())
        return;
    // Escape is used up by the measurement, so listeners to keyReleased do not also act on it.
    if (m_measure.active && event->key() == Qt::Key_Escape) {
        cancelMeasureLine();
        return;
    }
    emit keyReleased(event->key(), event->modifiers());
}

// The wheel belongs to the system magnifier; the surface neither zooms nor scrolls.
void DrawingSurface::wheelEvent(QWheelEvent* event) { event->accept(); }

} // namespace orvo
