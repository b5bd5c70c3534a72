#pragma once
// Helpers shared by the files of TfmMain (not for other windows).
#include "platform/desktop/user_dialogs.h"
#include "image/bitmap.h"
#include "image/errors.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <exception>

namespace orvo::main_window_support {

// The work area of the screen, in X screen pixels.
QRect workAreaRect();

// A copy of the repository's picture of that name; a missing one raises the repository's error.
Bitmap repositoryPicture(const QString& name);

// Runs an event handler. An error it raises goes to the standard error box, a silent abort stays
// silent: Qt carries no exception through its event loop.
template <typename Handler>
void guarded(QWidget* owner, Handler&& handler)
{
    try {
        handler();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        showErrorBox(QString::fromStdString(e.what()), owner);
    }
}

} // namespace orvo::main_window_support
