// The monitor on a real X server (the Xvfb of ./test.sh), with X clients of the test's own as the
// programs beneath the overlay and XTEST as the user's hand.
#include <gtest/gtest.h>

// The desktop helpers bring Qt, which must come before Xlib's macros (None, Bool, Status).
#include "monitor/x11_test_desktop.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/record.h>
#include <X11/keysym.h>

#include <memory>
#include <vector>

#include "monitor/sys_monitor_thread.h"
#include "monitor/x11/desktop_zoom.h"
#include "monitor/x11/x11_error_trap.h"
#include "monitor/x11/x11_input_recorder.h"
#include "monitor/x11/x11_monitor_platform.h"

namespace orvo::test {
namespace {

using Received = TestClient::Received;
using Stroke = KeyListener::Stroke;

// The recorder and the simulated user need these two server extensions, so their absence is
// reported here by name, not as odd failures in the other tests.
TEST(X11ServerTest, OffersRecordAndXTest)
{
    Display* display = XOpenDisplay(nullptr);
    // An assertion that ends the test, because the queries below would dereference a null display.
    ASSERT_NE(display, nullptr) << "no X display; run the tests through ./test.sh";
    int major = 0;
    int minor = 0;
    EXPECT_NE(XRecordQueryVersion(display, &major, &minor), 0) << "Xvfb needs +extension RECORD";
    int eventBase = 0;
    int errorBase = 0;
    EXPECT_NE(XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor), 0);
    XCloseDisplay(display);
}


TEST(X11InputRecorderTest, StopFreesTheContextAndClosesTheRecordingConnection)
{
    Display* control = XOpenDisplay(nullptr);
    ASSERT_NE(control, nullptr) << "no X display; run the tests through ./test.sh";
    TestUser user;
    int seen = 0;
    // Counted only after the control connection and the user's connection are open, so what the
    // recorder opens is the only expected difference.
    const std::ptrdiff_t before = OpenDescriptors();
    {
        x11::X11InputRecorder recorder(control, [&](const x11::RecordedInput&) { ++seen; });
        ASSERT_TRUE(recorder.Start());
        // The id is kept now because the server is asked about it after Stop has ended the
        // recording.
        const XRecordContext context = recorder.Context();
        EXPECT_EQ(OpenDescriptors(), before + 1);
        user.MoveTo(33, 44);
        // The counter is checked right after this call with no waiting, so Flush itself has to
        // deliver the recorded motion to the callback.
        recorder.Flush();
        EXPECT_GT(seen, 0) << "the recording sees the user";

        recorder.Stop();
        EXPECT_EQ(OpenDescriptors(), before) << "the recording connection is closed";
        // Stays null if the server refuses the query, so the free further down is skipped unless a
        // state was handed back.
        XRecordState* state = nullptr;
        {
            // The query is expected to fail. Without the trap the X error would go to Xlib's
            // default handler, which ends the whole test process.
            x11::X11ErrorTrap trap(control);
            XRecordGetContext(control, context, &state);
            EXPECT_NE(trap.Sync(), Success) << "the server no longer knows the context";
        }
        if (state != nullptr)
            XRecordFreeState(state);
        // From here on only input made after Stop counts; the earlier motion has already been
        // checked.
        seen = 0;
        user.MoveTo(55, 66);
        // There is no event to wait for when nothing should come, so a late callback is given time
        // to show itself.
        Settle();
        EXPECT_EQ(seen, 0);
    }
    // Closed outside the inner block, because the recorder was given this connection and has to be
    // destroyed before it goes.
    XCloseDisplay(control);
}

// Every test starts with a monitor set up for Plasma's zoom and with both features still off;
// tests for another desktop replace it. The monitor works beside the test, so its effects are
// awaited with WaitUntil, or with Settle where nothing should happen.
class MonitorX11Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        user.MoveTo(10, 10); // outside every test window
        monitor = std::make_unique<TSysMonitorThread>(std::make_unique<X11MonitorPlatform>(&x11::kPlasmaZoom));
    }

    // Undo on with the keyboard hook, which needs magnifier support to have been on.
    void StartUndo(bool keepMagnifier)
    {
        // The order matters: magnifier support goes on before undo, and is dropped only once undo
        // is on. Dropping it leaves undo running without the wheel handling, so a test of the
        // replay is not disturbed by zooming.
        monitor->SetMagActive(true);
        monitor->SetUndoActive(true);
        if (!keepMagnifier)
            monitor->SetMagActive(false);
        // The switches take effect in the monitor's own time; input sent before that could be
        // missed by the recording.
        Settle();
    }

    // Waits until the window has seen the user's pointer at a position no replay goes to.
    bool SeesSentinel(TestClient& client, int x, int y)
    {
        // X delivers events to a client in order, so once this motion has arrived, whatever the
        // window was sent before it is in the log too, and a missing event is really missing. The
        // position has to differ from the current one, for instance 301,301 after 300,300, since a
        // pointer that stays put makes no motion event.
        user.MoveTo(x, y);
        return WaitUntil([&] {
            for (const Received& event : client.Events())
                if (event.type == MotionNotify && event.x == x && event.y == y)
                    return true;
            return false;
        });
    }

    // Declared before the monitor, so the monitor is destroyed first and the user's connection
    // outlives it.
    TestUser user;
    std::unique_ptr<TSysMonitorThread> monitor;
};

// Checks the exact sequence the program receives, in screen coordinates, and that a gesture is
// used up by its replay.
TEST_F(MonitorX11Test, ZReplaysTheDragBackwardsIntoTheWindowAndOnlyOnce)
{
    TestClient program(100, 100, 600, 400);
    StartUndo(false);
    user.Drag({{200, 200}, {220, 210}, {240, 220}, {260, 230}});
    user.MoveTo(400, 300); // where the cursor is when Z comes
    ASSERT_TRUE(WaitUntil([&] { return program.Got(ButtonRelease, Button1); }));
    // The original drag has to be fully logged before Clear; a straggler would otherwise be
    // mistaken for part of the replay.
    Settle();
    program.Clear();

    user.Tap(XK_z);
    // The release is the last event of a replay, so once it is there the sequence is complete and
    // can be compared as a whole.
    ASSERT_TRUE(WaitUntil([&] { return program.Got(ButtonRelease, Button1); })) << Describe(program.Events());
    // Press where the cursor is; back along the path (the release point comes twice: the move to
    // it and the release itself were recorded); release at the first point after the press.
    const std::vector<Received> expected{{ButtonPress, Button1, 400, 300}, {MotionNotify, 0, 260, 230},
                                         {MotionNotify, 0, 260, 230},      {MotionNotify, 0, 240, 220},
                                         {MotionNotify, 0, 220, 210},      {ButtonRelease, Button1, 220, 210}};
    EXPECT_EQ(program.PointerEvents(), expected) << Describe(program.Events());
    const auto z = XKeysymToKeycode(user.display(), XK_z);
    EXPECT_TRUE(program.Got(KeyRelease, z)) << "X cannot withhold the Z release from the program";

    // The replay's own press and release were not recorded as a new gesture.
    program.Clear();
    // This move is seen by the window as well, which is why the loop below accepts motion and
    // rejects only presses and releases.
    user.MoveTo(450, 320);
    user.Tap(XK_z);
    Settle();
    for (const Received& event : program.PointerEvents())
        EXPECT_EQ(event.type, MotionNotify) << "a second Z replays nothing: " << Describe(program.Events());
}

// Alt+Z belongs to the programs. It must neither replay nor use up the gesture, so a plain Z
// afterwards still has to work.
TEST_F(MonitorX11Test, ZReleasedWhileAltIsHeldDoesNotReplay)
{
    TestClient program(100, 100, 600, 400);
    StartUndo(false);
    user.Drag({{200, 200}, {250, 250}});
    ASSERT_TRUE(WaitUntil([&] { return program.Got(ButtonRelease, Button1); }));
    program.Clear();
    const KeyCode alt = XKeysymToKeycode(user.display(), XK_Alt_L);
    // Sent by hand because Tap would release the key again at once. The request reaches the server
    // with the sync inside the Tap that follows.
    XTestFakeKeyEvent(user.display(), alt, True, CurrentTime);
    user.Tap(XK_z);
    // Nothing flushes this connection until the next Tap, so the release reaches the server then,
    // ahead of that Tap's plain Z.
    XTestFakeKeyEvent(user.display(), alt, False, CurrentTime);
    Settle();
    // A replay begins with a press of button 1, so the absence of that one event is enough to show
    // that none started.
    EXPECT_FALSE(program.Got(ButtonPress, Button1)) << Describe(program.Events());

    user.Tap(XK_z);
    EXPECT_TRUE(WaitUntil([&] { return program.Got(ButtonRelease, Button1); })) << "the gesture was kept";
}

// With no manager to ask, the stacking order and the input focus have to be changed directly, and
// both are checked. The windows lie side by side, x 100 to 400 and 500 to 800, so the drag can
// reach only the first.
TEST_F(MonitorX11Test, WithoutAWindowManagerTheWindowOfTheDragIsRaisedAndFocusedAgain)
{
    TestClient drawn(100, 100, 300, 300);
    TestClient other(500, 100, 300, 300);
    StartUndo(false);
    user.Focus(drawn.window());
    user.Drag({{150, 150}, {200, 200}, {250, 250}});
    ASSERT_TRUE(WaitUntil([&] { return drawn.Got(ButtonRelease, Button1); }));
    Settle();
    // The other window gets both the focus and the top place, so neither check below can pass
    // unless the replay changed something.
    user.Focus(other.window());
    XRaiseWindow(other.display(), other.window());
    XSync(other.display(), False);

    user.Tap(XK_z);
    ASSERT_TRUE(WaitUntil([&] {
        Window focus = None;
        int revert = 0;
        XGetInputFocus(user.display(), &focus, &revert);
        return focus == drawn.window();
    })) << "the focus went back to the window of the drag";
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    // The server lists the children of the root from the bottom of the stack to the top, so a
    // larger index means a higher window.
    XQueryTree(user.display(), DefaultRootWindow(user.display()), &root, &parent, &children, &count);
    // Copied so that Xlib's list can be freed before the positions are looked up.
    std::vector<Window> stack(children, children + count);
    XFree(children);
    const auto position = [&](Window window) { return std::find(stack.begin(), stack.end(), window) - stack.begin(); };
    EXPECT_GT(position(drawn.window()), position(other.window())) << "raised above the other window";
}

// Starts openbox for itself and stops it at the end.
TEST_F(MonitorX11Test, WithAWindowManagerTheWindowOfTheDragIsActivatedAgain)
{
    // Comes before the windows so that they are mapped under a running manager, and so that it is
    // stopped only after they are gone.
    OpenboxSession openbox;
    TestClient drawn(100, 100, 300, 300);
    TestClient other(500, 100, 300, 300);
    RequestActivation(user.display(), drawn.window());
    ASSERT_TRUE(WaitUntil([&] { return ActiveWindow(user.display()) == drawn.window(); }));
    StartUndo(false);

    // The manager may have put a frame around the window and shifted its contents, so the drag is
    // laid out from where the contents really are. With an origin of 101,120 it would start at
    // 151,170.
    const auto [left, top] = ScreenOrigin(user.display(), drawn.window());
    user.Drag({{left + 50, top + 50}, {left + 100, top + 100}, {left + 150, top + 120}});
    ASSERT_TRUE(WaitUntil([&] { return drawn.Got(ButtonRelease, Button1); }));
    Settle();
    // The window of the drag has to lose activation first, or the final check would hold without
    // any replay.
    RequestActivation(user.display(), other.window());
    ASSERT_TRUE(WaitUntil([&] { return ActiveWindow(user.display()) == other.window(); }));

    // The replay presses where the cursor is: over a window the manager leaves alone (as it leaves
    // our overlay), so that no click of the replay activates anything.
    TestClient unmanaged(900, 600, 200, 200, TestClient::Unmanaged);
    // Inside the unmanaged window, which covers 900 to 1100 across and 600 to 800 down.
    user.MoveTo(1000, 700);
    user.Tap(XK_z);
    EXPECT_TRUE(WaitUntil([&] { return ActiveWindow(user.display()) == drawn.window(); }))
        << "the window manager activated the window of the drag again";
}

// Two sides are observed at once: the window's own log shows that the wheel was withheld, and the
// server-wide key log shows which shortcuts were typed in its place.
TEST_F(MonitorX11Test, WithMagnifierSupportTheWheelNeverReachesTheWindowAndZooms)
{
    TestClient program(100, 100, 600, 400);
    KeyListener keys;
    monitor->SetMagActive(true);
    Settle();
    // Whatever switching on may have typed is dropped, so the log holds only the effect of the
    // wheel.
    keys.Clear();
    user.MoveTo(300, 300);
    user.Wheel(Button5); // down before any zoom-in: nothing
    user.Wheel(Button4);
    user.Wheel(Button5);
    // Has to come before the two negative checks, which would otherwise pass simply because the
    // events had not arrived yet.
    ASSERT_TRUE(SeesSentinel(program, 301, 301));
    EXPECT_FALSE(program.Got(ButtonPress, Button4)) << Describe(program.Events());
    EXPECT_FALSE(program.Got(ButtonPress, Button5)) << Describe(program.Events());

    // One shortcut makes four strokes: logo key down, symbol down, symbol up, logo key up. The
    // first wheel step sends nothing, so one step in and one step out make eight.
    ASSERT_TRUE(keys.WaitForStrokes(8)) << Describe(keys.Strokes());
    const std::vector<Stroke> zoom{{XK_Super_L, true}, {XK_equal, true}, {XK_equal, false}, {XK_Super_L, false},
                                   {XK_Super_L, true}, {XK_minus, true}, {XK_minus, false}, {XK_Super_L, false}};
    EXPECT_EQ(keys.Strokes(), zoom);

    keys.Clear();
    monitor->SetMagActive(false); // ends the zoom
    // The reset is expected although the steps in and out cancel each other: after any zooming,
    // switching off types Meta+0 once.
    ASSERT_TRUE(keys.WaitForStrokes(4));
    const std::vector<Stroke> reset{{XK_Super_L, true}, {XK_0, true}, {XK_0, false}, {XK_Super_L, false}};
    EXPECT_EQ(keys.Strokes(), reset);

    program.Clear();
    user.Wheel(Button4);
    EXPECT_TRUE(WaitUntil([&] { return program.Got(ButtonPress, Button4); })) << "the wheel scrolls again";
}

// The reset shortcut may follow only real zooming; otherwise each switching off would type into
// the user's session.
TEST_F(MonitorX11Test, SwitchingOnAndOffWithoutAWheelSendsNoKeyAtAll)
{
    KeyListener keys;
    keys.Clear();
    for (int i = 0; i < 3; ++i) {
        monitor->SetMagActive(true);
        // Gives the monitor time to act on the switch before it is reversed, so that each round
        // really turns the support on and off.
        Settle(50);
        monitor->SetMagActive(false);
    }
    // Destroyed before the check so that keys typed during shutdown would be caught too.
    monitor.reset();
    Settle();
    EXPECT_TRUE(keys.Strokes().empty()) << "no stray reset shortcut: " << Describe(keys.Strokes());
}

TEST_F(MonitorX11Test, OnGnomeTheMagnifierShortcutsAreTypedAndZoomedOutAsFarAsIn)
{
    // The new monitor is built before the assignment destroys the one from SetUp, so for a moment
    // both exist, the old one with its features off.
    monitor = std::make_unique<TSysMonitorThread>(std::make_unique<X11MonitorPlatform>(&x11::kGnomeZoom));
    TestClient program(100, 100, 600, 400);
    KeyListener keys;
    monitor->SetMagActive(true);
    Settle();
    keys.Clear();
    user.MoveTo(300, 300);
    user.Wheel(Button4);
    user.Wheel(Button4);
    user.Wheel(Button5);
    // Three wheel steps with six strokes each, as two modifiers and the symbol all go down and up.
    ASSERT_TRUE(keys.WaitForStrokes(18)) << Describe(keys.Strokes());
    // Modifiers are released in the reverse order of pressing, after the symbol, so the symbol is
    // typed with both held.
    auto stroke = [](KeySym key) {
        return std::vector<Stroke>{{XK_Super_L, true}, {XK_Alt_L, true}, {key, true}, {key, false}, {XK_Alt_L, false},
                                   {XK_Super_L, false}};
    };
    std::vector<Stroke> expected;
    for (KeySym key : {XK_equal, XK_equal, XK_minus}) {
        const auto one = stroke(key);
        expected.insert(expected.end(), one.begin(), one.end());
    }
    EXPECT_EQ(keys.Strokes(), expected);
    EXPECT_FALSE(program.Got(ButtonPress, Button4)) << "the wheel was taken";

    keys.Clear();
    monitor->SetMagActive(false);
    // This desktop is zoomed out by repeating the step, not by a reset key. Two steps in and one
    // out leave one, hence six strokes.
    ASSERT_TRUE(keys.WaitForStrokes(6)) << Describe(keys.Strokes());
    // The wait above is satisfied by six strokes or more, so extra time is given for a second,
    // wrong step to appear before the comparison.
    Settle();
    EXPECT_EQ(keys.Strokes(), stroke(XK_minus)) << "one step in is left: one step out";
}

TEST_F(MonitorX11Test, OnADesktopWithoutAKnownZoomTheWheelScrollsAndNoKeyIsSent)
{
    // No zoom description means there is nothing to type for a wheel step, so taking the wheel
    // away would only break scrolling.
    monitor = std::make_unique<TSysMonitorThread>(std::make_unique<X11MonitorPlatform>(nullptr));
    TestClient program(100, 100, 600, 400);
    KeyListener keys;
    monitor->SetMagActive(true);
    Settle();
    keys.Clear();
    program.Clear();
    user.MoveTo(300, 300);
    user.Wheel(Button4);
    EXPECT_TRUE(WaitUntil([&] { return program.Got(ButtonPress, Button4); })) << "no grab was made";
    // Switching off is part of the check: it must not type a reset either.
    monitor->SetMagActive(false);
    Settle();
    EXPECT_TRUE(keys.Strokes().empty()) << Describe(keys.Strokes());
}

// Moves a symbol to the shifted level of its key, as on a layout where it needs Shift (the "=" of a
// German keyboard); the key gets its own symbols back at the end.
class SymbolOnlyWithShift {
public:
    SymbolOnlyWithShift(Display* display, KeySym symbol) : FDisplay(display), FCode(XKeysymToKeycode(display, symbol))
    {
        // Receives how many symbols the server stores per key, which is also the number needed to
        // restore them.
        int perCode = 0;
        KeySym* old = XGetKeyboardMapping(display, FCode, 1, &perCode);
        FOld.assign(old, old + perCode);
        XFree(old);
        // The first entry is what the key types alone, the second what it types with Shift. For
        // the equals sign the key now gives plus alone and the equals sign only with Shift.
        KeySym shifted[] = {XK_plus, symbol};
        XChangeKeyboardMapping(display, FCode, 2, shifted, 1);
        // The server has to have the new mapping before a monitor is created that reads it.
        XSync(display, False);
    }
    ~SymbolOnlyWithShift()
    {
        // The mapping belongs to the server, not to this connection, so leaving it changed would
        // affect the tests that follow. One key is written, so the size of the list is the number
        // of symbols per key.
        XChangeKeyboardMapping(FDisplay, FCode, static_cast<int>(FOld.size()), FOld.data(), 1);
        XSync(FDisplay, False);
    }
    // A copy would restore the mapping a second time, possibly in the middle of another test.
    SymbolOnlyWithShift(const SymbolOnlyWithShift&) = delete;
    SymbolOnlyWithShift& operator=(const SymbolOnlyWithShift&) = delete;

private:
    Display* FDisplay;
    // Looked up before the mapping is changed and kept, so that the same key is restored.
    KeyCode FCode;
    std::vector<KeySym> FOld;
};

TEST_F(MonitorX11Test, AZoomShortcutTheKeyboardCannotTypeIsNotSentAtAll)
{
    KeyListener keys;
    // The first monitor goes before the layout changes, so no monitor that saw the old keyboard
    // takes part.
    monitor.reset();
    const SymbolOnlyWithShift equalNeedsShift(user.display(), XK_equal);
    monitor = std::make_unique<TSysMonitorThread>(std::make_unique<X11MonitorPlatform>(&x11::kPlasmaZoom)); // reads this keyboard
    monitor->SetMagActive(true);
    Settle();
    keys.Clear();
    user.MoveTo(300, 300);
    user.Wheel(Button4); // Meta+= cannot be typed here
    user.Wheel(Button5); // Meta+- can
    // Only the step out can be typed. It is sent although the step in was not, so that step still
    // counted: a wheel step down before any zoom-in sends nothing.
    ASSERT_TRUE(keys.WaitForStrokes(4)) << Describe(keys.Strokes());
    Settle();
    const std::vector<Stroke> zoomOut{{XK_Super_L, true}, {XK_minus, true}, {XK_minus, false}, {XK_Super_L, false}};
    EXPECT_EQ(keys.Strokes(), zoomOut) << "no lone tap of the logo key, which would open the launcher";
    // Ended here because local objects go before the fixture's members; the monitor would
    // otherwise live through the restoring of the keyboard.
    monitor.reset();
}

TEST_F(MonitorX11Test, AfterSwitchingOffOrDestructionTheWheelAndZReachThePrograms)
{
    TestClient program(100, 100, 600, 400);
    KeyListener keys;
    // Includes the connection the monitor holds even when idle. Recording adds one, and
    // destruction takes away both, which gives one less than this number.
    const std::ptrdiff_t idle = OpenDescriptors();
    // Switching off comes first because the same monitor is then started again for the second
    // round, which also shows that recording can be resumed.
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "switched off");
        StartUndo(true);
        EXPECT_EQ(OpenDescriptors(), idle + 1) << "recording on a connection of its own";
        // Leaves a gesture behind that a forgotten observer could replay when Z comes.
        user.Drag({{200, 200}, {300, 300}});
        if (destroy) {
            monitor.reset();
            EXPECT_EQ(OpenDescriptors(), idle - 1) << "both connections closed";
        } else {
            monitor->SetMagActive(false);
            monitor->SetUndoActive(false);
            EXPECT_EQ(OpenDescriptors(), idle) << "the recording connection closed";
        }
        Settle();
        program.Clear();
        keys.Clear();
        user.MoveTo(400, 250);
        user.Wheel(Button4);
        user.Tap(XK_z);
        ASSERT_TRUE(WaitUntil([&] { return program.Got(ButtonRelease, Button4); }))
            << "no grab is left: " << Describe(program.Events());
        ASSERT_TRUE(SeesSentinel(program, 401, 251));
        Settle();
        EXPECT_FALSE(program.Got(ButtonPress, Button1)) << "no observer is left to replay";
        // The listener hears the user's own Z as well, so exactly that tap is expected rather than
        // an empty log.
        EXPECT_EQ(keys.Strokes(), (std::vector<Stroke>{{XK_z, true}, {XK_z, false}})) << "and none to zoom";
        if (destroy)
            break;
    }
}

} // namespace
} // namespace orvo::test
