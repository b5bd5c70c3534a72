/*
 * Draws a sideways-scrolling row of thumbnails and handles their selection and export marks. The
 * cells' places are not stored: CellRect derives them from the index and the scroll bar's value,
 * and the box, picture and mark rectangles build on it, so painting and hit testing agree. State
 * changes go through m_cells and m_current, followed by a repaint and, where the owner must react,
 * a signal. While there are cells, at least one stays selected and m_current points at a selected
 * one.
 */
#include "dialogs/image_library_strip.h"

#include "dialogs/image_library_design.h"
#include "platform/widgets/form_builder.h"
#include "skin/geometry.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace orvo {

namespace {

const ThumbnailDesign& d = kThumbnailDesign;

int boxSide() { return ScaleValue(d.size); }
// Adds parts that are already scaled, so padding, box and padding fill the cell exactly whatever
// the rounding. Unscaled this is 100 + 2 × 6 = 112.
int cellWidth() { return boxSide() + 2 * ScaleValue(d.cellPadding); }

} // namespace

ThumbnailStrip::ThumbnailStrip(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalScrollBar()->setSingleStep(cellWidth() / 4);
    // Cells are placed from the bar's value when painted, so a scroll has to redraw the viewport.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
}

// The marks vanish with the cells and neither signal is emitted; the caller has to tell its
// listeners. The emptied range also brings the scroll position back to 0.
void ThumbnailStrip::Clear()
{
    m_cells.clear();
    m_current = -1;
    updateScrollRange();
    viewport()->update();
}

// Moves the selection to the new cell without emitting imageSelected, so filling the strip does
// not load each picture into the preview. The caller finishes with SelectOnly.
void ThumbnailStrip::Append(const QString& title, const QImage& picture)
{
    // The frame must fit in the box too: unscaled, 100 - 2 × (4 + 1) leaves 90, and a 900 × 450
    // picture becomes 90 × 45.
    const int inside = std::max(1, boxSide() - 2 * (ScaleValue(d.border) + ScaleValue(d.innerBorder)));
    Cell cell;
    cell.title = title;
    if (!picture.isNull())
        cell.thumbnail = picture.scaled(inside, inside, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    for (Cell& other : m_cells)
        other.selected = false;
    cell.selected = true;
    m_cells.append(cell);
    m_current = Count() - 1;
    updateScrollRange();
    viewport()->update();
}

void ThumbnailStrip::SelectOnly(int index)
{
    if (index < 0 || index >= Count())
        return;
    for (int i = 0; i < Count(); ++i)
        m_cells[i].selected = i == index;
    m_current = index;
    ensureVisible(index);
    viewport()->update();
    emit imageSelected(index);
}

void ThumbnailStrip::SetMark(int index, int mark)
{
    // An unchanged mark returns early, so marksChanged is emitted here only for a real change.
    if (index < 0 || index >= Count() || m_cells[index].mark == mark)
        return;
    m_cells[index].mark = mark;
    viewport()->update(CellRect(index));
    emit marksChanged(MarkedCount());
}

void ThumbnailStrip::SetAllMarks(int mark)
{
    for (Cell& cell : m_cells)
        cell.mark = mark;
    viewport()->update();
    // One signal after the loop, not one per cell, and it is sent even when no mark changed.
    emit marksChanged(MarkedCount());
}

int ThumbnailStrip::MarkedCount() const
{
    return int(std::count_if(m_cells.begin(), m_cells.end(), [](const Cell& c) { return c.mark == 1; }));
}

QRect ThumbnailStrip::CellRect(int index) const
{
    return QRect(index * cellWidth() - horizontalScrollBar()->value(), 0, cellWidth(), viewport()->height());
}

// The box sits below the title line but moves up when the viewport is too low, for instance once
// the scroll bar appears. Unscaled, the title asks for 6 + 13 = 19; a viewport 117 high allows 117
// - 100 = 17, so 17 is used.
QRect ThumbnailStrip::BoxRect(int index) const
{
    const QRect cell = CellRect(index);
    const int pad = ScaleValue(d.cellPadding);
    const int top = std::max(0, std::min(pad + ScaleValue(d.titleHeight), cell.height() - boxSide()));
    return QRect(cell.left() + pad, top, boxSide(), boxSide());
}

// A null picture has an empty thumbnail, so this is then an empty rectangle at the box's centre.
QRect ThumbnailStrip::PictureRect(int index) const
{
    const QRect box = BoxRect(index);
    const QSize shown = m_cells.at(index).thumbnail.size();
    return QRect(box.center() - QPoint(shown.width() / 2, shown.height() / 2), shown);
}

// Follows the picture, not the box: under a wide, low picture's top edge the mark box sits further
// down.
QRect ThumbnailStrip::MarkRect(int index) const
{
    return FormRect(d.markBox).translated(PictureRect(index).topLeft());
}

QPoint ThumbnailStrip::CellCentre(int index) const { return viewport()->mapTo(this, BoxRect(index).center()); }
QPoint ThumbnailStrip::MarkCentre(int index) const { return viewport()->mapTo(this, MarkRect(index).center()); }

int ThumbnailStrip::indexAt(QPoint viewportPos) const
{
    // Negative x is refused first because integer division rounds towards zero: -50 / 112 is 0 and
    // would hit the first cell.
    if (viewportPos.x() < 0 || viewportPos.y() < 0 || viewportPos.y() >= viewport()->height())
        return -1;
    const int index = (viewportPos.x() + horizontalScrollBar()->value()) / cellWidth();
    return index < Count() ? index : -1;
}

// Has to run after a change in the cell count or the viewport's size. Ten cells of 112 in a
// viewport 949 wide give a range of 0 to 171; eight cells fit, and the range is 0.
void ThumbnailStrip::updateScrollRange()
{
    QScrollBar* bar = horizontalScrollBar();
    bar->setRange(0, std::max(0, Count() * cellWidth() - viewport()->width()));
    bar->setPageStep(viewport()->width());
}

// Scrolls just far enough. With cells of 112 and a viewport 949 wide, cell 9 ends at 1120, so the
// bar goes to 171; a fully visible cell moves nothing.
void ThumbnailStrip::ensureVisible(int index)
{
    QScrollBar* bar = horizontalScrollBar();
    const int left = index * cellWidth();
    if (left < bar->value())
        bar->setValue(left);
    else if (left + cellWidth() > bar->value() + viewport()->width())
        bar->setValue(left + cellWidth() - viewport()->width());
}

void ThumbnailStrip::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void ThumbnailStrip::wheelEvent(QWheelEvent* event)
{
    // The strip only scrolls sideways: an ordinary wheel moves it along, a notch away from the
    // user towards the first thumbnails.
    const QPoint delta = event->angleDelta();
    const int steps = delta.x() != 0 ? delta.x() : delta.y();
    QScrollBar* bar = horizontalScrollBar();
    // Multiplying before dividing keeps small deltas from being lost. With a single step of 28, a
    // notch of 120 moves 120 × 28 / 40 = 84 pixels, three steps, and a delta of 15 still moves 10.
    // The bar itself limits the value to its range.
    bar->setValue(bar->value() - steps * bar->singleStep() / 40);
    event->accept();
}

void ThumbnailStrip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseReleaseEvent(event);
    const QPoint at = viewport()->mapFrom(this, event->position().toPoint());
    const int index = indexAt(at);
    if (index < 0)
        return; // a click beside the thumbnails keeps the selection
    // The mark box is tested before selection, so toggling a mark leaves the selection and the
    // preview alone.
    if (MarkRect(index).contains(at)) {
        SetMark(index, Mark(index) == 1 ? 0 : 1);
        return;
    }
    if (!(event->modifiers() & Qt::ControlModifier)) {
        SelectOnly(index);
        return;
    }
    Cell& cell = m_cells[index];
    if (cell.selected && std::count_if(m_cells.begin(), m_cells.end(), [](const Cell& c) { return c.selected; }) == 1)
        return; // the last selected one stays
    cell.selected = !cell.selected;
    if (cell.selected) {
        m_current = index;
        emit imageSelected(index);
    } else if (m_current == index) {
        // The cell just deselected was the current one, so the first cell still selected takes
        // over. The check above guarantees there is one; otherwise this would yield the index past
        // the end.
        m_current = int(std::find_if(m_cells.begin(), m_cells.end(), [](const Cell& c) { return c.selected; }) - m_cells.begin());
        emit imageSelected(m_current);
    }
    viewport()->update();
}

void ThumbnailStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().window());
    for (int i = 0; i < Count(); ++i)
        if (CellRect(i).intersects(viewport()->rect()))
            paintCell(painter, i);
}

// Paints from back to front: highlight, title, shadow, frame, picture, mark. Later layers cover
// parts of earlier ones, so the order matters.
void ThumbnailStrip::paintCell(QPainter& painter, int index) const
{
    const Cell& cell = m_cells[index];
    const QRect cellRect = CellRect(index);
    if (cell.selected) // the cell of a selected thumbnail is highlighted
        painter.fillRect(cellRect.adjusted(1, 1, -1, -1), palette().highlight().color().lighter(150));

    const QRect box = BoxRect(index);
    const int pad = ScaleValue(d.cellPadding);
    painter.setPen(cell.selected ? palette().highlightedText().color().darker(300) : palette().windowText().color());
    // The title gets the space above the box, however little BoxRect left, and is shortened with
    // an ellipsis to the box's width.
    painter.drawText(QRect(cellRect.left() + pad, 0, box.width(), box.top()), Qt::AlignCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(cell.title, Qt::ElideRight, box.width()));

    // The picture centred in the box, its frame hugging it, a soft shadow below and to the right.
    const int border = std::max(1, ScaleValue(d.border));
    const int inner = std::max(1, ScaleValue(d.innerBorder));
    const QRect picture = PictureRect(index);
    const QRect frame = picture.adjusted(-border - inner, -border - inner, border + inner, border + inner);
    const int shadow = std::max(1, ScaleValue(d.shadow));
    // Translucent copies overlap: with a depth of 4, the pixels next to the frame get four layers
    // of alpha 22 and the outermost just one, which makes the shadow fade.
    for (int s = shadow; s >= 1; --s)
        painter.fillRect(frame.translated(s, s), QColor(0, 0, 0, 90 / shadow));
    painter.fillRect(frame, Qt::black);
    painter.fillRect(picture.adjusted(-inner, -inner, inner, inner), QColor(200, 200, 200));
    painter.drawImage(picture.topLeft(), cell.thumbnail);

    // The mark: a white box, ticked when marked.
    const QRect mark = MarkRect(index);
    // The same painter goes on to the next cell, so antialiasing, pen and brush must not leak out
    // of the mark's drawing.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    painter.setBrush(Qt::white);
    // The half-pixel inset puts the one-pixel outline on pixel centres, which keeps it sharp under
    // antialiasing.
    painter.drawRect(QRectF(mark).adjusted(0.5, 0.5, -0.5, -0.5));
    if (cell.mark == 1) {
        QPen tick(QColor(0, 120, 40), std::max(2.0, mark.width() / 7.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(tick);
        // The tick is inset by a fifth on each side: a mark box 16 wide leaves 9.6, and the pen is
        // 16 / 7, about 2.3, wide.
        const QRectF m = QRectF(mark).adjusted(mark.width() * 0.2, mark.height() * 0.2, -mark.width() * 0.2, -mark.height() * 0.2);
        const QPointF points[] = {{m.left(), m.center().y()}, {m.left() + m.width() * 0.4, m.bottom()}, {m.right(), m.top()}};
        painter.drawPolyline(points, 3);
    }
    painter.restore();
}

} // namespace orvo
