/*
 * Copies a rectangle of the screen into a bitmap of red, green, blue and a fixed 255 per pixel.
 * The rectangle is scaled to native pixels by the first screen's ratio, read from the X root
 * window (or through Qt when there is no X display), then reduced to the rectangle's own size.
 * captureScreenRect runs both halves; captureScreenNativePixels and deviceIndependentCapture offer
 * them singly, so one grab can serve at both sizes. When a read fails, the bitmap keeps its size
 * and its initial fill.
 */
#include "platform/desktop/desktop_capture.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include "image/stretch.h"
#include "platform/desktop/x11_display.h"
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>

namespace orvo {

namespace {

// XDestroyImage frees the pixel data along with the structure, so nothing may point into the image
// after its XImagePtr is gone.
struct XImageDeleter {
    void operator()(XImage* image) const { XDestroyImage(image); }
};
using XImagePtr = std::unique_ptr<XImage, XImageDeleter>;

// One channel of a pixel from its mask, as 8 bits.
inline std::uint8_t channel(unsigned long pixel, unsigned long mask)
{
    // Without this an empty mask would shift by the full width of the type, which is undefined,
    // and then divide by zero.
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const unsigned long value = (pixel & mask) >> shift;
    // Wide channels drop their low bits, narrow ones are stretched so that full scale stays 255.
    // Mask 0xf800 gives shift 11 and 5 bits: 31 becomes 31 * 255 / 31 = 255, and 16 becomes 131.
    return bits >= 8 ? std::uint8_t(value >> (bits - 8)) : std::uint8_t(value * 255 / ((1ul << bits) - 1));
}

// Writes the image with its top left corner at (dx, dy) of the target. Nothing is clipped here:
// the caller must make sure that it fits.
void copyXImage(const XImage& image, Bitmap& into, int dx, int dy)
{
    // With these masks and the low byte first, a pixel lies in memory as blue, green, red, filler,
    // so bytes can be swapped without decoding masks.
    const bool fast = image.bits_per_pixel == 32 && image.red_mask == 0xff0000 && image.green_mask == 0xff00 &&
                      image.blue_mask == 0xff && image.byte_order == LSBFirst;
    for (int y = 0; y < image.height; ++y) {
        std::uint8_t* out = into.scanLine(dy + y) + std::size_t(dx) * 4;
        if (fast) {
            // Rows are found through bytes_per_line, since X may pad them beyond width * 4.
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
            // XGetPixel handles the other depths and byte orders; it takes a non-const image but
            // only reads it.
            const unsigned long pixel = XGetPixel(const_cast<XImage*>(&image), x, y);
            out[0] = channel(pixel, image.red_mask);
            out[1] = channel(pixel, image.green_mask);
            out[2] = channel(pixel, image.blue_mask);
            out[3] = 255;
        }
    }
}

// Without X (another platform plugin) Qt's own grab stands in; it takes device-independent
// coordinates and gives native pixels.
Bitmap captureWithQt(const QRect& rect, double ratio)
{
    // Rounded the same way as in nativeRect, so both ways of capturing give the same size: 3 wide
    // at ratio 1.5 is 4.5, hence 5.
    const QSize size(int(std::lround(rect.width() * ratio)), int(std::lround(rect.height() * ratio)));
    Bitmap result(size.width(), size.height(), false);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return result;
    // grabWindow counts from the screen's own corner, while the rectangle is in global
    // coordinates.
    const QRect onScreen = rect.translated(-screen->geometry().topLeft());
    QImage shot = screen->grabWindow(0, onScreen.x(), onScreen.y(), rect.width(), rect.height())
                      .toImage()
                      .convertToFormat(QImage::Format_RGBX8888);
    // A failed grab is a null image and stays null when scaled; no row is then copied below.
    if (shot.size() != size)
        shot = shot.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const int rows = std::min(shot.height(), size.height());
    const int bytes = std::min(shot.width(), size.width()) * 4;
    for (int y = 0; y < rows; ++y)
        std::memcpy(result.scanLine(y), shot.constScanLine(y), std::size_t(bytes));
    return result;
}

// A rectangle of device-independent pixels in native pixels.
QRect nativeRect(const QRect& rect, double ratio)
{
    if (ratio == 1.0)
        return rect;
    auto n = [ratio](int v) { return int(std::lround(v * ratio)); };
    // Position and size are rounded separately, so the size never depends on where the rectangle
    // lies.
    return QRect(QPoint(n(rect.x()), n(rect.y())), QSize(n(rect.width()), n(rect.height())));
}

// The root window's pixels inside a rectangle of native pixels; black outside the screen.
Bitmap captureNative(Display* display, const QRect& screenRect)
{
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
    // The offset keeps the visible part in its place: a rectangle starting at x = -10 is read from
    // 0 and written from column 10.
    copyXImage(*image, result, inside.x() - screenRect.x(), inside.y() - screenRect.y());
    return result;
}

// Native pixels down to the device-independent size: each whole ratio × ratio block averaged
// (solid colours stay exact), any other ratio resampled.
Bitmap toDeviceIndependent(const Bitmap& native, QSize size)
{
    if (native.width() == size.width() && native.height() == size.height())
        return native;
    // Stays 0 for an empty width, which avoids the division and fails the test below. At ratio
    // 1.5, 5 native pixels for 3 give k = 1, and that is resampled too.
    const int k = size.width() > 0 ? native.width() / size.width() : 0;
    if (k < 2 || native.width() != k * size.width() || native.height() != k * size.height())
        return stretchedBicubic(native, size.width(), size.height());
    Bitmap out(size.width(), size.height(), false);
    const int block = k * k;
    for (int y = 0; y < size.height(); ++y) {
        std::uint8_t* o = out.scanLine(y);
        for (int x = 0; x < size.width(); ++x, o += 4) {
            int sum[3] = {0, 0, 0};
            for (int dy = 0; dy < k; ++dy) {
                const std::uint8_t* in = native.constScanLine(y * k + dy) + std::size_t(x) * k * 4;
                for (int dx = 0; dx < k; ++dx, in += 4)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += in[c];
            }
            for (int c = 0; c < 3; ++c)
                o[c] = std::uint8_t((sum[c] + block / 2) / block);
            o[3] = 255;
        }
    }
    return out;
}

} // namespace

double screenPixelRatio()
{
    // The cast gives null for a plain QCoreApplication as well as for no application, so screens
    // are asked for only when a GUI application exists.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 1.0;
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

Bitmap captureScreenNativePixels(const QRect& screenRect)
{
    if (screenRect.isEmpty())
        return Bitmap();
    const double ratio = screenPixelRatio();
    Display* display = x11Display();
    if (!display)
        return captureWithQt(screenRect, ratio);
    return captureNative(display, nativeRect(screenRect, ratio));
}

Bitmap deviceIndependentCapture(const Bitmap& native, QSize size) { return toDeviceIndependent(native, size); }

Bitmap captureScreenRect(const QRect& screenRect)
{
    // Checked here too, so that an empty capture never reaches the resampling with a zero or
    // negative size.
    if (screenRect.isEmpty())
        return Bitmap();
    return toDeviceIndependent(captureScreenNativePixels(screenRect), screenRect.size());
}

} // namespace orvo
