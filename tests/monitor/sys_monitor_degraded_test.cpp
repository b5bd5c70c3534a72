// The monitor where X offers less than it needs: no server at all, or a server without the RECORD
// or XTEST extension. The program must start and run all the same; the services then silently do
// nothing, and the monitor leaves nothing behind on the server.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "monitor/sys_monitor_thread.h"
#include "monitor/x11/x11_error_trap.h"
#include "monitor/x11_test_desktop.h"

namespace orvo::test {
namespace {


// DISPLAY set to a value for one scope (unset for nullopt), restored afterwards.
class ScopedDisplay {
public:
    explicit ScopedDisplay(const std::optional<std::string>& value)
    {
        if (const char* old = std::getenv("DISPLAY"))
            FOld = old;
        if (value)
            setenv("DISPLAY", value->c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    ~ScopedDisplay()
    {
        if (FOld)
            setenv("DISPLAY", FOld->c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    ScopedDisplay(const ScopedDisplay&) = delete;
    ScopedDisplay& operator=(const ScopedDisplay&) = delete;

private:
    std::optional<std::string> FOld;
};

// An Xvfb of the test's own, started with some extensions switched off.
class LimitedXServer {
public:
    explicit LimitedXServer(const std::string& options)
    {
        if (!FFolder.isValid())
            throw std::runtime_error("no temporary folder");
        const QString numberFile = FFolder.filePath("display");
        FProcess.setProgram("sh");
        FProcess.setArguments({"-c", QString::fromStdString("exec Xvfb -displayfd 3 -nolisten tcp -screen 0 640x480x24 " +
                                                            options + " 3>'%1' >/dev/null 2>&1")
                                         .arg(numberFile)});
        FProcess.start();
        if (!FProcess.waitForStarted(5000))
            throw std::runtime_error("Xvfb did not start");
        QString number;
        WaitUntil(
            [&] {
                QFile file(numberFile);
                if (file.open(QIODevice::ReadOnly))
                    number = QString::fromUtf8(file.readAll()).trimmed();
                return !number.isEmpty();
            },
            10000);
        if (number.isEmpty())
            throw std::runtime_error("Xvfb did not tell its display number");
        FName = ":" + number.toStdString();
    }
    ~LimitedXServer()
    {
        FProcess.terminate();
        if (!FProcess.waitForFinished(5000)) {
            FProcess.kill();
            FProcess.waitForFinished(5000);
        }
    }
    LimitedXServer(const LimitedXServer&) = delete;
    LimitedXServer& operator=(const LimitedXServer&) = delete;

    const std::string& Name() const { return FName; }

private:
    QTemporaryDir FFolder;
    QProcess FProcess;
    std::string FName;
};

// Switches every service on and off in every order the tool bar may use, then destroys the monitor.
void RunTheMonitorThroughItsSwitches()
{
    auto monitor = std::make_unique<TSysMonitorThread>();
    monitor->SetUndoActive(true);
    monitor->SetMagActive(true);
    EXPECT_TRUE(monitor->Active());
    EXPECT_TRUE(monitor->MagActive());
    Settle(100);
    monitor->SetMagActive(false);
    EXPECT_TRUE(monitor->UndoActive());
    monitor->SetUndoActive(false);
    EXPECT_FALSE(monitor->Active());
    monitor->SetMagActive(true);
    monitor.reset(); // while on
}

TEST(MonitorWithLessX, NoXServerAtAllLeavesTheServicesSilent)
{
    const std::optional<std::string> displays[] = {std::nullopt, std::string(":59999")};
    for (const auto& display : displays) {
        SCOPED_TRACE(display.value_or("DISPLAY unset"));
        const ScopedDisplay scoped(display);
        const std::ptrdiff_t before = OpenDescriptors();
        RunTheMonitorThroughItsSwitches();
        EXPECT_EQ(OpenDescriptors(), before);
    }
}

// Whether some other client could take the wheel buttons on the root window: nobody holds them.
bool WheelIsFree(Display* display)
{
    const Window root = DefaultRootWindow(display);
    x11::X11ErrorTrap trap(display);
    XGrabButton(display, Button4, AnyModifier, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None);
    const bool free = trap.Sync() == Success;
    XUngrabButton(display, Button4, AnyModifier, root);
    trap.Sync();
    return free;
}

TEST(MonitorWithLessX, AServerWithoutRecordLeavesTheServicesSilentAndTheWheelFree)
{
    // Xvfb offers no RECORD without XTEST, so that case is not here.
    const char* servers[] = {"-extension RECORD -extension XTEST", "-extension RECORD"};
    for (const char* options : servers) {
        SCOPED_TRACE(options);
        const LimitedXServer server(options);
        const ScopedDisplay scoped(server.Name());
        Display* other = XOpenDisplay(nullptr);
        ASSERT_NE(other, nullptr) << "cannot reach the test's own Xvfb " << server.Name();
        const std::ptrdiff_t before = OpenDescriptors();

        auto monitor = std::make_unique<TSysMonitorThread>();
        monitor->SetMagActive(true);
        Settle(100);
        EXPECT_TRUE(monitor->MagActive());
        EXPECT_TRUE(WheelIsFree(other)) << "without an observer nothing zooms, so the wheel keeps scrolling";
        monitor.reset();
        RunTheMonitorThroughItsSwitches();

        EXPECT_TRUE(WheelIsFree(other)) << "no grab is left behind";
        EXPECT_EQ(OpenDescriptors(), before) << "no connection is left open";
        XCloseDisplay(other);
    }
}

} // namespace
} // namespace orvo::test
