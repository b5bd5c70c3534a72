#include "platform/surface/surface_readout.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace orvo {

namespace {

constexpr int kPadding = 4;
constexpr int kMaxLabelWidth = 300;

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
    return QRect(int(std::lround(anchor.x())) - width / 2, int(std::lround(anchor.y())), width, height);
}

void paintReadoutLabels(QPainter& painter, const std::vector<ReadoutLabel>& labels, const QFont& font, QPoint margin,
                        const ReadoutStyle& style)
{
    if (labels.empty())
        return;
    painter.save();
    painter.resetTransform();
    painter.setOpacity(1.0);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(font);
    for (const ReadoutLabel& label : labels) {
        const QRect box = readoutLabelBox(label, font, margin);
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
    painter.setPen(QPen(style.measureLine, 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(a, b);
    painter.setBrush(style.measureLine);
    painter.drawEllipse(a, 3, 3);
    painter.drawEllipse(b, 3, 3);
    painter.restore();
}

} // namespace orvo
