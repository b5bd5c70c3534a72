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

// Where every label is painted, in widget pixels: in its own place (readoutLabelBox) where that
// is free and inside `bounds`; a label that would cover one laid out before it moves a row down
// (or up, where the rows below leave `bounds`) until it covers none, so neighbouring teeth's
// labels stand in staggered rows. Every box lies inside `bounds` where it fits there.
std::vector<QRect> readoutLabelBoxes(const std::vector<ReadoutLabel>& labels, const QFont& font, QPoint margin,
                                     const QRect& bounds);

// The labels in the boxes readoutLabelBoxes gives; a label moved from its place has a thin line
// back to its anchor, so it is clear which tooth it reads.
void paintReadoutLabels(QPainter& painter, const std::vector<ReadoutLabel>& labels, const QFont& font, QPoint margin,
                        const QRect& bounds, const ReadoutStyle& style);
void paintMeasureLine(QPainter& painter, QPointF from, QPointF to, QPoint margin, const ReadoutStyle& style);

} // namespace orvo
