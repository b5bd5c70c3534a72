#pragma once
// The program's icon for the desktop's icon theme: the logo ball, as SVG and as PNG at the
// sizes the hicolor theme asks for.
#include <QString>

namespace artgen {

// Writes DIR/scalable/apps/orvo-divuvev.svg and DIR/<n>x<n>/apps/orvo-divuvev.png for n in 48,
// 128, 256 (the hicolor theme's own layout). Throws std::runtime_error when a file cannot be
// written.
void writeAppIcons(const QString& dir);

} // namespace artgen
