// The monitor's rules, against a platform that records what it is asked to do.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "monitor/input_codes.h"
#include "monitor/recording_platform.h"
#include "monitor/sys_monitor_thread.h"
#include "monitor/x11/desktop_zoom.h"

namespace orvo::test {
namespace {

using input::MouseAbsolute;
using input::MouseNoCoalesce;
// The flags the tests expect on a replayed move; its coordinates are then absolute positions, not
// distances.
constexpr std::uint32_t AbsoluteMove = input::MouseMove | MouseAbsolute | MouseNoCoalesce;

// One injected mouse event as the tests compare it.
struct Injected {
    std::uint32_t code;
    int x;
    int y;
    bool operator==(const Injected&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Injected& event)
{
    return out << "{0x" << std::hex << event.code << std::dec << " at " << event.x << "," << event.y << "}";
}

// A key event in the batch makes std::get throw, so a mixed batch fails the test.
std::vector<Injected> MouseEvents(const std::vector<TInput>& batch)
{
    std::vector<Injected> events;
    for (const TInput& input : batch) {
        const auto& mouse = std::get<TMouseSample>(input);
        EXPECT_EQ(mouse.time, 0u) << "injected events carry no time";
        events.push_back({mouse.eventCode, mouse.x, mouse.y});
    }
    return events;
}

// virtual key, key up
using KeyStroke = std::pair<std::uint32_t, bool>;

std::vector<KeyStroke> KeyStrokes(const std::vector<TInput>& batch)
{
    std::vector<KeyStroke> strokes;
    for (const TInput& input : batch) {
        const auto& key = std::get<TKeyEvent>(input);
        // RecordingPlatform answers ScanCodeOf with the key plus 1000, so this shows that the code
        // came from the platform.
        EXPECT_EQ(key.scanCode, key.virtualKey + 1000) << "the platform's scan code";
        strokes.emplace_back(key.virtualKey, (key.flags & input::KeyEventKeyUp) != 0);
    }
    return strokes;
}

// Each step presses and releases the Windows key around its own stroke: two steps are eight
// events, not one long hold with two strokes.
std::vector<KeyStroke> Combos(std::uint32_t key, int n)
{
    std::vector<KeyStroke> strokes;
    for (int i = 0; i < n; ++i) {
        strokes.insert(strokes.end(),
                       {{input::VkLeftWindows, false}, {key, false}, {key, true}, {input::VkLeftWindows, true}});
    }
    return strokes;
}

class MonitorTest : public ::testing::Test {
protected:
    static constexpr WindowHandle Editor = 0x400001;
    static constexpr WindowHandle Viewer = 0x500001;

    void SetUp() override
    {
        record.foreground = Editor;
        record.windows = {Editor, Viewer};
        // The monitor owns the platform, but the platform refers to the fixture's record, which is
        // how the tests look inside.
        monitor = std::make_unique<TSysMonitorThread>(std::make_unique<RecordingPlatform>(record));
    }

    // A new monitor on a new platform, for the next case of a table.
    void Fresh()
    {
        // The old monitor must go first: its destructor still removes hooks, and those calls would
        // otherwise end up in the new record. The record is assigned in place, so the reference
        // held by user stays valid.
        monitor.reset();
        record = PlatformRecord{};
        SetUp();
    }

    // Undo on, and the keyboard hook in place: magnifier support was on at some point.
    void UndoWithKeyHook()
    {
        // The order matters: magnifier support brings the keyboard hook, and undo has to be on
        // before support goes off, or both hooks would be removed.
        monitor->SetMagActive(true);
        monitor->SetUndoActive(true);
        monitor->SetMagActive(false);
        record.batches.clear();
    }

    std::optional<HookVerdict> ReleaseZ() { return user.Key(KeyMessage::KeyUp, input::VkZ); }

    PlatformRecord record;
    FakeUser user{record};
    // Declared after the record and therefore destroyed before it, since the monitor's destructor
    // still reaches the record through the platform.
    std::unique_ptr<TSysMonitorThread> monitor;
};

// ---- switching the services ----

struct SwitchCase {
    const char* name;
    std::vector<std::pair<char, bool>> steps; // 'M' magnifier support, 'U' gesture undo
    bool mouseHook;
    bool keyHook;
    bool wheelCaptured;
};

TEST_F(MonitorTest, SwitchingInstallsTheHooksTheServicesNeed)
{
    // The mouse hook is there while either service is on, and the wheel is captured while the
    // magnifier is. The keyboard hook comes with the magnifier and then stays until both are off,
    // so the same final state, undo alone, can have it or not depending on the steps before.
    const SwitchCase cases[] = {
        {"nothing on", {}, false, false, false},
        {"magnifier", {{'M', true}}, true, true, true},
        {"undo only: no keyboard hook", {{'U', true}}, true, false, false},
        {"magnifier on and off", {{'M', true}, {'M', false}}, false, false, false},
        {"keyboard hook stays with undo", {{'U', true}, {'M', true}, {'M', false}}, true, true, false},
        {"undo joins magnifier", {{'M', true}, {'U', true}}, true, true, true},
        {"both off", {{'M', true}, {'U', true}, {'M', false}, {'U', false}}, false, false, false},
        {"undo off keeps the magnifier", {{'U', true}, {'M', true}, {'U', false}}, true, true, true},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        for (const auto& [service, on] : c.steps)
            service == 'M' ? monitor->SetMagActive(on) : monitor->SetUndoActive(on);
        EXPECT_EQ(static_cast<bool>(record.mouseHook), c.mouseHook);
        EXPECT_EQ(static_cast<bool>(record.keyHook), c.keyHook);
        EXPECT_EQ(record.wheelCaptured, c.wheelCaptured);
        EXPECT_EQ(monitor->Active(), c.mouseHook);
        // The count also covers the cases of several steps: a second service must share the hook
        // that is there, not install another.
        EXPECT_EQ(record.Count("install mouse"), c.steps.empty() ? 0 : 1) << "each hook is installed once";
    }
}

TEST_F(MonitorTest, RemovesTheKeyboardHookBeforeTheMouseHook)
{
    monitor->SetMagActive(true);
    // Zoom keys must have gone out, or "stop magnifier" would be missing from the list below.
    user.Wheel(120);
    record.calls.clear();
    monitor->SetMagActive(false);
    EXPECT_EQ(record.calls, (std::vector<std::string>{"remove key", "remove mouse", "stop magnifier"}));
}

// The reset is the desktop's shortcut: a stray key for the focused program or a dock when
// nothing was zoomed.
TEST_F(MonitorTest, TheZoomIsResetOnlyAfterZoomKeysWentOutAndOnlyOnce)
{
    // Between switches the deltas drive the zoom. What counts is whether zoom keys went out since
    // the last reset, not how far: 240 is two notches and still one reset, and zooming back out
    // does not cancel it.
    const struct {
        const char* name;
        std::vector<int> steps; // 1 on, 0 off, else a wheel delta
        int resets;
    } cases[] = {
        {"off without ever being on", {0, 0}, 0},
        {"on and off, no wheel", {1, 0}, 0},
        {"on and off twice, no wheel", {1, 0, 1, 0}, 0},
        {"a zoom-out before any zoom-in sends nothing", {1, -120, 0}, 0},
        {"zoomed in", {1, 120, 0}, 1},
        {"zoomed in and back out", {1, 120, -120, 0}, 1},
        {"switched off twice", {1, 120, 0, 0}, 1},
        {"a second session without wheel", {1, 120, 0, 1, 0}, 1},
        {"two sessions with wheel", {1, 120, 0, 1, 240, 0}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        for (const int step : c.steps) {
            if (step == 1 || step == 0)
                monitor->SetMagActive(step == 1);
            else
                user.Wheel(step);
        }
        EXPECT_EQ(record.Count("stop magnifier"), c.resets);
    }
}

TEST_F(MonitorTest, WithoutAMagnifierTheWheelScrollsAndNoKeyIsSent)
{
    // SetUp is called directly because Fresh would replace the record and turn magnifierAvailable
    // on again. The flag is set before the new monitor exists, so it holds from the start.
    monitor.reset();
    record.magnifierAvailable = false;
    SetUp();
    monitor->SetMagActive(true);
    EXPECT_TRUE(monitor->MagActive());
    EXPECT_FALSE(record.wheelCaptured) << "no grab: the program beneath scrolls";
    EXPECT_EQ(user.Wheel(120), HookVerdict::PassOn);
    EXPECT_EQ(user.Wheel(-120), HookVerdict::PassOn);
    monitor->SetMagActive(false);
    EXPECT_TRUE(record.batches.empty());
    EXPECT_EQ(record.Count("stop magnifier"), 0);
    EXPECT_EQ(record.Count("before magnifier start"), 0);
}

TEST_F(MonitorTest, AFailedInstallLeavesNoHookAndTheNextSwitchTriesAgain)
{
    record.installFails = true;
    monitor->SetMagActive(true);
    EXPECT_FALSE(record.mouseHook);
    EXPECT_FALSE(record.wheelCaptured) << "without a hook nothing consumes the wheel";
    // nullopt means that no hook received the event, unlike PassOn, where a hook saw it and let it
    // through.
    EXPECT_EQ(user.Wheel(120), std::nullopt);

    record.installFails = false;
    // Switching undo on also brings the keyboard hook and the wheel capture: the magnifier request
    // made during the failure still stands and is met now.
    monitor->SetUndoActive(true);
    EXPECT_TRUE(record.mouseHook);
    EXPECT_TRUE(record.keyHook);
    EXPECT_TRUE(record.wheelCaptured);
}

TEST_F(MonitorTest, DestructionSwitchesEverythingOffTwiceAndLeavesNoHook)
{
    monitor->SetMagActive(true);
    monitor->SetUndoActive(true);
    // The wheel and the drag leave a zoom to reset and a gesture behind, so the monitor is
    // destroyed with work pending.
    user.Wheel(120);
    user.Drag({{1, 1}, {2, 2}});
    record.calls.clear();
    monitor.reset();
    EXPECT_FALSE(record.mouseHook);
    EXPECT_FALSE(record.keyHook);
    EXPECT_FALSE(record.wheelCaptured);
    EXPECT_EQ(record.Count("remove key"), 1);
    EXPECT_EQ(record.Count("remove mouse"), 1);
    EXPECT_EQ(record.Count("stop magnifier"), 1) << "switched off twice, the zoom is reset once";
}

TEST_F(MonitorTest, TerminateOnlyAsksTheMonitorToEnd)
{
    monitor->SetMagActive(true);
    monitor->Terminate();
    EXPECT_TRUE(monitor->Terminated());
    // Terminate sets the flag and leaves services and hooks alone; removing them is up to the
    // switches and the destructor.
    EXPECT_TRUE(monitor->MagActive());
    EXPECT_TRUE(record.mouseHook);
}

// ---- which desktop zooms ----

TEST(DesktopZoomTest, TheSessionsDesktopPicksItsShortcuts)
{
    // The name is a colon-separated list whose entries are compared whole and without regard to
    // case: "ubuntu:GNOME" matches by its second entry, "GNOMEISH" not at all. nullptr means that
    // no zoom shortcuts are known.
    const std::pair<const char*, const x11::DesktopZoom*> cases[] = {
        {"KDE", &x11::kPlasmaZoom},          {"kde", &x11::kPlasmaZoom},
        {"GNOME", &x11::kGnomeZoom},         {"ubuntu:GNOME", &x11::kGnomeZoom},
        {"GNOME-Flashback:GNOME", &x11::kGnomeZoom}, {"XFCE", nullptr},
        {"X-Cinnamon", nullptr},             {"", nullptr},
        {"GNOMEISH", nullptr},               {"LXQt:KDE", &x11::kPlasmaZoom},
    };
    for (const auto& [desktop, zoom] : cases) {
        SCOPED_TRACE(desktop);
        EXPECT_EQ(x11::DesktopZoomFor(desktop), zoom);
    }
}

// ---- the wheel ----

TEST(RoundHalfToEvenTest, RoundsHalvesToTheEvenNeighbour)
{
    // A tie goes to the even neighbour in both directions: 60/120 = 0.5 gives 0, 180/120 = 1.5
    // gives 2 and 300/120 = 2.5 gives 2 again. The last two rows are the limits of a 16-bit wheel
    // delta.
    const std::tuple<int, int> cases[] = {{120, 1},  {-120, -1}, {60, 0},  {-60, 0},  {180, 2}, {-180, -2},
                                          {300, 2},  {420, 4},   {540, 4}, {59, 0},   {61, 1},  {0, 0},
                                          {32767, 273}, {-32768, -273}};
    for (const auto& [delta, steps] : cases) {
        SCOPED_TRACE(delta);
        EXPECT_EQ(RoundHalfToEven(delta, 120), steps);
    }
}

struct WheelCase {
    const char* name;
    std::vector<int> earlierNotches;
    int delta;
    std::vector<KeyStroke> sent;
};

TEST_F(MonitorTest, TheWheelBecomesZoomKeystrokesAndIsConsumed)
{
    // A delta of 120 is one step. -300 is two and a half steps, rounded to two strokes of the
    // minus key. Zooming out needs an earlier zoom-in, hence the notches sent beforehand in some
    // rows.
    const WheelCase cases[] = {
        {"one notch up", {}, 120, Combos(input::VkOemPlus, 1)},
        {"down before any zoom-in", {}, -120, {}},
        {"down after a zoom-in", {120}, -120, Combos(input::VkOemMinus, 1)},
        {"half a notch rounds to nothing", {120}, 60, {}},
        {"one and a half notches round to two", {}, 180, Combos(input::VkOemPlus, 2)},
        {"two and a half notches round to two", {120}, -300, Combos(input::VkOemMinus, 2)},
    };
    for (const WheelCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        monitor->SetMagActive(true);
        for (int notch : c.earlierNotches)
            user.Wheel(notch);
        // Drops the keystrokes of the earlier notches so that just the tested step is compared.
        record.batches.clear();
        // The step is consumed even when it sends no keys; otherwise the program beneath would
        // scroll on some notches and not on others.
        EXPECT_EQ(user.Wheel(c.delta), HookVerdict::Consume);
        if (c.sent.empty()) {
            EXPECT_TRUE(record.batches.empty()) << "nothing injected";
        } else {
            ASSERT_EQ(record.batches.size(), 1u) << "one injection per step";
            EXPECT_EQ(KeyStrokes(record.batches[0]), c.sent);
        }
    }
}

TEST_F(MonitorTest, TheFirstZoomInStartsTheMagnifierOncePerSwitch)
{
    monitor->SetMagActive(true);
    record.calls.clear();
    user.Wheel(120);
    user.Wheel(120);
    // Two zoom-ins, one start: the pair of calls surrounds the first alone, while both inject
    // their keys.
    EXPECT_EQ(record.calls, (std::vector<std::string>{"before magnifier start", "after magnifier start"}));
    ASSERT_EQ(record.batches.size(), 2u);

    monitor->SetMagActive(true); // switching again forgets that the magnifier runs
    record.calls.clear();
    user.Wheel(-120);
    EXPECT_EQ(record.batches.size(), 2u) << "zooming out does not start the magnifier";
    user.Wheel(120);
    EXPECT_EQ(record.Count("before magnifier start"), 1);
}

TEST_F(MonitorTest, AWheelStepDuringTheFirstZoomInFindsTheMagnifierStarted)
{
    monitor->SetMagActive(true);
    // Runs inside the first injection, which puts a zoom-out in the middle of the zoom-in that
    // starts the magnifier.
    record.duringNextInjection = [this] { user.Wheel(-120); };
    user.Wheel(120);
    // Zooming out is ignored until the magnifier counts as started, so the second batch exists
    // just because the monitor notes the start before it injects. Noting it afterwards would lose
    // this step.
    ASSERT_EQ(record.batches.size(), 2u);
    EXPECT_EQ(KeyStrokes(record.batches[0]), Combos(input::VkOemPlus, 1));
    EXPECT_EQ(KeyStrokes(record.batches[1]), Combos(input::VkOemMinus, 1));
}

TEST_F(MonitorTest, WithoutMagnifierSupportTheWheelPassesOn)
{
    monitor->SetUndoActive(true);
    EXPECT_EQ(user.Wheel(120), HookVerdict::PassOn);
    EXPECT_TRUE(record.batches.empty());
}

// ---- gestures and their replay ----

TEST_F(MonitorTest, AClickWithoutMovementReplaysAsPressMoveToThePointRelease)
{
    UndoWithKeyHook();
    user.Mouse(MouseMessage::LeftButtonDown, 10, 20);
    user.Mouse(MouseMessage::LeftButtonUp, 10, 20);
    EXPECT_EQ(ReleaseZ(), HookVerdict::Consume);
    ASSERT_EQ(record.batches.size(), 1u);
    // The recorded release supplies two events, the press and the move to the same point, and the
    // recorded press supplies the final release. That is why a click without movement still
    // contains a move.
    EXPECT_EQ(MouseEvents(record.batches[0]),
              (std::vector<Injected>{{input::MouseLeftDown, 10, 20}, {AbsoluteMove, 10, 20}, {input::MouseLeftUp, 10, 20}}));
}

TEST_F(MonitorTest, ADragReplaysBackwardsIntoTheWindowOfItsEnd)
{
    UndoWithKeyHook();
    // The foreground differs at press, release and replay, so the check on broughtToFront tells
    // which moment counts: the release.
    record.foreground = Viewer; // at the press
    user.Mouse(MouseMessage::Move, 90, 90); // before the press: not part of the gesture
    user.Mouse(MouseMessage::LeftButtonDown, 100, 100);
    user.Mouse(MouseMessage::Move, 110, 105);
    record.foreground = Editor; // at the release
    user.Mouse(MouseMessage::Move, 120, 110);
    user.Mouse(MouseMessage::LeftButtonUp, 130, 115);
    user.Mouse(MouseMessage::Move, 300, 300); // after the release: not part of it either
    record.foreground = Viewer;

    EXPECT_EQ(ReleaseZ(), HookVerdict::Consume);
    EXPECT_EQ(record.broughtToFront, std::vector<WindowHandle>{Editor});
    ASSERT_EQ(record.batches.size(), 1u);
    // The four recorded events are walked from the end: the release at 130,115 becomes the press
    // and a move, the two moves follow in reverse, and the press at 100,100 becomes the release.
    EXPECT_EQ(MouseEvents(record.batches[0]), (std::vector<Injected>{{input::MouseLeftDown, 130, 115},
                                                                     {AbsoluteMove, 130, 115},
                                                                     {AbsoluteMove, 120, 110},
                                                                     {AbsoluteMove, 110, 105},
                                                                     {input::MouseLeftUp, 100, 100}}));
}

TEST_F(MonitorTest, TheHookMarksTheEventsItRecords)
{
    monitor->SetUndoActive(true);
    // The order is part of the test: a move is marked just inside a gesture, so the left press has
    // to come before it. The right release at the end closes the last gesture for the check after
    // the loop.
    const std::pair<MouseMessage, std::uint32_t> cases[] = {
        {MouseMessage::LeftButtonDown, input::MouseLeftDown}, {MouseMessage::Move, input::MouseMove},
        {MouseMessage::LeftButtonUp, input::MouseLeftUp},     {MouseMessage::RightButtonDown, input::MouseRightDown},
        {MouseMessage::RightButtonUp, input::MouseRightUp},
    };
    for (const auto& [message, code] : cases) {
        SCOPED_TRACE(static_cast<int>(message));
        EXPECT_EQ(user.Mouse(message, 5, 5), HookVerdict::PassOn);
        EXPECT_EQ(user.LastSample().eventCode, code);
    }
    EXPECT_EQ(user.Mouse(MouseMessage::Move, 5, 5), HookVerdict::PassOn);
    EXPECT_EQ(user.LastSample().eventCode, 0u) << "a move outside a gesture is left alone";
}

TEST_F(MonitorTest, TheSecondZWithoutANewGesturePassesThrough)
{
    UndoWithKeyHook();
    user.Drag({{10, 10}, {20, 20}, {30, 30}});
    EXPECT_EQ(ReleaseZ(), HookVerdict::Consume);
    // The first release used the gesture up, so the key now belongs to the focused program.
    EXPECT_EQ(ReleaseZ(), HookVerdict::PassOn);
    EXPECT_EQ(record.batches.size(), 1u);
}

TEST_F(MonitorTest, ZBeforeMagnifierSupportEverRanDoesNotReplay)
{
    monitor->SetUndoActive(true);
    user.Drag({{10, 10}, {20, 20}});
    // Undo alone installs the mouse hook, so the drag is seen, but the key reaches nobody.
    EXPECT_EQ(ReleaseZ(), std::nullopt) << "no keyboard hook";
    EXPECT_TRUE(record.batches.empty());
}

TEST_F(MonitorTest, OnlyAPlainReleaseOfZReplays)
{
    UndoWithKeyHook();
    user.Drag({{10, 10}, {20, 20}});
    // None of these may use up the gesture either; the plain release at the end still finds it.
    const std::pair<KeyMessage, std::uint32_t> others[] = {
        {KeyMessage::KeyDown, input::VkZ},
        {KeyMessage::SysKeyUp, input::VkZ}, // Alt held
        {KeyMessage::KeyUp, input::VkLetterA},
    };
    for (const auto& [message, key] : others)
        EXPECT_EQ(user.Key(message, key), HookVerdict::PassOn);
    EXPECT_TRUE(record.batches.empty());
    EXPECT_EQ(ReleaseZ(), HookVerdict::Consume);
}

TEST_F(MonitorTest, ALeftReleaseClosesAGestureOfTheRightButton)
{
    UndoWithKeyHook();
    user.Mouse(MouseMessage::RightButtonDown, 50, 50);
    user.Mouse(MouseMessage::Move, 60, 60);
    user.Mouse(MouseMessage::LeftButtonUp, 70, 70);
    user.Mouse(MouseMessage::Move, 80, 80); // the gesture is closed: not recorded
    ReleaseZ();
    ASSERT_EQ(record.batches.size(), 1u);
    // The replay releases the button it pressed: a left release there would leave the right one down.
    EXPECT_EQ(MouseEvents(record.batches[0]), (std::vector<Injected>{{input::MouseRightDown, 70, 70},
                                                                     {AbsoluteMove, 70, 70},
                                                                     {AbsoluteMove, 60, 60},
                                                                     {input::MouseRightUp, 50, 50}}));
}

TEST_F(MonitorTest, APressReplacesThePreviousGesture)
{
    UndoWithKeyHook();
    user.Drag({{10, 10}, {20, 20}});
    user.Drag({{500, 500}, {510, 510}});
    ReleaseZ();
    ASSERT_EQ(record.batches.size(), 1u);
    // The last replayed event lies where the gesture began, so 500,500 identifies the second drag.
    EXPECT_EQ(MouseEvents(record.batches[0]).back(), (Injected{input::MouseLeftUp, 500, 500}));
    EXPECT_EQ(ReleaseZ(), HookVerdict::PassOn) << "only one gesture is held";
}

TEST_F(MonitorTest, SwitchingUndoOffForgetsTheGesture)
{
    UndoWithKeyHook();
    user.Drag({{10, 10}, {20, 20}});
    monitor->SetUndoActive(false);
    // With both services off the hooks are gone. Magnifier support brings the keyboard hook back,
    // so the PassOn below means that the monitor had no gesture, not that nobody listened.
    monitor->SetMagActive(true);
    monitor->SetUndoActive(true);
    EXPECT_EQ(ReleaseZ(), HookVerdict::PassOn);
    EXPECT_TRUE(record.batches.empty());
}

TEST_F(MonitorTest, AGestureWhoseWindowIsGoneIsDiscardedWithoutReplay)
{
    UndoWithKeyHook();
    user.Drag({{10, 10}, {20, 20}});
    // IsWindow now denies the window noted at the release. The replay must not go to Viewer
    // instead, though it is in front.
    record.windows.erase(Editor);
    record.foreground = Viewer;
    EXPECT_EQ(ReleaseZ(), HookVerdict::Consume);
    EXPECT_TRUE(record.batches.empty());
    EXPECT_TRUE(record.broughtToFront.empty());
    EXPECT_EQ(ReleaseZ(), HookVerdict::PassOn) << "the gesture is consumed all the same";
}

TEST_F(MonitorTest, TheReplayDoesNotBecomeTheNextGesture)
{
    UndoWithKeyHook();
    // The replay contains a press and a release. If the hook recorded them, the next Z would
    // replay the replay.
    record.echoInjectedMouse = true; // the replay's events pass the mouse hook, as they do on X
    user.Drag({{10, 10}, {20, 20}, {30, 30}});
    ReleaseZ();
    ASSERT_EQ(record.batches.size(), 1u);
    EXPECT_EQ(ReleaseZ(), HookVerdict::PassOn);
    EXPECT_EQ(record.batches.size(), 1u);
    user.Drag({{40, 40}, {50, 50}});
    // Ignoring the echoes must end with the injection, or later drags would be lost as well.
    EXPECT_EQ(ReleaseZ(), HookVerdict::Consume) << "recording goes on after the replay";
}

TEST_F(MonitorTest, AnOpenGestureReplaysAsAWellFormedDragAndStopsRecording)
{
    UndoWithKeyHook();
    user.Mouse(MouseMessage::LeftButtonDown, 10, 10);
    user.Mouse(MouseMessage::Move, 20, 20);
    user.Mouse(MouseMessage::Move, 30, 30);
    ReleaseZ(); // the button is still held
    ASSERT_EQ(record.batches.size(), 1u);
    // There is no release point yet, so the last move at 30,30 serves as the press and is not
    // repeated as a move: three recorded events give three, where a closed gesture gets one more.
    EXPECT_EQ(MouseEvents(record.batches[0]), (std::vector<Injected>{{input::MouseLeftDown, 30, 30},
                                                                     {AbsoluteMove, 20, 20},
                                                                     {input::MouseLeftUp, 10, 10}}));
    // The rest of the physical drag belongs to a gesture already used up, so neither this move nor
    // the release may start or extend one.
    user.Mouse(MouseMessage::Move, 40, 40);
    user.Mouse(MouseMessage::LeftButtonUp, 40, 40);
    EXPECT_EQ(ReleaseZ(), HookVerdict::PassOn);
}

TEST_F(MonitorTest, AGestureLongerThanItsRecordKeepsItsStartAndItsEnd)
{
    UndoWithKeyHook();
    user.Mouse(MouseMessage::LeftButtonDown, 0, 0);
    // The two coordinates together give each move its own point; the first is 1,0, which is looked
    // for near the end of the replay.
    for (int i = 1; i <= MaxMouseCoords + 100; ++i)
        user.Mouse(MouseMessage::Move, i % 1000, i / 1000);
    user.Mouse(MouseMessage::LeftButtonUp, 999, 999);
    ReleaseZ();
    ASSERT_EQ(record.batches.size(), 1u);
    const std::vector<Injected> replay = MouseEvents(record.batches[0]);
    // Moves beyond the limit are dropped while the release is still kept, and the replay with its
    // additional move fills exactly MaxMouseCoords events.
    ASSERT_EQ(replay.size(), static_cast<std::size_t>(MaxMouseCoords));
    EXPECT_EQ(replay.front(), (Injected{input::MouseLeftDown, 999, 999}));
    EXPECT_EQ(replay[1], (Injected{AbsoluteMove, 999, 999})) << "back to the release point first";
    EXPECT_EQ(replay[replay.size() - 2], (Injected{AbsoluteMove, 1, 0})) << "ends at the first move";
    EXPECT_EQ(replay.back(), (Injected{input::MouseLeftUp, 0, 0}));
}

TEST_F(MonitorTest, ANegativeHookCodeOnlyPassesTheEventOn)
{
    UndoWithKeyHook();
    // The last argument is the hook code -1. By the usual hook convention a negative code means
    // pass on without processing, so press and release leave no gesture.
    user.Mouse(MouseMessage::LeftButtonDown, 10, 10, 0, -1);
    user.Mouse(MouseMessage::LeftButtonUp, 20, 20, 0, -1);
    EXPECT_EQ(ReleaseZ(), HookVerdict::PassOn) << "nothing was recorded";
    monitor->SetMagActive(true);
    // 120 in the upper half is one notch up, which would be consumed and sent as keys with code 0.
    EXPECT_EQ(user.Mouse(MouseMessage::Wheel, 0, 0, 120u << 16, -1), HookVerdict::PassOn);
    EXPECT_TRUE(record.batches.empty());
}

} // namespace
} // namespace orvo::test
