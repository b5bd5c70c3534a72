#pragma once
// Helpers shared by the files of TfmMain (not for other windows).
#include "platform/desktop/event_guard.h"
#include "platform/desktop/user_dialogs.h"
#include "image/bitmap.h"

#include <QRect>
#include <QString>
#include <QWidget>

namespace orvo::main_window_support {

// The work area of the screen, in X screen pixels.
QRect workAreaRect();

// A copy of the repository's picture of that name; a missing one raises the repository's error.
Bitmap repositoryPicture(const QString& name);
// The same picture in the screen's device pixels at a device pixel ratio above 1 (empty at 1).
Bitmap repositoryScreenPicture(const QString& name);

} // namespace orvo::main_window_support
