#include "platform/desktop/desktop_capture.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include "platform/desktop/x11_display.h"
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

namespace orvo {

namespace {

struct XImageDeleter {
    void operator()(XImage* image) const { XDestroyImage(image); }
};
using XImagePtr = std::unique_ptr<XImage, XImageDeleter>;

// One channel of a pixel from its mask, as 8 bits.
inline std::uint8_t channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const unsigned long value = (pixel & mask) >> shift;
    return bits >= 8 ? std::uint8_t(value >> (bits - 8)) : std::uint8_t(value * 255 / ((1ul << bits) - 1));
}

void copyXImage(const XImage& image, Bitmap& into, int dx, int dy)
{
    const bool fast = image.bits_per_pixel == 32 && image.red_mask == 0xff0000 && image.green_mask == 0xff00 &&
                      image.blue_mask == 0xff && image.byte_order == LSBFirst;
    for (int y = 0; y < image.height; ++y) {
        std::uint8_t* out = into.scanLine(dy + y) + std::size_t(dx) * 4;
        if (fast) {
            const auto* in = reinterpret_cast<const std::uint8_t*>(image.data) + std::size_t(y) * image.bytes_per_line;
            for (int x = 0; x < image.width; ++x, in += 4, out += 4) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
                out[3] = 255;
            }
            continue;
        }
        for (int x = 0; x < image.width; ++x, out += 4) {
            const unsigned long pixel = XGetPixel(const_cast<XImage*>(&image), x, y);
            out[0] = channel(pixel, image.red_mask);
            out[1] = channel(pixel, image.green_mask);
            out[2] = channel(pixel, image.blue_mask);
            out[3] = 255;
        }
    }
}

// Without X (another platform plugin) Qt's own grab stands in.
Bitmap captureWithQt(const QRect& rect)
{
    Bitmap result(rect.width(), rect.height(), false);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return result;
    const QRect onScreen = rect.translated(-screen->geometry().topLeft());
    const QImage shot = screen->grabWindow(0, onScreen.x(), onScreen.y(), rect.width(), rect.height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGBX8888);
    const int rows = std::min(shot.height(), rect.height());
    const int bytes = std::min(shot.width(), rect.width()) * 4;
    for (int y = 0; y < rows; ++y)
        std::memcpy(result.scanLine(y), shot.constScanLine(y), std::size_t(bytes));
    return result;
}

} // namespace

Bitmap captureScreenRect(const QRect& screenRect)
{
    if (screenRect.isEmpty())
        return Bitmap();
    Display* display = x11Display();
    if (!display)
        return captureWithQt(screenRect);

    Bitmap result(screenRect.width(), screenRect.height(), false); // opaque black
    const Window root = DefaultRootWindow(display);
    XWindowAttributes rootAttributes{};
    if (!XGetWindowAttributes(display, root, &rootAttributes))
        return result;
    // XGetImage fails for a rectangle that leaves the root window: take the part inside it.
    const QRect inside = screenRect.intersected(QRect(0, 0, rootAttributes.width, rootAttributes.height));
    if (inside.isEmpty())
        return result;
    XImagePtr image(XGetImage(display, root, inside.x(), inside.y(), unsigned(inside.width()),
                              unsigned(inside.height()), AllPlanes, ZPixmap));
    if (!image)
        return result;
    copyXImage(*image, result, inside.x() - screenRect.x(), inside.y() - screenRect.y());
    return result;
}

} // namespace orvo
