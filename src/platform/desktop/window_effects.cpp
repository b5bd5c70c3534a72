#include "platform/desktop/window_effects.h"

#include "platform/desktop/row_runs.h"

#include "image/bitmap.h"
#include "image/qt/qimage_convert.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include "platform/desktop/x11_display.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace orvo {

namespace {

const char* const kOverlayName = "orvoLayeredLook";

// The window's look: a child over every other child that paints the layered image in place of
// what the controls paint themselves. It takes no mouse input, so the controls beneath still
// get their clicks, hovers and hints.
class LayeredLook : public QWidget {
public:
    explicit LayeredLook(QWidget* form) : QWidget(form)
    {
        setObjectName(QString::fromLatin1(kOverlayName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    void setImage(const QImage& image)
    {
        m_image = image;
        // In device-independent pixels: a picture of the device pixels covers the same window.
        setGeometry(QRect(QPoint(0, 0), image.deviceIndependentSize().toSize()));
        raise();
        show();
        update();
    }
    const QImage& image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setClipRegion(event->region());
        painter.fillRect(rect(), Qt::transparent);
        painter.drawImage(0, 0, m_image);
    }

private:
    QImage m_image;
};

LayeredLook* lookOf(const QWidget* form)
{
    return form ? form->findChild<LayeredLook*>(QString::fromLatin1(kOverlayName), Qt::FindDirectChildrenOnly)
                : nullptr;
}

// Paints the form's visible controls (not the look itself) over `canvas`, as the form would
// show them, without erasing what is already there.
void paintControls(QWidget* form, QImage& canvas)
{
    QPainter painter(&canvas);
    for (QObject* object : form->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isWindow() || child->isHidden() || child == lookOf(form))
            continue;
        // A widget rendered on its own gets a background unless told not to; on the form only
        // the controls that fill their background have one.
        QWidget::RenderFlags flags = QWidget::DrawChildren;
        if (child->autoFillBackground())
            flags |= QWidget::DrawWindowBackground;
        child->render(&painter, child->pos(), QRegion(), flags);
    }
}

bool isCreated(const QWidget* window) { return window->testAttribute(Qt::WA_WState_Created) && window->windowHandle(); }

// Changes one window flag without hiding the window (QWidget::setWindowFlags would unmap it).
void setWindowFlagInPlace(QWidget* window, Qt::WindowType flag, bool on)
{
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(flag, on);
    if (isCreated(window)) {
        window->overrideWindowFlags(flags);
        window->windowHandle()->setFlags(flags);
    } else {
        window->setWindowFlags(flags);
    }
}

} // namespace

void prepareLayeredWindow(QWidget* form)
{
    // In place: QWidget::setWindowFlag would hide a window that is already up.
    if (!form->windowFlags().testFlag(Qt::FramelessWindowHint))
        setWindowFlagInPlace(form, Qt::FramelessWindowHint, true);
    form->setAttribute(Qt::WA_TranslucentBackground);
    form->setAttribute(Qt::WA_NoSystemBackground);
    if (!lookOf(form))
        new LayeredLook(form);
}

void updateLayeredFromPicture(QWidget* form, const QImage& picture, QImage& layered)
{
    if (!form)
        return;
    if (!lookOf(form))
        prepareLayeredWindow(form);
    form->setFixedSize(picture.deviceIndependentSize().toSize());

    // A picture of the device pixels (its device pixel ratio set) keeps its ratio through the
    // conversions below, so the controls are painted over it at the screen's own resolution.
    QImage canvas = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    paintControls(form, canvas);

    if (picture.hasAlphaChannel()) {
        const QImage alpha = picture.convertToFormat(QImage::Format_ARGB32);
        canvas = canvas.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < canvas.height(); ++y) {
            auto* pixels = reinterpret_cast<QRgb*>(canvas.scanLine(y));
            const auto* source = reinterpret_cast<const QRgb*>(alpha.constScanLine(y));
            for (int x = 0; x < canvas.width(); ++x) {
                const int a = qAlpha(source[x]);
                const QRgb painted = pixels[x];
                pixels[x] = qRgba(premultiplyChannel(qRed(painted), a), premultiplyChannel(qGreen(painted), a),
                                  premultiplyChannel(qBlue(painted), a), a);
            }
        }
        // The bytes are premultiplied already: only the format's name changes.
        canvas.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
        layered = canvas;
    } else {
        layered = canvas.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    pushLayeredBitmap(form, layered, 255);
}

void updateLayeredFromPicture(QWidget* form, const Bitmap& picture, QImage& layered)
{
    updateLayeredFromPicture(form, toQImage(picture), layered);
}

void pushLayeredBitmap(QWidget* form, const QImage& layered, int constantAlpha)
{
    if (!form || layered.isNull())
        return;
    if (!lookOf(form))
        prepareLayeredWindow(form);
    QImage shown = layered.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    constantAlpha = std::clamp(constantAlpha, 0, 255);
    if (constantAlpha < 255) {
        // Premultiplied pixels scale as a whole: every channel by the same factor.
        for (int y = 0; y < shown.height(); ++y) {
            std::uint8_t* bytes = shown.scanLine(y);
            for (int i = 0; i < shown.width() * 4; ++i)
                bytes[i] = std::uint8_t(premultiplyChannel(bytes[i], constantAlpha));
        }
    }
    lookOf(form)->setImage(shown);
    QRegion shape = regionFromAlpha(shown);
    if (shape.isEmpty())
        shape = QRegion(-1, -1, 1, 1); // nothing visible: a shape outside the window, not "no shape"
    setWindowShape(form, shape);
}

QImage layeredBitmapOf(const QWidget* form)
{
    const LayeredLook* look = lookOf(form);
    return look ? look->image() : QImage();
}

namespace {

// The shape of a picture of device pixels, in the device-independent pixels a window's shape is
// given in: every such pixel that holds a visible device pixel belongs to it, so the shape covers
// all that is seen and nothing more than the part of a pixel beside it.
QRegion deviceIndependentRegionFromAlpha(const QImage& argb, int threshold)
{
    const qreal ratio = argb.devicePixelRatio();
    const QSize size(int(std::ceil(argb.width() / ratio)), int(std::ceil(argb.height() / ratio)));
    std::vector<char> seen(std::size_t(size.width()));
    return rowRunsRegion(size, [&](int y) {
        std::fill(seen.begin(), seen.end(), 0);
        const int firstRow = int(std::floor(y * ratio));
        const int endRow = std::min(argb.height(), std::max(firstRow + 1, int(std::ceil((y + 1) * ratio))));
        for (int row = firstRow; row < endRow; ++row) {
            const auto* pixels = reinterpret_cast<const QRgb*>(argb.constScanLine(row));
            for (int x = 0; x < argb.width(); ++x)
                if (qAlpha(pixels[x]) > threshold)
                    seen[std::size_t(std::min(size.width() - 1, int(x / ratio)))] = 1;
        }
        return [&seen](int x) { return seen[std::size_t(x)] != 0; };
    });
}

} // namespace

QRegion regionFromAlpha(const QImage& image, int threshold)
{
    if (image.isNull())
        return QRegion();
    if (!image.hasAlphaChannel())
        return QRegion(QRect(QPoint(0, 0), image.deviceIndependentSize().toSize()));
    const QImage argb = image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_ARGB32
                            ? image
                            : image.convertToFormat(QImage::Format_ARGB32);
    if (argb.devicePixelRatio() != 1.0)
        return deviceIndependentRegionFromAlpha(argb, threshold);
    return rowRunsRegion(argb.size(), [&](int y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        return [row, threshold](int x) { return qAlpha(row[x]) > threshold; };
    });
}

void setClickThrough(QWidget* window, bool on) { setWindowFlagInPlace(window, Qt::WindowTransparentForInput, on); }

bool isClickThrough(const QWidget* window) { return window->windowFlags().testFlag(Qt::WindowTransparentForInput); }

void setTopmost(QWidget* window, bool on)
{
    setWindowFlagInPlace(window, Qt::WindowStaysOnTopHint, on);
    if (on && window->isVisible())
        window->raise();
}

bool isTopmost(const QWidget* window) { return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

namespace {

constexpr const char* kWithdrawn = "orvoWithdrawnFromScreen";
constexpr const char* kShapeToRestore = "orvoShapeToRestore";

// A region outside the window: nothing of it shows ("no shape" would show all of it).
const QRegion kNothingShows(-1, -1, 1, 1);

void applyShape(QWidget* window, const QRegion& shape)
{
    if (shape.isEmpty()) {
        if (!window->mask().isEmpty())
            window->clearMask();
    } else if (!(window->mask() ^ shape).isEmpty()) {
        window->setMask(shape);
    }
}

// A compositing manager may go on drawing a window whose shape is empty: xcompmgr under openbox
// draws its frame, which is black where the window was. The opacity property, which compositing
// managers read (window managers copy it to their frames), makes them draw nothing of it.
constexpr const char* kOpacityToRestore = "orvoOpacityToRestore";

Atom opacityAtom(Display* display) { return XInternAtom(display, "_NET_WM_WINDOW_OPACITY", False); }

std::optional<unsigned long> compositorOpacity(Display* display, Window id)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<unsigned long> value;
    if (XGetWindowProperty(display, id, opacityAtom(display), 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        type == XA_CARDINAL && format == 32 && count == 1)
        value = *reinterpret_cast<unsigned long*>(data) & 0xffffffffUL; // Xlib hands 32-bit items as sign-extended longs
    if (data)
        XFree(data);
    return value;
}

void setCompositorOpacity(Display* display, Window id, std::optional<unsigned long> value)
{
    if (!value) {
        XDeleteProperty(display, id, opacityAtom(display));
        return;
    }
    const unsigned long cardinal = *value;
    XChangeProperty(display, id, opacityAtom(display), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&cardinal), 1);
}

Window nativeWindow(const QWidget* window)
{
    return window->windowHandle() ? static_cast<Window>(window->windowHandle()->winId()) : 0;
}

} // namespace

void setWindowShape(QWidget* window, const QRegion& shape)
{
    if (isWithdrawnFromScreen(window))
        window->setProperty(kShapeToRestore, shape);
    else
        applyShape(window, shape);
}

bool isWithdrawnFromScreen(const QWidget* window) { return window && window->property(kWithdrawn).toBool(); }

void withdrawFromScreen(QWidget* window)
{
    if (!window || !window->isVisible() || isWithdrawnFromScreen(window))
        return;
    window->setProperty(kShapeToRestore, window->mask());
    window->setProperty(kWithdrawn, true);
    window->setMask(kNothingShows);
    Display* display = x11Display();
    if (!display)
        return;
    if (const Window id = nativeWindow(window); id && compositorRunning()) {
        const std::optional<unsigned long> opacity = compositorOpacity(display, id);
        // -1: the window had none.
        window->setProperty(kOpacityToRestore, opacity ? QVariant::fromValue(qlonglong(*opacity)) : QVariant(-1));
        setCompositorOpacity(display, id, 0);
    }
    // Qt sends a shape only when it next flushes its requests, which an idle event loop may not
    // do before the caller reads the screen: the windows beneath would have no time to repaint.
    XSync(display, False);
}

void returnToScreen(QWidget* window)
{
    if (!isWithdrawnFromScreen(window))
        return;
    window->setProperty(kWithdrawn, false);
    applyShape(window, window->property(kShapeToRestore).value<QRegion>());
    window->setProperty(kShapeToRestore, QVariant());
    Display* display = x11Display();
    if (!display)
        return;
    const QVariant opacity = window->property(kOpacityToRestore);
    if (const Window id = nativeWindow(window); id && opacity.isValid())
        setCompositorOpacity(display, id, opacity.toLongLong() < 0 ? std::nullopt : std::optional(opacity.toULongLong()));
    window->setProperty(kOpacityToRestore, QVariant());
    XFlush(display);
}

bool isBackOnScreen(const QWidget* window)
{
    Display* display = x11Display();
    const Window id = window ? nativeWindow(window) : 0;
    if (!display || !id || isWithdrawnFromScreen(window))
        return !isWithdrawnFromScreen(window);
    // The window manager's frame, or the window itself where none manages it.
    Window top = id;
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, top, &root, &parent, &children, &count))
            return true;
        if (children)
            XFree(children);
        if (!parent || parent == root)
            break;
        top = parent;
    }
    Bool boundingShaped = False, clipShaped = False;
    int bx = 0, by = 0, cx = 0, cy = 0;
    unsigned int bw = 0, bh = 0, cw = 0, ch = 0;
    if (!XShapeQueryExtents(display, top, &boundingShaped, &bx, &by, &bw, &bh, &clipShaped, &cx, &cy, &cw, &ch) ||
        !boundingShaped)
        return true;
    // The window's place in its frame: the frame's shape reaches into it once the window is back.
    XWindowAttributes attributes{};
    int x = 0, y = 0;
    Window child = 0;
    if (!XGetWindowAttributes(display, id, &attributes) || !XTranslateCoordinates(display, id, top, 0, 0, &x, &y, &child))
        return true;
    const QRect inFrame(x, y, attributes.width, attributes.height);
    return QRect(bx, by, int(bw), int(bh)).intersects(inFrame);
}

bool compositorRunning()
{
    Display* display = x11Display();
    if (!display)
        return false;
    const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
    const Atom selection = XInternAtom(display, name.c_str(), False);
    return selection != None && XGetSelectionOwner(display, selection) != None;
}

void minimizeApplication()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && !window->isMinimized() && !(window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip))
            window->showMinimized();
}

void takeKeyboardFocus(QWidget* window)
{
    if (!window || !window->isVisible())
        return;
    window->activateWindow();
    Display* display = x11Display();
    if (!display || !window->windowHandle())
        return;
    // Only a viewable window may take the focus; under a window manager it is mapped a little
    // later, and the manager hands it the focus on Qt's request.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    XSync(display, False);
    XWindowAttributes attributes;
    // The QWindow's: the widget's winId() keeps naming the first X window after Qt made a new one.
    const Window id = static_cast<Window>(window->windowHandle()->winId());
    if (XGetWindowAttributes(display, id, &attributes) && attributes.map_state == IsViewable) {
        XSetInputFocus(display, id, RevertToParent, CurrentTime);
        XFlush(display);
    }
}

} // namespace orvo
