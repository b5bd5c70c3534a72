#include "platform/desktop/testing/x11_session.h"

#include "platform/desktop/window_effects.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "platform/desktop/x11_display.h" // after Qt: Xlib defines None, Bool, ...

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xcb/xproto.h>

namespace orvo::testing {

namespace {

Display* display() { return x11Display(); }

// Counts the notifications of a marker property on an unmapped window of ours as Qt reads them
// from its connection: the server sends them in order with every other event it makes for us.
class MarkerWatch : public QAbstractNativeEventFilter {
public:
    explicit MarkerWatch(Display* d)
        : m_window(XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0)),
          m_atom(XInternAtom(d, "ORVO_TEST_SYNC_MARKER", False))
    {
        XSelectInput(d, m_window, PropertyChangeMask);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    // Changes the marker; the count `seen()` reaches once its notification came back.
    int send(Display* d)
    {
        const unsigned char value = 0;
        XChangeProperty(d, m_window, m_atom, XA_INTEGER, 8, PropModeReplace, &value, 1);
        XFlush(d);
        return ++m_sent;
    }
    int seen() const { return m_seen; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
        if (notify->window != m_window || notify->atom != m_atom)
            return false;
        ++m_seen;
        return true;
    }

private:
    ::Window m_window;
    Atom m_atom;
    int m_sent = 0;
    int m_seen = 0;
};

void settle() { syncWithServer(); }

} // namespace

QPoint nativeScreenPos(const QPoint& screenPos)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    return QPoint(qRound(screenPos.x() * ratio), qRound(screenPos.y() * ratio));
}

void moveMouseTo(const QPoint& screenPos)
{
    Display* d = display();
    if (!d)
        return;
    const QPoint native = nativeScreenPos(screenPos);
    XTestFakeMotionEvent(d, DefaultScreen(d), native.x(), native.y(), CurrentTime);
    settle();
}

void pressMouseAt(const QPoint& screenPos, int button)
{
    moveMouseTo(screenPos);
    if (Display* d = display()) {
        XTestFakeButtonEvent(d, unsigned(button), True, CurrentTime);
        settle();
    }
}

void releaseMouseAt(const QPoint& screenPos, int button)
{
    moveMouseTo(screenPos);
    if (Display* d = display()) {
        XTestFakeButtonEvent(d, unsigned(button), False, CurrentTime);
        settle();
    }
}

void clickAt(const QPoint& screenPos, int button)
{
    pressMouseAt(screenPos, button);
    releaseMouseAt(screenPos, button);
}

void doubleClickAt(const QPoint& screenPos, int button)
{
    moveMouseTo(screenPos);
    Display* d = display();
    if (!d)
        return;
    for (int i = 0; i < 2; ++i) {
        XTestFakeButtonEvent(d, unsigned(button), True, CurrentTime);
        XTestFakeButtonEvent(d, unsigned(button), False, CurrentTime);
    }
    settle();
}

void tapKey(unsigned long keysym, bool shift)
{
    Display* d = display();
    if (!d)
        return;
    const KeyCode shiftCode = XKeysymToKeycode(d, XK_Shift_L);
    const KeyCode code = XKeysymToKeycode(d, KeySym(keysym));
    if (shift)
        XTestFakeKeyEvent(d, shiftCode, True, CurrentTime);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    if (shift)
        XTestFakeKeyEvent(d, shiftCode, False, CurrentTime);
    settle();
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(10);
    }
    return true;
}

bool syncWithServer(int timeoutMs)
{
    Display* d = display();
    if (!d || !QCoreApplication::instance())
        return false;
    // Lives as long as the application: the filter stays installed on it.
    static MarkerWatch* watch = new MarkerWatch(d);
    const int marker = watch->send(d);
    if (!waitUntil([&] { return watch->seen() >= marker; }, timeoutMs))
        return false;
    // What the widgets posted while handling those events (repaints, deferred slots).
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return true;
}

bool showAndWait(QWidget* window, int timeoutMs)
{
    window->show();
    const bool exposed = QTest::qWaitForWindowExposed(window, timeoutMs);
    settle();
    return exposed;
}

HelperProgram::HelperProgram(const QString& program, const QStringList& arguments, std::function<bool()> ready)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(program, arguments);
    if (!m_process.waitForStarted(kPatientWaitMs))
        return;
    m_ready = waitUntil(ready);
}

HelperProgram::~HelperProgram()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(2000)) {
        m_process.kill();
        m_process.waitForFinished(1000);
    }
    settle();
}

bool windowManagerRunning()
{
    Display* d = display();
    if (!d)
        return false;
    const Atom supporting = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
    if (supporting == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(d, DefaultRootWindow(d), supporting, 0, 1, False, AnyPropertyType, &type,
                                          &format, &count, &after, &data) == Success &&
                       count == 1;
    if (data)
        XFree(data);
    return found;
}

std::unique_ptr<HelperProgram> startCompositor()
{
    // Its selection is the only sign of its start a client sees: what it composes, the tests wait
    // for on the screen.
    return std::make_unique<HelperProgram>(QStringLiteral("xcompmgr"), QStringList{}, [] { return compositorRunning(); });
}

std::unique_ptr<HelperProgram> startWindowManager()
{
    // The check window is set early in the manager's start, and a window mapped before its
    // start is over is never managed: it has taken over once it frames a window mapped now
    // (reparents it into a frame of its own). A probe it missed is replaced by a new one.
    auto framesNewWindows = [probe = ::Window(0), mapped = QElapsedTimer()]() mutable {
        Display* d = display();
        if (!d)
            return false;
        if (probe && mapped.elapsed() > 500) {
            XDestroyWindow(d, probe);
            probe = 0;
        }
        if (!probe) {
            probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
            XMapWindow(d, probe);
            XSync(d, False);
            mapped.start();
        }
        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        const bool framed = XQueryTree(d, probe, &root, &parent, &children, &count) && parent != root;
        if (children)
            XFree(children);
        if (framed) {
            XDestroyWindow(d, probe);
            XSync(d, False);
        }
        return framed;
    };
    return std::make_unique<HelperProgram>(QStringLiteral("openbox"), QStringList{QStringLiteral("--sm-disable")},
                                           [=]() mutable { return windowManagerRunning() && framesNewWindows(); });
}

} // namespace orvo::testing
