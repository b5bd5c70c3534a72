#pragma once
// The pictograms on the round buttons: each says what its button does.
#include <QColor>
#include <QPainter>
#include <QString>
#include <QStringList>

namespace artgen {

// Every glyph name drawGlyph knows.
QStringList glyphNames();

// Draws the glyph into the square from (-1, -1) to (1, 1) of the painter's current coordinates
// (the caller scales that square onto the button face) in the given colour.
// Throws std::invalid_argument for an unknown name.
void drawGlyph(QPainter& painter, const QString& name, const QColor& color);

} // namespace artgen
