#pragma once
// The see-through of the locked main window: wherever no layer, marker or picker is drawn, the
// screen behind the window shows.
//
// With a compositing manager (and a window made with an alpha channel) the surface's background
// simply becomes transparent and the compositor blends every pixel. Without one, X can only cut
// the window's shape: the surface is painted over the window colour clBtnFace and the window keeps
// exactly the pixels that differ from it — the colour key the program was designed with. The
// shape follows every repaint of the surface.
#include "image/bitmap.h"
#include "image/color.h"

#include <QObject>
#include <QRegion>

class QWidget;

namespace orvo {

class DrawingSurface;

// clBtnFace: the main window's colour, and the colour key of the see-through.
inline constexpr Rgba kWindowColorKey{240, 240, 240, 255};

// The pixels of `picture` whose colour is not `key` (alpha is not looked at). For a picture of
// device pixels (`ratio` above 1) the region is in device-independent pixels: each one that holds
// such a device pixel.
QRegion regionOutsideColorKey(const Bitmap& picture, Rgba key, double ratio = 1.0);

class MainWindowSeeThrough : public QObject {
public:
    MainWindowSeeThrough(QWidget* window, DrawingSurface* surface, bool alphaVisual);

    // Locked: see-through on. Call after layer 0 was hidden.
    void start();
    // Unlocked: the window is whole and opaque again.
    void stop();
    bool active() const { return m_active; }
    // Whether the see-through is the cut shape (no compositor) rather than per-pixel alpha.
    bool cutsShape() const { return m_active && m_cutShape; }
    // The shape in force while cutting it (window coordinates); empty otherwise.
    QRegion shape() const { return cutsShape() ? m_shape : QRegion(); }
    // Recomputes the shape now (it is otherwise recomputed after each repaint of the surface).
    void updateShape();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRegion drawnRegion() const;

    QWidget* m_window;
    DrawingSurface* m_surface;
    bool m_alphaVisual;
    bool m_active = false;
    bool m_cutShape = false;
    bool m_updatePending = false;
    QRegion m_shape;
};

} // namespace orvo
