#pragma once
// Painting of what the surface shows over its scene: the readout labels and the measuring line
// while it is drawn.
#include "platform/surface/drawing_surface.h"

#include <QFont>
#include <QRect>

#include <vector>

class QPainter;

namespace orvo {

// The font of the readout labels: the widget's font at the style's point size.
QFont readoutFont(const QFont& base, const ReadoutStyle& style);
// Where a label's box lies in widget pixels: the wrapped text with 4 pixels around it, centred
// under the label's anchor.
QRect readoutLabelBox(const ReadoutLabel& label, const QFont& font, QPoint margin);

void paintReadoutLabels(QPainter& painter, const std::vector<ReadoutLabel>& labels, const QFont& font, QPoint margin,
                        const ReadoutStyle& style);
void paintMeasureLine(QPainter& painter, QPointF from, QPointF to, QPoint margin, const ReadoutStyle& style);

} // namespace orvo
