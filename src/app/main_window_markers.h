#pragma once
// Geometry of the annotation markers: where a new marker goes and where its label box is drawn.
// Plain functions, so the arithmetic can be checked without painting.
#include "image/rect.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <string>

namespace main_window_markers {

// The top-left corner that puts a marker's bottom centre on `clicked` (surface-picture pixels).
QPoint markerTopLeftFor(QPoint clicked, QSize markerSize);

// The label box over a marker drawn at `object` (left, top, right, bottom) for text whose wrapped
// extent is `text`: centred over the marker, 10 pixels wider than the text on each side, its
// bottom 5 pixels above the marker's top. Halves are truncated toward zero.
orvo::Rect labelBox(const orvo::Rect& object, QSize text);

// A marker's text (UTF-8) as the label shows it. Lines are separated by "\r\n" (the annotation
// window ends every line with one); the break after the last line starts no empty line.
QString labelText(const std::string& text);

// The wrapping width the label text is measured in before the box grows around it.
inline constexpr int kLabelWrapWidth = 100;

} // namespace main_window_markers
