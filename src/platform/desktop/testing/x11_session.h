#pragma once
// Real X input and real helper programs for GUI tests under Xvfb.
//
// Clicks are injected with XTEST at screen positions, so they travel through the X server like
// a user's: shapes, input-transparent windows and stacking decide which window gets them (a
// QTest click goes straight to the widget and proves nothing about that).
#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace orvo::testing {

// A screen position as Qt gives it (device-independent pixels) in X's native pixels: with Qt's
// high-DPI scaling (a device pixel ratio above 1) they are finer.
QPoint nativeScreenPos(const QPoint& screenPos);

// Moves the pointer and presses/releases `button` (1 left, 2 middle, 3 right) at a screen
// position (Qt's), then lets Qt deliver what arrived.
void moveMouseTo(const QPoint& screenPos);
void pressMouseAt(const QPoint& screenPos, int button = 1);
void releaseMouseAt(const QPoint& screenPos, int button = 1);
void clickAt(const QPoint& screenPos, int button = 1);
// Two clicks at a screen position sent together, so that the server stamps them well inside the
// double-click interval however busy the machine is.
void doubleClickAt(const QPoint& screenPos, int button = 1);

// Presses and releases the key of X key symbol `keysym` (XK_m, XK_Escape…), with Shift held when
// asked, to whichever window has the keyboard focus; then lets Qt deliver what arrived.
void tapKey(unsigned long keysym, bool shift = false);

// How long a GUI test waits for what it needs before it gives up: long enough for a loaded machine
// and a sanitizer build, never a time the test relies on.
inline constexpr int kPatientWaitMs = 15000;

// Processes events until `done` answers true or `timeoutMs` passed; returns `done()`.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = kPatientWaitMs);

// Returns once every event the X server made before this call (the input faked so far, the
// expose and map events of what was shown) has reached Qt and been handed to the widgets: a
// marker property is changed on a window of ours and its notification awaited, which the server
// sends after everything before it. False when it did not come back within `timeoutMs`.
bool syncWithServer(int timeoutMs = kPatientWaitMs);

// Counts the events of one type that reach an object, for as long as it lives: a condition to
// wait for where nothing else shows that an event has come.
class EventCounter : public QObject {
public:
    EventCounter(QObject* watched, QEvent::Type type) : m_watched(watched), m_type(type)
    {
        watched->installEventFilter(this);
    }
    ~EventCounter() override { m_watched->removeEventFilter(this); }
    int count() const { return m_count; }
    bool eventFilter(QObject*, QEvent* event) override
    {
        m_count += event->type() == m_type;
        return false;
    }

private:
    QObject* m_watched;
    QEvent::Type m_type;
    int m_count = 0;
};

// Shows the window and waits until X has mapped it and Qt saw it exposed.
bool showAndWait(QWidget* window, int timeoutMs = kPatientWaitMs);

// A helper program (xcompmgr, openbox) that runs for the lifetime of the object.
class HelperProgram {
public:
    HelperProgram(const QString& program, const QStringList& arguments, std::function<bool()> ready);
    ~HelperProgram();
    HelperProgram(const HelperProgram&) = delete;
    HelperProgram& operator=(const HelperProgram&) = delete;
    // False when the program is not installed or did not become ready.
    bool running() const { return m_ready; }

private:
    QProcess m_process;
    bool m_ready = false;
};

// Whether a window manager runs on the display: it names its check window on the root window.
bool windowManagerRunning();

// xcompmgr, the compositing manager: translucent windows are blended while it runs.
std::unique_ptr<HelperProgram> startCompositor();
// openbox, a window manager that honours _NET_WM_STATE_ABOVE and _NET_WM_MOVERESIZE.
std::unique_ptr<HelperProgram> startWindowManager();

} // namespace orvo::testing
