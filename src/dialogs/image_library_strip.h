#pragma once
// imageLib: the library's strip of thumbnails, one cell each, left to right: the title above a
// square box with the picture scaled into it, framed black with a light inner line and a soft
// shadow; the selected cells highlighted. Each thumbnail carries its export mark, drawn in its
// mark box near the thumbnail's top-left corner, ticked or empty; a click in the box toggles it.
//
// Selection happens on mouse-up: a click selects that thumbnail alone, Ctrl+click adds or removes
// one; at least one thumbnail stays selected. The strip scrolls sideways when the cells do not
// fit.
#include <QAbstractScrollArea>
#include <QImage>
#include <QList>
#include <QString>

namespace orvo {

class ThumbnailStrip : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit ThumbnailStrip(QWidget* parent = nullptr);

    void Clear();
    // Appends a thumbnail of `picture` (scaled into the box now) and selects it alone.
    void Append(const QString& title, const QImage& picture);
    int Count() const { return int(m_cells.size()); }
    QString Title(int index) const { return m_cells.at(index).title; }

    // The thumbnail shown in the preview: the last one selected.
    int Current() const { return m_current; }
    bool IsSelected(int index) const { return m_cells.at(index).selected; }
    // Selects `index` alone, shows it (scrolling) and emits imageSelected.
    void SelectOnly(int index);

    // The export mark: the design's tag, 1 marked and 0 not.
    int Mark(int index) const { return m_cells.at(index).mark; }
    void SetMark(int index, int mark);
    void SetAllMarks(int mark);
    int MarkedCount() const;

    // In viewport coordinates: a cell, its thumbnail box, the picture centred in the box, and the
    // mark box at the picture's top-left corner.
    QRect CellRect(int index) const;
    QRect BoxRect(int index) const;
    QRect PictureRect(int index) const;
    QRect MarkRect(int index) const;
    // Where a cell's centre is in this widget's own coordinates (for clicks).
    QPoint CellCentre(int index) const;
    QPoint MarkCentre(int index) const;

signals:
    void imageSelected(int index);
    void marksChanged(int markedCount);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Cell {
        QString title;
        QImage thumbnail;
        int mark = 0;
        bool selected = false;
    };
    int indexAt(QPoint viewportPos) const;
    void updateScrollRange();
    void ensureVisible(int index);
    void paintCell(QPainter& painter, int index) const;

    QList<Cell> m_cells;
    int m_current = -1;
};

} // namespace orvo
