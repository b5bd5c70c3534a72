#pragma once
// Turns mouse events on a DrawingSurface into changes of its layers and selection, according to
// the surface's mouse interaction. Each drag repaints only the widget pixels it touched.
#include "platform/surface/drawing_surface.h"

#include <QPointF>
#include <QRect>

#include <vector>

class QMouseEvent;

namespace orvo {

class SurfaceInteraction {
public:
    explicit SurfaceInteraction(DrawingSurface& surface) : m_surface(surface) {}

    void press(const QMouseEvent& event);
    void move(const QMouseEvent& event);
    void release(const QMouseEvent& event);
    // Ends a drag without its closing events (the layer it works on is going away).
    void cancel();
    // The release that ends a double click is not a click of its own.
    void doubleClicked() { m_afterDoubleClick = true; }
    // A layer is being dragged (moved, resized or turned).
    bool draggingLayers() const
    {
        return m_drag == Drag::MoveLayers || m_drag == Drag::ResizeLayer || m_drag == Drag::RotateLayer;
    }

private:
    enum class Drag { None, NewSelection, MoveSelection, ResizeSelection, MoveLayers, ResizeLayer, RotateLayer };

    // The cursor shows what a press at `pos` would do.
    void hover(QPointF pos);
    void pressSelect(QPointF pos);
    void pressLayers(QPointF pos);
    void moveSelection(QPointF pos);
    void moveLayers(QPointF pos);
    void resizeLayer(QPointF pos);
    void rotateLayer(QPointF pos);
    int layerAt(QPointF pos) const;
    // The grip of the current layer under `pos` for the current interaction, or -1.
    int layerGripAt(QPointF pos) const;
    QPointF toSelectionPicture(QPointF pos) const;
    QRect clampedToPicture(const QRect& rect) const;
    void repaintLayers(const std::vector<int>& indexes, QRect& previous);

    DrawingSurface& m_surface;
    Drag m_drag = Drag::None;
    QPointF m_pressPos;
    bool m_moved = false;
    bool m_afterDoubleClick = false;

    // The state at the press, which every mouse move is measured against.
    int m_layer = -1;
    std::vector<int> m_movedLayers;
    std::vector<QPoint> m_startPositions;
    SurfaceLayer m_start;   // record of the dragged layer at the press (picture shared, not copied)
    int m_grip = -1;
    double m_startAngle = 0;
    QRect m_startSelection;
    bool m_hadSelection = false;
    QPointF m_anchor;
    QRect m_painted;        // widget pixels painted for the drag so far
};

} // namespace orvo
