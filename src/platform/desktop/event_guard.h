#pragma once
// The one guard around the program's event handlers. Qt carries no exception through its event
// loop, so every handler that may raise runs inside runGuarded: the program's own errors and any
// other exception reach the standard error box once (through the dialogs seam), a silent abort
// (EAbort, raised after the user has already been told) shows nothing, and the program goes on.
// The main window's handlers and the application's notify use it, so every form gets the same box.
#include "image/errors.h"
#include "platform/desktop/user_dialogs.h"

#include <QString>

#include <exception>
#include <utility>

class QWidget;

namespace orvo {

// Runs `handler`; returns whether it ended normally (false after an error or an abort).
template <typename Handler>
bool runGuarded(QWidget* owner, Handler&& handler)
{
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const EAbort&) {
        // The user has seen the reason already.
    } catch (const std::exception& error) {
        showErrorBox(QString::fromUtf8(error.what()), owner);
    } catch (...) {
        showErrorBox(QStringLiteral("Unknown error"), owner);
    }
    return false;
}

} // namespace orvo
