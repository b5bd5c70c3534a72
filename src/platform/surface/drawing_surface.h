#pragma once
// orvo::DrawingSurface — the layered drawing surface of the main window (`workArea`): a stack of
// image layers, vector objects (the annotation markers), mouse interaction with grips, a selection
// rectangle, and painting into the widget or into an orvo::Bitmap.
//
// Coordinate spaces (all conversions live in this class):
//   widget pixels          the widget's own; the surface never zooms or scrolls.
//   surface-picture pixels the space of layer 0's picture. Layer 0 is drawn at its own size; when it
//                          is smaller than the widget it is centred, and margin() is the offset.
//                          PosX/PosY of every layer and the boxes of vector objects are in this space.
//   layer-picture pixels   the pixels of one layer's picture, reached through its position,
//                          displayed size and rotation. The selection is kept in these pixels of the
//                          layer it was drawn on (the current layer at the time).
//
// Layers: index 0 is at the bottom and always exists (the background; created locked and not
// selectable). Rotation is a property of a layer: degrees, counter-clockwise on screen, around
// (RotateCenterX, RotateCenterY) of its displayed box; the picture itself is never rotated.
//
// Changing a layer through layer(i) does not repaint by itself: call updateSurface() (which honours
// lockUpdate()/unlockUpdate(); a locked batch repaints once at the last unlock). The prepared drawing copy of a layer
// is rebuilt only when its picture or displayed size has changed. Background, backdrop and layers
// are kept as one picture between paints; a paint draws again only the layers' changed parts and
// copies the rest, and the objects and decorations over it.
#include "image/bitmap.h"
#include "platform/surface/surface_layer.h"
#include "platform/surface/vector_object.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QPainter;

namespace orvo {

// What dragging with the left button does.
enum class MouseInteraction {
    None,             // nothing
    Select,           // draw, move and resize the selection rectangle
    MoveLayers,       // click makes a layer current, drag moves it
    MoveResizeLayers, // as MoveLayers, and the box grips resize it
    MoveRotateLayers, // as MoveLayers, and the corner grips rotate it around its rotation centre
};

// What happened to a layer (layerNotify). "-ing" events come during a drag, the others at its end.
enum class LayerEvent { ielSelected, ielMoving, ielMoved, ielResizing, ielResized, ielRotating, ielRotated };

enum class GripShape { Box, Circle };

struct GripStyle {
    GripShape shape = GripShape::Box;
    int size = 5;                       // half the side (box) or radius (circle), widget pixels
    QColor pen = QColor(0, 0, 128);     // clNavy
    QColor brush = QColor(255, 251, 240); // clCream
};

// The dotted frame drawn around layers.
struct LayerBoxStyle {
    QColor color = QColor(0, 255, 0); // clLime
    int width = 1;
    bool maskPenNot = true; // dest AND NOT pen where the paint device allows raster operations
};

// A small label the surface paints over everything (the millimetre readout): its text, one line
// or several, centred under `anchor` (surface-picture pixels, the top centre of its box).
struct ReadoutLabel {
    QString text;
    QPointF anchor;
    bool warn = false; // painted in the warning colour
};

struct ReadoutStyle {
    QColor text = QColor(255, 255, 255);
    QColor warn = QColor(255, 176, 0); // amber: outside the usual range
    QColor box = QColor(0, 0, 0, 170);
    QColor measureLine = QColor(0, 255, 255); // the measuring line while it is drawn
    int pointSize = 9;
};

class SurfaceRenderer;
class SurfaceInteraction;

class DrawingSurface : public QWidget {
    Q_OBJECT

public:
    explicit DrawingSurface(QWidget* parent = nullptr);
    ~DrawingSurface() override;

    // ---- layers -------------------------------------------------------------------------------
    int layerCount() const;
    // The layer at `index`; throws std::out_of_range for a bad index.
    SurfaceLayer& layer(int index);
    const SurfaceLayer& layer(int index) const;
    // A new default layer on top; it becomes current. Returns its index.
    int addLayer();
    // A new default layer at `index` (1 .. layerCount()); layers above move up. It becomes current.
    int insertLayer(int index);
    // Removes layer `index` (1 .. layerCount() - 1; layer 0 stays). The current layer stays the same
    // layer when it survives, otherwise the one below the removed layer becomes current.
    void removeLayer(int index);
    // The pictures of removed layers are freed on a worker after the next paint; this frees them
    // now and returns once they are, for whoever gives free memory back to the system next.
    void freeRemovedPictures();
    int currentLayer() const { return m_current; }
    void setCurrentLayer(int index); // throws std::out_of_range

    // Raises layerNotify for a change made from outside (a keyboard move, for example).
    void notifyLayer(int index, LayerEvent event) { emit layerNotify(index, event); }

    // ---- interaction --------------------------------------------------------------------------
    MouseInteraction mouseInteraction() const { return m_interaction; }
    void setMouseInteraction(MouseInteraction mode);
    // Surface-wide layer grouping: while on, dragging a grouped layer moves every grouped layer.
    bool layersGrouping() const { return m_grouping; }
    void setLayersGrouping(bool on) { m_grouping = on; }

    GripStyle selectionGrips{GripShape::Box};
    GripStyle layerGrips{GripShape::Circle};
    GripStyle resizeGrips{GripShape::Box};
    LayerBoxStyle layerBox;
    int maxSelectionDistance = 5; // pixels, for findObjectAt

    // What shows where no layer covers the widget. A colour with alpha 0 leaves those pixels
    // transparent (for a translucent window).
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor& color);
    // Paints, over the background colour and under every layer, what shows where no layer covers
    // the widget (the main window's set-up screen carries its background out to the window's
    // edges). Called at every paint, into the widget or paintInto's bitmap, in widget pixels and
    // clipped to what is painted. Empty for the background colour alone.
    using Backdrop = std::function<void(QPainter& painter)>;
    // Where the backdrop may paint: anywhere, or only outside the rectangle layer 0's picture
    // takes unturned at its own size (margin + its position); a repaint inside that rectangle
    // then leaves the backdrop out.
    enum class BackdropReach { Anywhere, OutsideBackground };
    void setBackdrop(Backdrop backdrop, BackdropReach reach = BackdropReach::Anywhere);

    // ---- coordinate spaces ---------------------------------------------------------------------
    // Offset of layer 0's picture inside the widget (0 where it fills or exceeds it).
    QPoint margin() const;
    QPoint widgetToSurface(QPoint widgetPos) const;
    QPoint surfaceToWidget(QPoint surfacePos) const;
    // A widget position in layer-picture pixels of layer `index` (through position, size, rotation).
    QPointF widgetToLayer(int index, QPointF widgetPos) const;

    // ---- selection (layer-picture pixels of the layer it was drawn on) --------------------------
    // The selection always lies inside the picture of its layer: drawn, resized or set it is cut
    // to the picture, moved (by the mouse or moveSelection) it stops at the picture's edge.
    bool hasSelection() const;
    QRect selection() const;            // x, y, width, height; empty when there is none
    int selectionLayer() const;         // the layer the selection belongs to, -1 without one
    void setSelection(const QRect& rect); // on the current layer; emits selectionChanged
    void deselect();                    // emits selectionChanged when there was one
    void moveSelection(int dx, int dy); // emits selectionChanged

    // ---- vector objects (boxes in surface-picture pixels) ---------------------------------------
    // Defaults for the next object made by addObject().
    VectorObject& objectDefaults() { return m_objectDefaults; }
    // A new object from the defaults, at (0, 0). Returns its handle (stable, never reused).
    int addObject();
    int addObject(const VectorObject& object);
    int objectCount() const;
    std::vector<int> objectHandles() const; // in drawing order
    bool hasObject(int handle) const;
    VectorObject& object(int handle); // throws std::out_of_range for an unknown handle
    const VectorObject& object(int handle) const;
    // The visible object nearest `surfacePos` within maxSelectionDistance (0 inside the box),
    // or -1. The topmost wins among objects at the same distance.
    int findObjectAt(QPoint surfacePos) const;
    void removeObject(int handle);
    // Also forgets a block of another program kept since loadObjects.
    void removeAllObjects();
    // Clears or sets the Visible style of every object.
    void setAllObjectsVisible(bool visible);

    // While the surface holds no object: the block of another program it was last given, byte for
    // byte, or no bytes at all. So a view's stream can always be set to what this returns.
    std::vector<std::uint8_t> saveObjects() const;
    // Replaces all objects by those in `bytes`. A block of another program (not our format) gives
    // no objects and is kept for saveObjects. Throws ObjectFormatError for a damaged block of our
    // format and then leaves the objects as they were.
    void loadObjects(std::span<const std::uint8_t> bytes);
    // The last block given to loadObjects was another program's (and is kept).
    bool holdsForeignObjects() const { return !m_foreignObjects.empty(); }

    // ---- the view's scale and the millimetre readout ---------------------------------------------
    // Millimetres per surface-picture pixel of the view shown, or none. It travels with the
    // objects: saveObjects writes it into the view's stream and loadObjects reads it back (none for
    // a stream without one); removeAllObjects forgets it. An unusable value (not finite, not above
    // 0) sets none.
    std::optional<double> mmPerPixel() const { return m_mmPerPixel; }
    void setMmPerPixel(std::optional<double> scale);

    // The labels to paint over the scene, asked at every paint (so they follow layers being
    // dragged); null paints none. While a source is set every repaint covers the whole widget,
    // since a label may lie away from what changed.
    using ReadoutSource = std::function<std::vector<ReadoutLabel>()>;
    void setReadoutSource(ReadoutSource source);
    bool hasReadoutSource() const { return bool(m_readoutSource); }
    std::vector<ReadoutLabel> readoutLabels() const;
    ReadoutStyle readoutStyle;

    // A measuring line: the next left click fixes its start, the line follows the mouse, the click
    // after that fixes its end and raises measureLineDrawn. Until then the clicks do nothing else
    // (no layer is picked, no click or release is reported). Escape or the right button cancels
    // (measureLineCancelled).
    void beginMeasureLine();
    void cancelMeasureLine();
    bool isMeasuring() const { return m_measure.active; }
    // The line as drawn so far (surface-picture pixels), while measuring after the first click.
    std::optional<std::pair<QPointF, QPointF>> measureLine() const;

    // ---- updates and output ---------------------------------------------------------------------
    // Nested: repaints are held back until the last unlock, which repaints what was asked for.
    void lockUpdate();
    void unlockUpdate();
    bool isUpdateLocked() const { return m_lockCount > 0; }
    // Repaints what changed since the last call (respects the lock): the surface compares every
    // layer's record and picture, the objects, the selection, the grips and the styles with how
    // they were, and repaints the pixels they covered then and cover now. A backdrop that
    // paints from state of its own must be set again (setBackdrop) when that state changes.
    void updateSurface();

    // Paints the whole surface (background, visible layers, objects, layer boxes and grips) into
    // `destination`, widget pixel (0, 0) at its (0, 0), clipped to its size; the result has no
    // alpha. An empty destination is first allocated at the widget's size.
    void paintInto(Bitmap& destination) const;
    Bitmap toBitmap() const;
    // The same scene, `area` of the widget only, with its alpha: where the background colour is
    // transparent and nothing is drawn the picture stays transparent (what a see-through window
    // shows of the surface). Outside the widget the picture is transparent. On a screen with a
    // device pixel ratio above 1 it has the device pixels, its device pixel ratio set.
    QImage paintedArea(const QRect& area) const;
    // Pixels of the kept scene picture painted since the surface was made: what its repaints cost
    // (for tests and benchmarks).
    std::int64_t scenePixelsPainted() const;

signals:
    // A layer's picture was changed by the surface itself (a rotation baked into it). Pictures
    // assigned through layer(i) do not raise it.
    void imageChanged();
    // The selection was drawn, moved, resized or cleared (by the mouse or by the calls above).
    void selectionChanged();
    // ielSelected when a click makes a layer current; ielMoving/ielResizing/ielRotating during a
    // drag and ielMoved/ielResized/ielRotated once at its end; and whatever notifyLayer() sends.
    void layerNotify(int layer, orvo::LayerEvent event);
    // The left button pressed and released without a drag (the release ending a double click
    // does not count).
    void clicked(QPoint widgetPos);
    // A double click of the left button.
    void doubleClicked(QPoint widgetPos);
    // Every button's release, after the surface has finished its own work for it.
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint widgetPos);
    // Key releases; the releases of auto-repeat are left out, so a held key reports once.
    void keyReleased(int key, Qt::KeyboardModifiers modifiers);
    // After an object was drawn into `destination` at `destRect` (widget pixels when painting the
    // widget, destination pixels in paintInto). Connect directly; the painter lives for the call.
    void afterDrawObject(int handle, QPainter* destination, QRect destRect);
    // A measuring line was drawn from `from` to `to` (surface-picture pixels).
    void measureLineDrawn(QPointF from, QPointF to);
    void measureLineCancelled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    friend class SurfaceInteraction;
    friend class SurfaceRenderer;
    void requestRepaint(const QRect& widgetRect);
    void checkIndex(int index) const;
    QSize selectionPictureSize(int index) const;
    bool measurePress(QMouseEvent* event);

    // Layers are held by pointer so that a reference from layer(i) survives adds and removes.
    std::vector<std::unique_ptr<SurfaceLayer>> m_layers;
    int m_current = 0;
    MouseInteraction m_interaction = MouseInteraction::None;
    bool m_grouping = false;
    QColor m_background = QColor(240, 240, 240);
    Backdrop m_backdrop;
    BackdropReach m_backdropReach = BackdropReach::Anywhere;

    struct Selection {
        int layer = -1;
        QRect rect;
    } m_selection;

    struct ObjectEntry {
        int handle;
        VectorObject object;
    };
    std::vector<ObjectEntry> m_objects;
    // Another program's annotation block, which we cannot show but must not lose.
    std::vector<std::uint8_t> m_foreignObjects;
    int m_nextHandle = 1;
    VectorObject m_objectDefaults;
    std::optional<double> m_mmPerPixel;
    ReadoutSource m_readoutSource;

    struct Measure {
        bool active = false;
        bool started = false;    // the first click came
        bool swallowRelease = false; // the release of the click that ended or cancelled it
        QPointF from, to;
    } m_measure;

    QTimer m_selectionAnimation;
    int m_lockCount = 0;
    QRegion m_pendingRepaint;

    std::unique_ptr<SurfaceRenderer> m_renderer;
    std::unique_ptr<SurfaceInteraction> m_mouse;
};

} // namespace orvo
