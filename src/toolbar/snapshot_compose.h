#pragma once
// The picture of a snapshot, composed from the program's own windows; nothing is read from the
// screen, so only our windows appear and a window of another program lying over them does not.
#include "image/bitmap.h"

#include <QImage>

class QWidget;

namespace orvo {

// A 24-bit picture as large as `mainWindow` in device pixels (its size times the device pixel
// ratio, so that with Qt's high-DPI scaling a snapshot has the physical screen's pixels): black, then `toolBarBackground` with its top-left
// corner at the tool bar's place, then the main window with every child window (drawing surface,
// an open page or picker) painted at (0, 0), then the tool bar window painted at its place. The
// tool bar's place is its position relative to the main window's. `toolBar` may be null.
Bitmap ComposeSnapshot(QWidget* mainWindow, const QImage& toolBarBackground, QWidget* toolBar);

} // namespace orvo
