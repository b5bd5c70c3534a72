/*
 * Plays the user, the programs and the window manager's surroundings on a real X server, so that
 * tests can compare what was done with what arrived. Input is injected through XTEST; windows on
 * connections of their own log the events they receive, and a RECORD context logs keys whichever
 * window gets them. The logs are not filled in the background: they are brought up to date when
 * read, which is why conditions are polled through WaitUntil while Qt's events keep running. A
 * display, window, listener or openbox that cannot be had makes the constructor throw.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "monitor/x11_test_desktop.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstring>
#include <filesystem>

#include "monitor/x11/x11_error_trap.h"
#include <sstream>
#include <stdexcept>

namespace orvo::test {

namespace {

// Reads a property that holds a single window id. A missing property, another type or a window
// that no longer exists gives None.
Window WindowProperty(Display* display, Window window, const char* name)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, name, False);
    Window value = None;
    // A window manager that has ended leaves its check window's number behind on the root.
    x11::X11ErrorTrap trap(display);
    // Asks for one 32-bit item and only for the window type; for a property of another type the
    // server reports that type and returns no items.
    const int status =
        XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data);
    // The sync comes first so that an error for a vanished window has arrived before the result is
    // used. Xlib hands out 32-bit items as unsigned longs, eight bytes each on 64-bit systems,
    // hence the cast.
    if (trap.Sync() == Success && status == Success && type == XA_WINDOW && count == 1)
        value = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
    // Xlib may allocate the buffer even when there are no items, so freeing depends on the pointer
    // and not on the success above.
    if (data != nullptr)
        XFree(data);
    return value;
}

// The caller owns the connection and has to close it.
Display* OpenOrThrow()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        throw std::runtime_error("cannot open the X display; run the tests through ./test.sh");
    return display;
}

} // namespace

bool WaitUntil(const std::function<bool()>& reached, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        // Queued Qt events are handled on this thread before each check, so a condition may depend
        // on them.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (reached())
            return true;
        // Tested after the condition, so the condition is tried at least once, even with a timeout
        // of zero, and success on the last try still counts.
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(2);
    }
}

void Settle(int ms)
{
    // A condition that cannot be met makes this run the event loop for the whole time, unlike a
    // plain sleep.
    WaitUntil([] { return false; }, ms);
}

std::ptrdiff_t OpenDescriptors()
{
    // Reading the directory opens a descriptor that is counted as well. It is in every count, so
    // only differences between two counts mean anything.
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator{});
}

TestClient::TestClient(int x, int y, int width, int height, Kind kind) : FDisplay(OpenOrThrow())
{
    XSetWindowAttributes attributes{};
    // The structure events are needed for the wait for mapping below; the others are what the log
    // records.
    attributes.event_mask =
        ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask | KeyReleaseMask | StructureNotifyMask;
    attributes.background_pixel = WhitePixel(FDisplay, DefaultScreen(FDisplay));
    // An unmanaged window bypasses the window manager, which then neither frames, moves nor
    // activates it.
    attributes.override_redirect = kind == Unmanaged ? True : False;
    FWindow = XCreateWindow(FDisplay, DefaultRootWindow(FDisplay), x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                            CWEventMask | CWBackPixel | CWOverrideRedirect, &attributes);
    // A window manager places the window where the test says.
    XSizeHints hints{};
    // Marks position and size as the user's choice, which managers generally respect. The hints
    // have to be set before mapping, as that is when a manager reads them.
    hints.flags = USPosition | USSize;
    hints.x = x;
    hints.y = y;
    hints.width = width;
    hints.height = height;
    XSetWMNormalHints(FDisplay, FWindow, &hints);
    XMapRaised(FDisplay, FWindow);
    XSync(FDisplay, False);
    // Under a window manager the map request is redirected and carried out later, so the sync
    // above is not enough. Only structure events are taken from the queue here; input events stay
    // for the log.
    const bool mapped = WaitUntil([this] {
        XEvent event;
        while (XCheckWindowEvent(FDisplay, FWindow, StructureNotifyMask, &event))
            if (event.type == MapNotify)
                return true;
        return false;
    });
    if (!mapped)
        throw std::runtime_error("a test window was not mapped");
}

TestClient::~TestClient()
{
    XDestroyWindow(FDisplay, FWindow);
    XCloseDisplay(FDisplay);
}

const std::vector<TestClient::Received>& TestClient::Events()
{
    // A round trip: whatever the server sent this client before answering is in the queue
    // afterwards. False keeps those events instead of discarding them.
    XSync(FDisplay, False);
    while (XPending(FDisplay) > 0) {
        XEvent event;
        XNextEvent(FDisplay, &event);
        switch (event.type) {
        case ButtonPress:
        case ButtonRelease:
            // Root coordinates are stored, so the log can be compared directly with the positions
            // given to the user, wherever the window lies.
            FEvents.push_back({event.type, event.xbutton.button, event.xbutton.x_root, event.xbutton.y_root});
            break;
        case MotionNotify:
            // Motion has no button, so its detail is zero and a search for it has to ask for zero.
            FEvents.push_back({event.type, 0, event.xmotion.x_root, event.xmotion.y_root});
            break;
        case KeyPress:
        case KeyRelease:
            FEvents.push_back({event.type, event.xkey.keycode, event.xkey.x_root, event.xkey.y_root});
            break;
        default:
            break;
        }
    }
    return FEvents;
}

std::vector<TestClient::Received> TestClient::PointerEvents()
{
    std::vector<Received> pointer;
    for (const Received& event : Events())
        if (event.type == ButtonPress || event.type == ButtonRelease || event.type == MotionNotify)
            pointer.push_back(event);
    return pointer;
}

// Reads new events on each call and can therefore be polled. It also matches old entries, so a
// test clears the log before waiting for a repeated event. The detail is a button number or a
// keycode, depending on the type.
bool TestClient::Got(int type, unsigned detail)
{
    for (const auto& event : Events())
        if (event.type == type && event.detail == detail)
            return true;
    return false;
}

TestUser::TestUser() : FDisplay(OpenOrThrow()) {}

TestUser::~TestUser()
{
    XCloseDisplay(FDisplay);
}

void TestUser::MoveTo(int x, int y)
{
    // Screen -1 means the one the pointer is on. After the sync the server has handled the motion,
    // but other clients may not have read it yet.
    XTestFakeMotionEvent(FDisplay, -1, x, y, CurrentTime);
    XSync(FDisplay, False);
}

void TestUser::Button(unsigned button, bool down)
{
    XTestFakeButtonEvent(FDisplay, button, down ? True : False, CurrentTime);
    XSync(FDisplay, False);
}

void TestUser::Wheel(unsigned button)
{
    // X reports one wheel step as a press and release of a button, 4 for up and 5 for down.
    Button(button, true);
    Button(button, false);
}

void TestUser::Tap(KeySym key)
{
    // Only the key is pressed, without modifiers: a symbol that needs Shift would come out as the
    // key's unshifted one.
    const KeyCode code = XKeysymToKeycode(FDisplay, key);
    XTestFakeKeyEvent(FDisplay, code, True, CurrentTime);
    XTestFakeKeyEvent(FDisplay, code, False, CurrentTime);
    XSync(FDisplay, False);
}

void TestUser::Drag(const std::vector<std::pair<int, int>>& points)
{
    // There has to be at least one point. The pointer is placed before the press, so that motion
    // is not part of the drag; with points 200,200 and 250,250 the order is move, press, move,
    // release.
    MoveTo(points.front().first, points.front().second);
    Button(Button1, true);
    for (std::size_t i = 1; i < points.size(); ++i)
        MoveTo(points[i].first, points[i].second);
    Button(Button1, false);
}

void TestUser::Focus(Window window)
{
    // The server refuses the focus to a window that is not viewable; a test window is mapped by
    // the time its constructor returns.
    XSetInputFocus(FDisplay, window, RevertToParent, CurrentTime);
    XSync(FDisplay, False);
}

// RECORD needs two connections: the data one is taken up by the recording, so the context is
// created, disabled and freed through the control one.
KeyListener::KeyListener() : FControl(OpenOrThrow()), FData(OpenOrThrow())
{
    XRecordRange* keys = XRecordAllocRange();
    keys->device_events.first = KeyPress;
    keys->device_events.last = KeyRelease;
    XRecordClientSpec everyone = XRecordAllClients;
    FContext = XRecordCreateContext(FControl, 0, &everyone, 1, &keys, 1);
    XFree(keys);
    // The context has to exist on the server before the other connection names it, since requests
    // on different connections have no order between them.
    XSync(FControl, False);
    if (FContext == 0 || XRecordEnableContextAsync(FData, FContext, &KeyListener::Intercept,
                                                   reinterpret_cast<XPointer>(this)) == 0)
        throw std::runtime_error("the test's RECORD listener could not start");
    // Enabling returns at once and the start is announced through the callback. Keys pressed
    // before that would be lost, so the constructor waits for it.
    if (!WaitUntil([this] {
            XRecordProcessReplies(FData);
            return FStarted;
        }))
        throw std::runtime_error("the test's RECORD listener did not start");
}

KeyListener::~KeyListener()
{
    // The recording is stopped through the control connection, then the context is freed, and the
    // sync makes sure the server has done both before either connection closes.
    XRecordDisableContext(FControl, FContext);
    XRecordFreeContext(FControl, FContext);
    XSync(FControl, False);
    XCloseDisplay(FData);
    XCloseDisplay(FControl);
}

void KeyListener::Intercept(XPointer closure, XRecordInterceptData* data)
{
    auto* self = reinterpret_cast<KeyListener*>(closure);
    if (data->category == XRecordStartOfData) {
        // The length counts units of four bytes, so a core event of 32 bytes needs at least eight
        // of them; shorter data is ignored.
        self->FStarted = true;
    } else if (data->category == XRecordFromServer && data->data_len * 4 >= sizeof(xEvent)) {
        xEvent event;
        // Copied because the raw data need not be aligned for the event structure.
        std::memcpy(&event, data->data, sizeof event);
        // The top bit only marks events made by SendEvent and is masked off to get the type.
        const int type = event.u.u.type & 0x7f;
        // Looks up the unshifted symbol whatever modifiers are held, so each physical key has one
        // name in the log, for its press and its release alike.
        const KeySym symbol = XkbKeycodeToKeysym(self->FControl, event.u.u.detail, 0, 0);
        self->FStrokes.emplace_back(symbol, type == KeyPress);
    }
    // Each block handed to the callback has to be freed by it, including the start notice and
    // ignored data.
    XRecordFreeData(data);
}

const std::vector<KeyListener::Stroke>& KeyListener::Strokes()
{
    XRecordProcessReplies(FData);
    return FStrokes;
}

bool KeyListener::WaitForStrokes(std::size_t count)
{
    // More strokes than asked for also satisfy the wait, so callers compare the full list
    // afterwards.
    return WaitUntil([this, count] { return Strokes().size() >= count; });
}

OpenboxSession::OpenboxSession() : FDisplay(OpenOrThrow())
{
    FProcess.setProgram("openbox");
    FProcess.setArguments({"--sm-disable"});
    FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    FProcess.start();
    if (!FProcess.waitForStarted(5000))
        throw std::runtime_error("openbox did not start (is the package installed?)");
    if (!WaitUntil([this] { return Managing(); }))
        throw std::runtime_error("openbox did not take over the screen");
    // openbox announces itself before its start-up is over, and a window mapped in between is
    // lost: it has taken over once it frames a window mapped now. A probe it missed is replaced.
    Window probe = None;
    QElapsedTimer mapped;
    const bool framed = WaitUntil([&] {
        // A probe gets 500 ms to be framed. Waiting longer would be no use if it was mapped while
        // openbox was not yet listening.
        if (probe != None && mapped.elapsed() > 500) {
            XDestroyWindow(FDisplay, probe);
            probe = None;
        }
        if (probe == None) {
            probe = XCreateSimpleWindow(FDisplay, DefaultRootWindow(FDisplay), 0, 0, 10, 10, 0, 0, 0);
            XMapWindow(FDisplay, probe);
            XSync(FDisplay, False);
            mapped.start();
        }
        Window root = None, parent = None, *children = nullptr;
        unsigned count = 0;
        // A managing window manager moves the window into a frame of its own, so a parent other
        // than the root shows that it was handled.
        const bool reparented = XQueryTree(FDisplay, probe, &root, &parent, &children, &count) && parent != root;
        if (children)
            XFree(children);
        return reparented;
    });
    // The condition has run at least once and leaves a probe behind each time, so there is one to
    // destroy on success and on timeout.
    XDestroyWindow(FDisplay, probe);
    XSync(FDisplay, False);
    if (!framed)
        throw std::runtime_error("openbox did not frame a new window");
}

OpenboxSession::~OpenboxSession()
{
    // Asked to end first, so that it can let go of the screen properly, and killed only if it
    // takes more than five seconds.
    FProcess.terminate();
    if (!FProcess.waitForFinished(5000)) {
        FProcess.kill();
        FProcess.waitForFinished(5000);
    }
    XCloseDisplay(FDisplay);
}

bool OpenboxSession::Managing()
{
    const Window root = DefaultRootWindow(FDisplay);
    const Window check = WindowProperty(FDisplay, root, "_NET_SUPPORTING_WM_CHECK");
    // By the desktop conventions the root names a check window that names itself. The second look
    // is what rejects a number left over from a manager that has ended.
    return check != None && WindowProperty(FDisplay, check, "_NET_SUPPORTING_WM_CHECK") == check;
}

Window ActiveWindow(Display* display)
{
    return WindowProperty(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW");
}

void RequestActivation(Display* display, Window window)
{
    // This is only a request to the manager, sent to the root with the masks a manager listens on.
    // It returns before anything is activated, so callers wait for ActiveWindow to change.
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    request.xclient.format = 32;
    // Managers may refuse activation asked for by ordinary programs to prevent focus stealing, but
    // usually obey a pager.
    request.xclient.data.l[0] = 2; // from a pager
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &request);
    XSync(display, False);
}

std::pair<int, int> ScreenOrigin(Display* display, Window window)
{
    int x = 0;
    int y = 0;
    Window child = None;
    // Translates the top left corner of the window's contents, so a frame added by the manager is
    // already accounted for.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y};
}

std::string Describe(const std::vector<TestClient::Received>& events)
{
    std::ostringstream out;
    for (const auto& event : events) {
        // Key presses and releases share one name. A press of button 1 reads as press(1)@400,300.
        const char* name = event.type == ButtonPress     ? "press"
                           : event.type == ButtonRelease ? "release"
                           : event.type == MotionNotify  ? "motion"
                                                         : "key";
        out << name << "(" << event.detail << ")@" << event.x << "," << event.y << " ";
    }
    return out.str();
}

std::string Describe(const std::vector<KeyListener::Stroke>& strokes)
{
    std::ostringstream out;
    for (const auto& [symbol, down] : strokes) {
        // Gives null for a symbol without a name, which must not be put into the stream.
        const char* name = XKeysymToString(symbol);
        out << (name != nullptr ? name : "?") << (down ? " down, " : " up, ");
    }
    return out.str();
}

} // namespace orvo::test
