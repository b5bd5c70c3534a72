#include "app/main_window_see_through.h"

#include "platform/desktop/window_effects.h"
#include "platform/desktop/row_runs.h"
#include "image/qt/qimage_convert.h"
#include "platform/surface/drawing_surface.h"

#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvo {

namespace {

QColor toQColor(Rgba c) { return QColor(c.r, c.g, c.b); }

// X cannot be asked for "no shape at all" through Qt (an empty mask means "no mask"), so a window
// with nothing drawn keeps a single pixel outside its own area: nothing of it is visible.
const QRegion kNothingVisible(QRect(-1, -1, 1, 1));

} // namespace

QRegion regionOutsideColorKey(const Bitmap& picture, Rgba key, double ratio)
{
    const auto isKey = [key](const std::uint8_t* p) { return p[0] == key.r && p[1] == key.g && p[2] == key.b; };
    if (ratio != 1.0) {
        // A device-independent pixel is drawn where one of its device pixels is.
        const int width = int(std::ceil(picture.width() / ratio));
        const int height = int(std::ceil(picture.height() / ratio));
        std::vector<char> drawn(std::size_t(width) * std::size_t(height));
        for (int y = 0; y < picture.height(); ++y) {
            const std::uint8_t* row = picture.constScanLine(y);
            const std::size_t to = std::size_t(std::min(height - 1, int(y / ratio))) * std::size_t(width);
            for (int x = 0; x < picture.width(); ++x)
                if (!isKey(row + x * 4))
                    drawn[to + std::size_t(std::min(width - 1, int(x / ratio)))] = 1;
        }
        return rowRunsRegion(QSize(width, height), [&](int y) {
            const char* row = drawn.data() + std::size_t(y) * std::size_t(width);
            return [row](int x) { return row[x] != 0; };
        });
    }
    return rowRunsRegion(QSize(picture.width(), picture.height()), [&](int y) {
        const std::uint8_t* row = picture.constScanLine(y);
        return [row, &isKey](int x) { return !isKey(row + x * 4); };
    });
}

MainWindowSeeThrough::MainWindowSeeThrough(QWidget* window, DrawingSurface* surface, bool alphaVisual)
    : m_window(window), m_surface(surface), m_alphaVisual(alphaVisual)
{
}

void MainWindowSeeThrough::start()
{
    m_active = true;
    m_cutShape = !(m_alphaVisual && compositorRunning());
    if (m_cutShape) {
        m_surface->setBackgroundColor(toQColor(kWindowColorKey));
        m_surface->installEventFilter(this);
        m_window->installEventFilter(this);
        updateShape();
    } else {
        m_surface->setBackgroundColor(Qt::transparent);
        setWindowShape(m_window, QRegion());
    }
}

void MainWindowSeeThrough::stop()
{
    if (!m_active)
        return;
    m_active = false;
    m_surface->removeEventFilter(this);
    m_window->removeEventFilter(this);
    m_shape = QRegion();
    setWindowShape(m_window, QRegion());
    m_surface->setBackgroundColor(toQColor(kWindowColorKey));
}

QRegion MainWindowSeeThrough::drawnRegion() const
{
    QRegion region = regionOutsideColorKey(m_surface->toBitmap(), kWindowColorKey);
    // The pickers are child windows of the surface: the surface picture does not hold them. They
    // paint the surface beneath them as their background, so the colour key cuts them too.
    for (QObject* child : m_surface->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && widget->isVisible()) {
            // A grab has the device pixels of the screen.
            const QImage grabbed = widget->grab().toImage();
            region += regionOutsideColorKey(fromQImage(grabbed), kWindowColorKey, grabbed.devicePixelRatio())
                          .translated(widget->pos());
        }
    }
    return region.translated(m_surface->pos());
}

void MainWindowSeeThrough::updateShape()
{
    m_updatePending = false;
    if (!cutsShape())
        return;
    QRegion drawn = drawnRegion();
    if (drawn.isEmpty())
        drawn = kNothingVisible;
    if (drawn == m_shape)
        return;
    const QRegion uncovered = drawn - m_shape;
    m_shape = drawn;
    setWindowShape(m_window, m_shape);
    // Qt paints a shaped window only inside its shape: what the new shape uncovers has not been
    // painted yet.
    m_surface->update(uncovered.translated(-m_surface->pos()));
}

bool MainWindowSeeThrough::eventFilter(QObject* watched, QEvent* event)
{
    // Qt paints a shaped window only inside its shape, so what is drawn outside it raises no paint
    // event of the surface; the window's update request comes all the same.
    const bool repaint = (watched == m_surface && event->type() == QEvent::Paint) ||
                         (watched == m_window && event->type() == QEvent::UpdateRequest);
    if (repaint && cutsShape() && !m_updatePending) {
        m_updatePending = true;
        QTimer::singleShot(0, this, [this] { updateShape(); });
    }
    return QObject::eventFilter(watched, event);
}

QImage SeeThroughPicture(QWidget* Main, QWidget* Window, DrawingSurface* Surface)
{
    // The main window's own pixels, with the surface painted over them, kept with their alpha: a
    // window blended by a compositor is transparent where nothing is drawn, and so must be what
    // lies on it.
    const QRect place(Window->mapTo(Main, QPoint(0, 0)), Window->size());
    // In the device pixels of the screen, as the surface paints them there.
    const qreal ratio = Surface->devicePixelRatioF();
    QImage piece(place.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    piece.setDevicePixelRatio(ratio);
    if (Main->testAttribute(Qt::WA_TranslucentBackground))
        piece.fill(Qt::transparent);
    else
        piece.fill(Main->palette().color(QPalette::Window));
    QPainter painter(&piece);
    // The surface fills the main window from its top-left corner: a place in the window is the same
    // place on the surface.
    const QPoint surfaceAt = Surface->mapTo(Main, QPoint(0, 0));
    painter.drawImage(QPoint(0, 0), Surface->paintedArea(place.translated(-surfaceAt)));
    return piece;
}

void PaintSeeThrough(QWidget* Main, QWidget* Window, DrawingSurface* Surface)
{
    const QImage piece = SeeThroughPicture(Main, Window, Surface);
    QPainter painter(Window);
    // Copied, not blended: a transparent pixel of the picture leaves the window transparent there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), piece);
}

} // namespace orvo
