#pragma once
// Window effects on X11: the per-pixel-alpha look of the splash, the information window and the
// tool bar, click-through, topmost and see-through by shape.
//
// The per-pixel-alpha look works with and without a compositing manager. The window's X shape is
// always cut to the picture's alpha (every pixel with alpha > 0 belongs to the window), so clicks
// on transparent pixels reach the window beneath either way; with a compositor the pixels are
// also blended by their alpha, without one they show their premultiplied colour.
#include <QImage>
#include <QRegion>

class QWidget;

namespace orvo {

class Bitmap;

// Gets a window ready for the per-pixel-alpha look: frameless, translucent background, no system
// background. Call it in the constructor, before the window is first shown (the X visual is
// chosen when the native window is made).
void prepareLayeredWindow(QWidget* form);

// Makes `form` show `picture` with its visible controls painted on it:
//  1. the form is resized to the picture (its device-independent size: a picture of the
//     device pixels, with its device pixel ratio set, is shown at the screen's resolution);
//  2. `layered` := the picture, the form's visible child widgets painted over it;
//  3. every pixel takes the picture's alpha a, its colours become colour × a / 255 rounded
//     (premultiplied); a picture without alpha leaves the pixels as painted, opaque;
//  4. pushLayeredBitmap(form, layered, 255).
// `layered` is Format_ARGB32_Premultiplied; the caller keeps it for later updates.
void updateLayeredFromPicture(QWidget* form, const QImage& picture, QImage& layered);
void updateLayeredFromPicture(QWidget* form, const Bitmap& picture, QImage& layered);

// Shows the prepared premultiplied image as the form's look, scaled by `constantAlpha` (0..255),
// and cuts the window's shape to the pixels whose alpha is not 0. The window keeps its place.
void pushLayeredBitmap(QWidget* form, const QImage& layered, int constantAlpha = 255);

// The image last pushed for `form` (null when none).
QImage layeredBitmapOf(const QWidget* form);

// The region of the pixels whose alpha is above `threshold` (rows of runs, exact). For a picture of
// device pixels (a device pixel ratio above 1) it is in device-independent pixels, as a window's
// shape is: each one that holds such a pixel.
QRegion regionFromAlpha(const QImage& image, int threshold = 0);

// Premultiplies one colour byte the way the layered look does: colour × alpha / 255, rounded.
constexpr int premultiplyChannel(int colour, int alpha) { return (colour * alpha + 127) / 255; }

// Every mouse event goes to the windows beneath (Qt::WindowTransparentForInput), or no longer.
void setClickThrough(QWidget* window, bool on);
bool isClickThrough(const QWidget* window);

// Keeps the window above all others (Qt::WindowStaysOnTopHint, _NET_WM_STATE_ABOVE) and raises
// it; or puts it back into the normal stacking. Neither moves nor sizes the window.
void setTopmost(QWidget* window, bool on);
bool isTopmost(const QWidget* window);

// See-through by shape, for a display without a compositor: the window exists only inside
// `shape` (window coordinates); an empty region gives the whole window back.
void setWindowShape(QWidget* window, const QRegion& shape);

// True when a compositing manager runs on the window's X screen (it owns _NET_WM_CM_Sn), so
// translucent windows are blended.
bool compositorRunning();

// Minimises every visible window of the program (the program goes to the task bar as a whole).
void minimizeApplication();

// Takes a shown window off the screen while it stays mapped, and puts it back: its shape is
// emptied, so whatever lies beneath shows (and repaints) as if the window were hidden, yet the
// window keeps the keyboard focus and its place in the stacking. Hiding it instead hands the
// focus to the desktop; Qt waits only 100 ms for a focus to come back before it takes the program
// as inactive, and whether the activation that follows reaches Qt then depends on the order in
// which Qt sees its own events. A shape set meanwhile (the layered look, the see-through) is
// kept and applied when the window comes back.
void withdrawFromScreen(QWidget* window);
void returnToScreen(QWidget* window);
bool isWithdrawnFromScreen(const QWidget* window);
// Whether a window put back takes the pointer's input again where it shows. A window manager
// gives its frame the window's new shape only once it has read it: until then a click there
// still reaches whatever lies beneath.
bool isBackOnScreen(const QWidget* window);

// Gives a shown window of ours the keyboard focus again at once. Qt's activation is stamped with
// the time of the last event Qt saw, and the X server ignores a focus change older than its own
// last one (such as the one it made itself when the window was unmapped); a window manager is
// asked through Qt's activation as well.
void takeKeyboardFocus(QWidget* window);

} // namespace orvo
