/*
 * Runs one mouse drag at a time as a state machine: a press chooses the kind of drag and records
 * the starting state, each move recomputes the result from that state, and the release ends the
 * drag and emits its closing signal. Measuring from the start instead of adding up steps keeps
 * rounding errors from growing. The area painted last is carried in m_painted, so that each step
 * repaints the old and the new place together. Layer indexes are held for the whole drag, so
 * cancel() has to run before a layer it works on goes away.
 */
#include "platform/surface/surface_interaction.h"

#include "platform/surface/surface_geometry.h"
#include "platform/surface/surface_grips.h"
#include "platform/surface/surface_renderer.h"

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvo {

namespace {

// In degrees from -180 to 180, with 0 to the right of the centre: around (0, 0) the point (0,
// -10), straight above, gives 90 and (0, 10) gives -90.
double angleAround(QPointF centre, QPointF pos)
{
    // Counter-clockwise on screen, where y grows downwards.
    return std::atan2(-(pos.y() - centre.y()), pos.x() - centre.x()) * 180.0 / std::numbers::pi;
}

} // namespace

void SurfaceInteraction::press(const QMouseEvent& event)
{
    if (event.button() != Qt::LeftButton)
        return;
    // The second press of a double click arrives as the double click itself, so any press starts
    // a click of its own, even when the double click's release never came.
    m_afterDoubleClick = false;
    m_pressPos = event.position();
    m_moved = false;
    // Drops a drag whose release never arrived; the press functions below set a new kind only
    // where something can be dragged.
    m_drag = Drag::None;
    switch (m_surface.mouseInteraction()) {
    case MouseInteraction::None: break;
    case MouseInteraction::Select: pressSelect(m_pressPos); break;
    case MouseInteraction::MoveLayers:
    case MouseInteraction::MoveResizeLayers:
    case MouseInteraction::MoveRotateLayers: pressLayers(m_pressPos); break;
    }
}

void SurfaceInteraction::move(const QMouseEvent& event)
{
    if (!(event.buttons() & Qt::LeftButton)) {
        hover(event.position());
        return;
    }
    if (m_drag == Drag::None)
        return;
    const QPointF pos = event.position();
    // Movement below one pixel does not start a change. Once m_moved is set the distance is no
    // longer tested, so a drag can be brought back exactly to where it began.
    if (!m_moved && (pos - m_pressPos).manhattanLength() < 1)
        return;
    m_moved = true;
    switch (m_drag) {
    case Drag::None: break;
    case Drag::NewSelection:
    case Drag::MoveSelection:
    case Drag::ResizeSelection: moveSelection(pos); break;
    case Drag::MoveLayers: moveLayers(pos); break;
    case Drag::ResizeLayer: resizeLayer(pos); break;
    case Drag::RotateLayer: rotateLayer(pos); break;
    }
}

void SurfaceInteraction::release(const QMouseEvent& event)
{
    const QPoint pos = event.position().toPoint();
    if (event.button() == Qt::LeftButton) {
        const Drag drag = m_drag;
        const bool moved = m_moved;
        const int index = m_layer;
        // The values needed below are copied out first because cancel() clears the drag and the
        // layer index. It runs before the signals, so a handler already finds no drag in progress
        // and may start from a settled state.
        cancel();
        switch (drag) {
        case Drag::None: break;
        case Drag::NewSelection:
            if (m_surface.hasSelection())
                emit m_surface.selectionChanged();
            else {
                // The press already emptied the old selection, so its loss is reported here, and
                // only if there was one: a plain click without an earlier selection changes
                // nothing for listeners.
                m_surface.m_selection = {};
                if (m_hadSelection)
                    emit m_surface.selectionChanged();
            }
            break;
        case Drag::MoveSelection:
        case Drag::ResizeSelection:
            if (moved)
                emit m_surface.selectionChanged();
            break;
        case Drag::MoveLayers:
            if (moved)
                emit m_surface.layerNotify(index, LayerEvent::ielMoved);
            break;
        case Drag::ResizeLayer:
            if (moved) {
                m_surface.updateSurface(); // drawn stretched while dragging; now from a fresh copy
                emit m_surface.layerNotify(index, LayerEvent::ielResized);
            }
            break;
        case Drag::RotateLayer:
            if (moved)
                emit m_surface.layerNotify(index, LayerEvent::ielRotated);
            break;
        }
        if (m_surface.hasSelection() && !m_surface.m_selectionAnimation.isActive())
            m_surface.m_selectionAnimation.start();
        // A click is judged by the distance between press and release, not by m_moved. With a
        // start drag distance of 10, a press at (100, 100) released at (104, 103) is 7 away and
        // counts as a click, even if it also moved a layer and sent ielMoved.
        const bool isClick = !m_afterDoubleClick &&
                             (pos - m_pressPos.toPoint()).manhattanLength() < QApplication::startDragDistance();
        m_afterDoubleClick = false;
        if (isClick)
            emit m_surface.clicked(pos);
    }
    // Sent for the other mouse buttons too, and for the left one after the signals of the drag and
    // the click.
    emit m_surface.mouseReleased(event.button(), event.modifiers(), pos);
}

// Resetting m_start gives up its share of the layer's picture. Interactive scaling is switched off
// whatever the drag was, which pairs with the switch-on in pressLayers. m_moved, m_grip and
// m_painted keep their values, as the next press sets them before they are used.
void SurfaceInteraction::cancel()
{
    m_drag = Drag::None;
    m_layer = -1;
    m_movedLayers.clear();
    m_startPositions.clear();
    m_start = SurfaceLayer();
    m_surface.m_renderer->setInteractiveScaling(false);
}

void SurfaceInteraction::hover(QPointF pos)
{
    // Indexed by Grip, so the order must follow that enum: index 1, the top-right corner, has the
    // diagonal running from bottom left to top right.
    static constexpr Qt::CursorShape kGripCursors[] = {Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor,
                                                       Qt::SizeBDiagCursor, Qt::SizeVerCursor,   Qt::SizeHorCursor,
                                                       Qt::SizeVerCursor,   Qt::SizeHorCursor};
    Qt::CursorShape shape = Qt::ArrowCursor;
    const MouseInteraction mode = m_surface.mouseInteraction();
    // The tests follow the order in pressSelect, first grip, then inside, then new selection;
    // changing one without the other would make the cursor promise the wrong action.
    if (mode == MouseInteraction::Select) {
        shape = Qt::CrossCursor;
        if (m_surface.hasSelection()) {
            const QPolygonF poly = m_surface.m_renderer->selectionPolygon();
            const int grip = gripAt(poly, GripSet::All, m_surface.selectionGrips, pos);
            if (grip >= 0)
                shape = kGripCursors[grip];
            else if (poly.containsPoint(pos, Qt::OddEvenFill))
                shape = Qt::SizeAllCursor;
        }
    } else if (mode != MouseInteraction::None) {
        // In MoveLayers mode layerGripAt gives -1, so the resize cursors are reached only in the
        // resize mode. A hit of 0 is the background, which cannot be dragged and keeps the arrow.
        if (const int grip = layerGripAt(pos); grip >= 0)
            shape = mode == MouseInteraction::MoveRotateLayers ? Qt::CrossCursor : kGripCursors[grip];
        else if (const int hit = layerAt(pos); hit > 0 && !m_surface.layer(hit).Locked)
            shape = Qt::SizeAllCursor;
    }
    m_surface.setCursor(shape);
}

// ---- selection --------------------------------------------------------------------------------

QPointF SurfaceInteraction::toSelectionPicture(QPointF pos) const
{
    // While the selection names no layer (a negative index), the current layer supplies the
    // coordinate system.
    const int index = m_surface.m_selection.layer >= 0 ? m_surface.m_selection.layer : m_surface.currentLayer();
    return m_surface.widgetToLayer(index, pos);
}

QRect SurfaceInteraction::clampedToPicture(const QRect& rect) const
{
    return clippedToPicture(rect, m_surface.selectionPictureSize(m_surface.m_selection.layer));
}

void SurfaceInteraction::pressSelect(QPointF pos)
{
    // Taken before the selection changes, since afterwards the old outline's area could no longer
    // be asked for.
    m_painted = m_surface.m_renderer->selectionPaintBounds();
    if (m_surface.hasSelection()) {
        const QPolygonF poly = m_surface.m_renderer->selectionPolygon();
        m_grip = gripAt(poly, GripSet::All, m_surface.selectionGrips, pos);
        m_startSelection = m_surface.selection();
        m_anchor = toSelectionPicture(pos);
        // Grips are tested before the inside because half of each grip lies over the box; the
        // other way round, that half would move the selection instead of resizing it.
        if (m_grip >= 0) {
            m_drag = Drag::ResizeSelection;
            return;
        }
        if (poly.containsPoint(pos, Qt::OddEvenFill)) {
            m_drag = Drag::MoveSelection;
            return;
        }
    }
    // A new selection on the current layer replaces the old one.
    m_drag = Drag::NewSelection;
    // Must be read before the next statement empties the selection; release() uses it to decide
    // whether a click removed something.
    m_hadSelection = m_surface.hasSelection();
    m_surface.m_selection = {m_surface.currentLayer(), QRect()};
    m_surface.requestRepaint(m_painted);
    // The old outline has just been sent for repainting, so the new drag starts with no painted
    // area of its own.
    m_painted = QRect();
    m_anchor = m_surface.widgetToLayer(m_surface.currentLayer(), pos);
}

void SurfaceInteraction::moveSelection(QPointF pos)
{
    const QPointF at = toSelectionPicture(pos);
    QRect& rect = m_surface.m_selection.rect;
    if (m_drag == Drag::NewSelection) {
        // floor, not a cast, so that positions left of or above the picture round the same way:
        // -0.5 becomes -1, not 0. A drag from x 10.7 to 14.2 gives pixels 10 and 14, so the
        // selection starts at 10 with width 4.
        const QPoint a(int(std::floor(m_anchor.x())), int(std::floor(m_anchor.y())));
        const QPoint b(int(std::floor(at.x())), int(std::floor(at.y())));
        // From the pixel pressed to the pixel under the mouse, that one not included.
        rect = clampedToPicture(QRect(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(b.x() - a.x()),
                                      std::abs(b.y() - a.y())));
    } else if (m_drag == Drag::MoveSelection) {
        // The whole offset since the press is rounded once and applied to the starting rectangle,
        // so the selection keeps its size and does not drift.
        const QPointF d = at - m_anchor;
        rect = movedInsidePicture(m_startSelection.translated(int(std::lround(d.x())), int(std::lround(d.y()))),
                                  m_surface.selectionPictureSize(m_surface.m_selection.layer));
    } else {
        const GripEdges edges = gripEdges(Grip(m_grip));
        int left = m_startSelection.left(), top = m_startSelection.top();
        // Left plus width is the edge just past the last pixel, whereas QRect::right() is one
        // less: a selection at 10 with width 5 has its right edge at 15 here.
        int right = m_startSelection.left() + m_startSelection.width();
        int bottom = m_startSelection.top() + m_startSelection.height();
        const int x = int(std::lround(at.x())), y = int(std::lround(at.y()));
        if (edges.left) left = x;
        if (edges.right) right = x;
        if (edges.top) top = y;
        if (edges.bottom) bottom = y;
        // An edge dragged past its opposite turns the rectangle over instead of giving a negative
        // size: with edges 10 and 15, pulling the left one to 20 gives a selection from 15 with
        // width 5.
        rect = clampedToPicture(QRect(std::min(left, right), std::min(top, bottom), std::abs(right - left), std::abs(bottom - top)));
    }
    const QRect now = m_surface.m_renderer->selectionPaintBounds();
    m_surface.requestRepaint(m_painted.united(now));
    m_painted = now;
}

// ---- layers -----------------------------------------------------------------------------------

int SurfaceInteraction::layerGripAt(QPointF pos) const
{
    const int current = m_surface.currentLayer();
    // The background (layer 0) has no grips, nor has a locked or hidden layer.
    if (current == 0 || m_surface.layer(current).Locked || !m_surface.layer(current).Visible)
        return -1;
    const SurfaceLayer& l = m_surface.layer(current);
    const QPolygonF poly = boxPolygon(l, displayedSize(l, false), m_surface.margin());
    switch (m_surface.mouseInteraction()) {
    case MouseInteraction::MoveResizeLayers: return gripAt(poly, GripSet::All, m_surface.resizeGrips, pos);
    case MouseInteraction::MoveRotateLayers: return gripAt(poly, GripSet::Corners, m_surface.layerGrips, pos);
    default: return -1;
    }
}

int SurfaceInteraction::layerAt(QPointF pos) const
{
    const QPoint margin = m_surface.margin();
    // Goes from the highest index down, so the highest of several overlapping layers is hit.
    // Locked layers are found as well: they can be made current, and the callers refuse to drag
    // them. Layer 0 is not tested but is the answer when nothing else is hit.
    for (int i = m_surface.layerCount() - 1; i >= 1; --i) {
        const SurfaceLayer& l = m_surface.layer(i);
        if (l.Visible && l.Selectable && boxPolygon(l, displayedSize(l, false), margin).containsPoint(pos, Qt::OddEvenFill))
            return i;
    }
    return 0;
}

void SurfaceInteraction::pressLayers(QPointF pos)
{
    const MouseInteraction mode = m_surface.mouseInteraction();
    const int current = m_surface.currentLayer();
    // The current layer's grips come before any layer under the mouse, so it can be resized or
    // turned even where another layer overlaps its grip.
    m_grip = layerGripAt(pos);
    if (m_grip >= 0) {
        const SurfaceLayer& l = m_surface.layer(current);
        m_layer = current;
        m_start = l;
        m_painted = m_surface.m_renderer->layerPaintBounds(current);
        if (mode == MouseInteraction::MoveResizeLayers) {
            m_drag = Drag::ResizeLayer;
            m_surface.m_renderer->setInteractiveScaling(true);
        } else {
            m_drag = Drag::RotateLayer;
            const QSize shown = displayedSize(l, false);
            // The rotation centre is a fraction of the displayed size: 0.5 of a width of 200 is
            // box x 100. Turning leaves this point in place, so its widget position can be fixed
            // once for the whole drag.
            m_anchor = boxToWidget(l, shown, m_surface.margin())
                           .map(QPointF(l.RotateCenterX * shown.width(), l.RotateCenterY * shown.height()));
            m_startAngle = angleAround(m_anchor, pos);
        }
        return;
    }

    const int hit = layerAt(pos);
    if (hit != current) {
        // The area of the old current layer is measured while it is still current; both it and the
        // newly hit layer are repainted, as the grips go from one to the other.
        const QRect before = current > 0 ? m_surface.m_renderer->layerPaintBounds(current) : QRect();
        m_surface.m_current = hit;
        m_surface.requestRepaint(before);
        if (hit > 0)
            m_surface.requestRepaint(m_surface.m_renderer->layerPaintBounds(hit));
    }
    if (hit == 0)
        return;
    // Goes out on each press on a layer above the background, even if that layer was current
    // already.
    emit m_surface.layerNotify(hit, LayerEvent::ielSelected);
    // The handler may have changed the stack; drag only what is still there.
    if (m_surface.currentLayer() != hit || hit >= m_surface.layerCount() || m_surface.layer(hit).Locked)
        return;
    m_layer = hit;
    m_drag = Drag::MoveLayers;
    m_movedLayers.clear();
    // The pressed layer is known to be unlocked here, so it is in the list as well. The background
    // is left out by starting at 1, and locked members of the group stay where they are.
    if (m_surface.layersGrouping() && m_surface.layer(hit).Grouped) {
        for (int i = 1; i < m_surface.layerCount(); ++i)
            if (m_surface.layer(i).Grouped && !m_surface.layer(i).Locked)
                m_movedLayers.push_back(i);
    } else {
        m_movedLayers.push_back(hit);
    }
    m_startPositions.clear();
    m_painted = QRect();
    // Keeps m_startPositions parallel to m_movedLayers; moveLayers() pairs the two by position in
    // the list.
    for (int i : m_movedLayers) {
        m_startPositions.emplace_back(m_surface.layer(i).PosX, m_surface.layer(i).PosY);
        m_painted |= m_surface.m_renderer->layerPaintBounds(i);
    }
}

// Call it after the layers have changed: `previous` still holds the area from before, and the
// union of both wipes the old image and paints the new one. It then becomes the area for the next
// step.
void SurfaceInteraction::repaintLayers(const std::vector<int>& indexes, QRect& previous)
{
    QRect now;
    for (int i : indexes)
        now |= m_surface.m_renderer->layerPaintBounds(i);
    m_surface.requestRepaint(previous.united(now));
    previous = now;
}

void SurfaceInteraction::moveLayers(QPointF pos)
{
    const QPoint delta = (pos - m_pressPos).toPoint();
    for (std::size_t k = 0; k < m_movedLayers.size(); ++k) {
        SurfaceLayer& l = m_surface.layer(m_movedLayers[k]);
        l.PosX = m_startPositions[k].x() + delta.x();
        l.PosY = m_startPositions[k].y() + delta.y();
    }
    repaintLayers(m_movedLayers, m_painted);
    // A dragged group is reported through the pressed layer alone.
    emit m_surface.layerNotify(m_layer, LayerEvent::ielMoving);
}

// Works in the coordinates of the box as it was at the press. The mouse position is mapped back
// through the inverse transform, so the grips follow the layer's own edges even when it is
// rotated.
void SurfaceInteraction::resizeLayer(QPointF pos)
{
    const QPoint margin = m_surface.margin();
    const QSize shown = displayedSize(m_start, false);
    const QTransform startToWidget = boxToWidget(m_start, shown, margin);
    const QPointF local = startToWidget.inverted().map(pos);
    const GripEdges edges = gripEdges(Grip(m_grip));

    double x0 = 0, y0 = 0, x1 = shown.width(), y1 = shown.height();
    // An edge stops one pixel before its opposite, so a layer is never turned over or emptied:
    // with a width of 100, pulling the left grip to 130 gives x0 = 99 and a width of 1.
    if (edges.left) x0 = std::min(local.x(), x1 - 1);
    if (edges.right) x1 = std::max(local.x(), x0 + 1);
    if (edges.top) y0 = std::min(local.y(), y1 - 1);
    if (edges.bottom) y1 = std::max(local.y(), y0 + 1);
    const QSize size(std::max(1, int(std::lround(x1 - x0))), std::max(1, int(std::lround(y1 - y0))));

    // The side opposite the grip stays where it is on screen.
    const QPointF anchorWidget = startToWidget.map(QPointF(edges.left ? x1 : x0, edges.top ? y1 : y0));
    // The same fixed point, expressed in the new box. Pulling the left grip of a box 100 wide to
    // -20 makes it 120 wide, so the fixed right edge goes from box x 100 to 120.
    const QPointF anchorInNewBox(edges.left ? size.width() : 0, edges.top ? size.height() : 0);
    SurfaceLayer& l = m_surface.layer(m_layer);
    l.ResizedWidth = size.width();
    l.ResizedHeight = size.height();
    // The rotation centre shifts with the size, so for a rotated layer the new position cannot be
    // had by just moving the dragged edge; it is solved from the fixed point.
    const QPoint p = positionKeeping(l, size, margin, anchorInNewBox, anchorWidget);
    l.PosX = p.x();
    l.PosY = p.y();
    repaintLayers({m_layer}, m_painted);
    emit m_surface.layerNotify(m_layer, LayerEvent::ielResizing);
}

void SurfaceInteraction::rotateLayer(QPointF pos)
{
    SurfaceLayer& l = m_surface.layer(m_layer);
    // Only the change of angle since the press counts, so the layer does not jump to the mouse.
    // Starting at 350, pressed at 10 and now at 40, the sum 380 becomes 20. fmod keeps the sign,
    // so turning clockwise from 10 by 30 passes -20 on.
    l.setRotate(std::fmod(m_start.Rotate + angleAround(m_anchor, pos) - m_startAngle, 360.0));
    repaintLayers({m_layer}, m_painted);
    emit m_surface.layerNotify(m_layer, LayerEvent::ielRotating);
}

} // namespace orvo
