#pragma once
// The annotation window's decisions that need no window: where it opens and how a marker's text
// becomes the lines of the text box and back.
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <string>

namespace orvo {

// The window's top-left corner for a marker whose top-left corner is `marker` (main-window
// pixels): centred on the marker's left edge, just above it, never above the top of the screen
// (but it may stand out on the left).
QPoint AnnotationWindowPlace(QPoint marker, QSize window);

// A marker's text (UTF-8, every line ended by CR LF) as the lines of the text box. A break after
// the last line starts no empty line.
QStringList AnnotationLines(const std::string& text);
// The lines of the text box as a marker's text: each line followed by CR LF, in UTF-8.
std::string AnnotationText(const QStringList& lines);
// The text box's contents as its lines (the same rule for the last break).
QStringList LinesOfPlainText(const QString& plainText);

} // namespace orvo
