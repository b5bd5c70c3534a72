#pragma once
// The test's own X clients on the Xvfb of ./test.sh: other programs with a window each, the user's
// hand on mouse and keyboard (XTEST), and a RECORD listener that sees what keys reach the server.
// Qt before Xlib: Xlib's macros (None, Bool, Status) break Qt's headers.
#include <QProcess>

#include <X11/Xlib.h>
#include <X11/extensions/record.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace orvo::test {

// Runs the Qt event loop (the monitor's hooks run from it) until `reached` holds; false on timeout.
bool WaitUntil(const std::function<bool()>& reached, int timeoutMs = 15000);
// Runs the event loop for a while: for checks that something did not happen.
void Settle(int ms = 250);
// Open file descriptors of this process: each X connection holds one.
std::ptrdiff_t OpenDescriptors();

// One X client with one window, selecting the pointer and key events a program would get.
class TestClient {
public:
    struct Received {
        int type;        // ButtonPress, ButtonRelease, MotionNotify, KeyPress, KeyRelease
        unsigned detail; // button or key code
        int x;           // root position
        int y;
        bool operator==(const Received&) const = default;
    };

    // Unmanaged: override-redirect, a window the window manager neither frames nor focuses.
    enum Kind { Managed, Unmanaged };
    TestClient(int x, int y, int width, int height, Kind kind = Managed);
    ~TestClient();
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    Display* display() const { return FDisplay; }
    Window window() const { return FWindow; }
    // Reads what has arrived; returns everything received since the last Clear.
    const std::vector<Received>& Events();
    std::vector<Received> PointerEvents();
    // Forgets everything that has arrived so far.
    void Clear()
    {
        Events();
        FEvents.clear();
    }
    bool Got(int type, unsigned detail);

private:
    Display* FDisplay;
    Window FWindow;
    std::vector<Received> FEvents;
};

// The user: moves, buttons and keys through XTEST, each one sent to the server at once.
class TestUser {
public:
    TestUser();
    ~TestUser();
    TestUser(const TestUser&) = delete;
    TestUser& operator=(const TestUser&) = delete;

    Display* display() const { return FDisplay; }
    void MoveTo(int x, int y);
    void Button(unsigned button, bool down);
    void Wheel(unsigned button); // one notch: press and release
    void Tap(KeySym key);        // press and release
    void Drag(const std::vector<std::pair<int, int>>& points); // left button, press at the first
    void Focus(Window window);

private:
    Display* FDisplay;
};

// Sees every key event the server processes, as key symbol and direction.
class KeyListener {
public:
    using Stroke = std::pair<KeySym, bool>; // symbol, down
    KeyListener();
    ~KeyListener();
    KeyListener(const KeyListener&) = delete;
    KeyListener& operator=(const KeyListener&) = delete;

    const std::vector<Stroke>& Strokes();
    bool WaitForStrokes(std::size_t count);
    void Clear()
    {
        Strokes();
        FStrokes.clear();
    }

private:
    static void Intercept(XPointer closure, XRecordInterceptData* data);

    Display* FControl;
    Display* FData;
    XRecordContext FContext = 0;
    bool FStarted = false;
    std::vector<Stroke> FStrokes;
};

// openbox, started for the tests that need a window manager and stopped again by the destructor.
class OpenboxSession {
public:
    OpenboxSession();
    ~OpenboxSession();
    OpenboxSession(const OpenboxSession&) = delete;
    OpenboxSession& operator=(const OpenboxSession&) = delete;

    // Whether openbox has taken over the screen and announced itself.
    bool Managing();

private:
    QProcess FProcess;
    Display* FDisplay;
};

// The window manager's active window (_NET_ACTIVE_WINDOW), None without one.
Window ActiveWindow(Display* display);
// Asks the window manager to activate a window, as a pager would.
void RequestActivation(Display* display, Window window);
// Where a window's top-left pixel is on the screen.
std::pair<int, int> ScreenOrigin(Display* display, Window window);

std::string Describe(const std::vector<TestClient::Received>& events);
std::string Describe(const std::vector<KeyListener::Stroke>& strokes);

} // namespace orvo::test
