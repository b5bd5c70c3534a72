/*
 * Lays out and paints the readout labels and the measuring line in widget pixels. Text is first
 * measured into a box under its anchor, then the boxes are placed one after another so that each
 * avoids those before it, and painting uses the result by index. Both paint functions reset the
 * painter's transform, since the margin is already added to the coordinates, and restore the
 * painter's state at the end.
 */
#include "platform/surface/surface_readout.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace orvo {

namespace {

constexpr int kPadding = 4;
constexpr int kMaxLabelWidth = 300;

// The alignment and wrap flags must match those of drawText in paintReadoutLabels, or lines could
// break differently from the measured box.
QRect textRect(const QString& text, const QFont& font)
{
    return QFontMetrics(font).boundingRect(QRect(0, 0, kMaxLabelWidth, 1000), Qt::AlignHCenter | Qt::TextWordWrap, text);
}

} // namespace

QFont readoutFont(const QFont& base, const ReadoutStyle& style)
{
    QFont font = base;
    font.setPointSize(style.pointSize);
    font.setBold(false);
    return font;
}

QRect readoutLabelBox(const ReadoutLabel& label, const QFont& font, QPoint margin)
{
    const QRect text = textRect(label.text, font);
    const int width = text.width() + 2 * kPadding;
    const int height = text.height() + 2 * kPadding;
    const QPointF anchor = label.anchor + QPointF(margin);
    // The anchor lies on the middle of the top edge: text 52 wide gives a box 60 wide, which for
    // an anchor at x 100 starts at 70.
    return QRect(int(std::lround(anchor.x())) - width / 2, int(std::lround(anchor.y())), width, height);
}

namespace {

constexpr int kLabelSpacing = 2; // between labels laid out side by side or in rows
constexpr int kMaxRowsAway = 12;

// The box moved the least distance that puts it inside `bounds` (where it fits).
QRect keptInside(QRect box, const QRect& bounds)
{
    // right() is the last pixel inside, hence the + 1: in bounds from 0 with width 200, a box 60
    // wide may start at 140 at most. The max keeps the upper limit from falling below the lower,
    // which std::clamp does not allow; a box that is too large sits at the left or top edge.
    box.moveLeft(std::clamp(box.left(), bounds.left(), std::max(bounds.left(), bounds.right() + 1 - box.width())));
    box.moveTop(std::clamp(box.top(), bounds.top(), std::max(bounds.top(), bounds.bottom() + 1 - box.height())));
    return box;
}

bool coversAny(const QRect& box, const std::vector<QRect>& placed)
{
    // Widening the box by the spacing makes a gap of less than 2 pixels count as covering, which
    // matches the row step in readoutLabelBoxes.
    const QRect spaced = box.adjusted(-kLabelSpacing, -kLabelSpacing, kLabelSpacing, kLabelSpacing);
    return std::any_of(placed.begin(), placed.end(), [&](const QRect& other) { return spaced.intersects(other); });
}

} // namespace

// Earlier labels have precedence: a placed box is not moved again, so the order of `labels`
// affects the layout. The result has one box per label in the same order.
std::vector<QRect> readoutLabelBoxes(const std::vector<ReadoutLabel>& labels, const QFont& font, QPoint margin,
                                     const QRect& bounds)
{
    std::vector<QRect> placed;
    placed.reserve(labels.size());
    for (const ReadoutLabel& label : labels) {
        const QRect own = keptInside(readoutLabelBox(label, font, margin), bounds);
        const int row = own.height() + kLabelSpacing;
        // Stays in force if no row within reach is free; the label then overlaps others rather
        // than being left out.
        QRect chosen = own;
        // Tries the nearest rows first, below before above: with a height of 20 the row step is 22
        // and the offsets are 0, 22, -22, 44, -44 and so on.
        for (int away = 0; away <= kMaxRowsAway; ++away) {
            const QRect below = own.translated(0, away * row);
            const QRect above = own.translated(0, -away * row);
            if (bounds.contains(below) && !coversAny(below, placed)) {
                chosen = below;
                break;
            }
            if (away > 0 && bounds.contains(above) && !coversAny(above, placed)) {
                chosen = above;
                break;
            }
        }
        placed.push_back(chosen);
    }
    return placed;
}

void paintReadoutLabels(QPainter& painter, const std::vector<ReadoutLabel>& labels, const QFont& font, QPoint margin,
                        const QRect& bounds, const ReadoutStyle& style)
{
    if (labels.empty())
        return;
    const std::vector<QRect> boxes = readoutLabelBoxes(labels, font, margin, bounds);
    painter.save();
    painter.resetTransform();
    painter.setOpacity(1.0);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(font);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const ReadoutLabel& label = labels[i];
        const QRect& box = boxes[i];
        const QPointF anchor = label.anchor + QPointF(margin);
        // A label in its own place has the anchor on its top edge and needs no line; the extra
        // pixel allows for rounding.
        if (!box.adjusted(-1, -1, 1, 1).contains(anchor.toPoint())) {
            // The line ends at the box edge that faces the anchor, the top one when the anchor is
            // above.
            const QPointF end(box.center().x(), anchor.y() < box.top() ? box.top() : box.bottom());
            painter.setPen(QPen(style.box, 1.5));
            painter.drawLine(anchor, end);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(style.box);
        painter.drawRoundedRect(box, 3, 3);
        painter.setPen(label.warn ? style.warn : style.text);
        painter.setBrush(Qt::NoBrush);
        painter.drawText(box.adjusted(kPadding, kPadding, -kPadding, -kPadding), Qt::AlignHCenter | Qt::TextWordWrap,
                         label.text);
    }
    painter.restore();
}

void paintMeasureLine(QPainter& painter, QPointF from, QPointF to, QPoint margin, const ReadoutStyle& style)
{
    painter.save();
    painter.resetTransform();
    painter.setOpacity(1.0);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPointF a = from + QPointF(margin), b = to + QPointF(margin);
    // A dark edge under the line keeps it visible on light and dark pictures alike.
    painter.setPen(QPen(QColor(0, 0, 0, 160), 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(a, b);
    // Two pixels over the four drawn before leave a dark rim of one pixel on each side.
    painter.setPen(QPen(style.measureLine, 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(a, b);
    painter.setBrush(style.measureLine);
    painter.drawEllipse(a, 3, 3);
    painter.drawEllipse(b, 3, 3);
    painter.restore();
}

} // namespace orvo
