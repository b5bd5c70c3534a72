#include "platform/desktop/testing/x11_session.h"

#include "platform/desktop/window_effects.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "platform/desktop/x11_display.h" // after Qt: Xlib defines None, Bool, ...

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace orvo::testing {

namespace {

Display* display() { return x11Display(); }

void settle()
{
    if (Display* d = display())
        XSync(d, False);
    // Give the server's events time to come back and Qt time to hand them out.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(10);
    }
}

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
    if (!m_process.waitForStarted(3000))
        return;
    m_ready = waitUntil(ready, 5000);
    // Ready flags are set early in a manager's start; give it time to finish taking over.
    if (m_ready)
        waitUntil([] { return false; }, 500);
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

std::unique_ptr<HelperProgram> startCompositor()
{
    return std::make_unique<HelperProgram>(QStringLiteral("xcompmgr"), QStringList{}, [] { return compositorRunning(); });
}

std::unique_ptr<HelperProgram> startWindowManager()
{
    auto wmRunning = [] {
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
    };
    return std::make_unique<HelperProgram>(QStringLiteral("openbox"), QStringList{QStringLiteral("--sm-disable")},
                                           wmRunning);
}

} // namespace orvo::testing
