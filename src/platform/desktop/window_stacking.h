#pragma once
// Keeping an owned top-level window (the tool bar) above the window it belongs to (the main
// window) on X11, also when Qt replaces the owner's system window.
//
// Qt makes a top-level's X window anew at its next show once its stay-on-top flag has changed
// (locking sets it on the main window, unlocking clears it). The new window is created above all
// others, so without a window manager it covers the owned window; with one, the owned window is
// still transient for the old window, and the manager no longer keeps it above the new one.
class QWidget;

namespace orvo {

// From now on, whenever `owner` shows with another X window than before, `window` is made
// transient for the new one and put right above it (at once when `window` is shown, else at its
// next show). `window` and `owner` must be top-level windows whose system windows exist; the
// watch ends with `window`.
void keepAboveOwner(QWidget* window, QWidget* owner);

} // namespace orvo
