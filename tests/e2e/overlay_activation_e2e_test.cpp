// The real program in overlay mode, driven from outside: another program's window takes the
// focus, the program is activated again (by the window manager, or by a click on its tool bar),
// and a click on Take Screen Snapshot or Ctrl+S comes 0, 100 and 300 ms after the activation,
// while the program has its windows off the screen for the fresh desktop capture. Each one must
// reach the program: a snapshot file written for every click, the save dialog for every key.
//
// Run without a window manager and under openbox. Where the program puts its controls comes from
// its own design tables, scaled for the screen the way the program scales them.
#include "e2e/program_under_test.h"

#include "platform/desktop/testing/x11_session.h"
#include "skin/geometry.h"
#include "toolbar/project_work.h"
#include "toolbar/tool_bar_design.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace orvo {
namespace {

using e2e::kMainWindowTitle;
using e2e::kSaveDialogTitle;
using e2e::kToolBarTitle;
using e2e::ProgramUnderTest;

const QString kOtherTitle = QStringLiteral("Event Tester");
const QString kPatient = QStringLiteral("Smith");

e2e::Outcome xdotool(const QStringList& arguments) { return e2e::run(QStringLiteral("xdotool"), arguments); }

QImage screenArea(QRect area)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The screen (a small area of it) once it has looked the same for longer than the program keeps
// its windows off the screen for a capture (400 ms): the program has finished what it was doing.
QImage settledArea(QRect area)
{
    QImage last = screenArea(area);
    QElapsedTimer timer, still;
    timer.start();
    still.start();
    while (timer.elapsed() < testing::kPatientWaitMs && still.elapsed() < 700) {
        QTest::qWait(50);
        QImage now = screenArea(area);
        if (now != last) {
            still.restart();
            last = std::move(now);
        }
    }
    return last;
}

QRect designRectOf(std::string_view control)
{
    for (const ControlRow& row : tool_bar_design::Controls())
        if (row.name == control)
            return QRect(ScaleValue(row.rect.x), ScaleValue(row.rect.y), ScaleValue(row.rect.width), ScaleValue(row.rect.height));
    ADD_FAILURE() << "no control " << control << " on the tool bar";
    return {};
}

// How the program becomes active again after another window had the focus.
enum class Activation {
    ByTheWindowManager, // the window manager (or, without one, the focus given) activates the main window
    ByAClickOnTheToolBar, // the user clicks on the tool bar; at 0 ms that click is the one on the button
};

struct Case {
    Activation activation;
    int afterMs;
};

std::string describe(const Case& c)
{
    return std::string(c.activation == Activation::ByTheWindowManager ? "activated by the window manager"
                                                                      : "activated by a click on the tool bar") +
           ", " + std::to_string(c.afterMs) + " ms after";
}

const Case kCases[] = {
    {Activation::ByTheWindowManager, 0},   {Activation::ByTheWindowManager, 100},   {Activation::ByTheWindowManager, 300},
    {Activation::ByAClickOnTheToolBar, 0}, {Activation::ByAClickOnTheToolBar, 100}, {Activation::ByAClickOnTheToolBar, 300},
};

class OverlayActivation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo(program.executable()).isExecutable()) << program.executable().toStdString();
        screen = QGuiApplication::primaryScreen()->availableGeometry();
        SetupAreaBox({screen.left(), screen.top(), screen.width(), screen.height()});
        withWindowManager = testing::windowManagerRunning();

        // Another program's window, right of the tool bar and clear of it: it takes the focus
        // from ours, and the desktop capture shows it once the program is in overlay mode.
        otherArea = QRect(screen.right() - 420, screen.bottom() - 330, 300, 200);
        other.setProcessChannelMode(QProcess::MergedChannels);
        other.start(QStringLiteral("xev"), {QStringLiteral("-geometry"), QStringLiteral("%1x%2+%3+%4")
                                                                             .arg(otherArea.width()).arg(otherArea.height())
                                                                             .arg(otherArea.left()).arg(otherArea.top()),
                                            QStringLiteral("-event"), QStringLiteral("button")});
        ASSERT_TRUE(other.waitForStarted(5000)) << "xev (x11-utils) is needed";
        ASSERT_TRUE(testing::waitUntil([&] { return !otherId().isEmpty(); })) << "the other window does not show";
        // Where it is: a window manager puts a frame around it.
        const std::optional<QRect> placed = e2e::windowGeometry(otherId());
        ASSERT_TRUE(placed);
        otherArea = *placed;
        // Inside the window, away from its frame and from the small window xev puts in it.
        otherLook = settledArea(otherInside());

        const QString project = QDir(program.home()).filePath(kPatient + QStringLiteral(".cnt"));
        {
            auto work = test::makeProject();
            test::fillWithWork(*work, kPatient, 1);
            work->SaveProjectToFile(project);
        }
        ASSERT_TRUE(program.start({project}));
        ASSERT_TRUE(program.waitForWindow(kMainWindowTitle, 30000)) << "no main window";
        const std::optional<QRect> bar = program.waitForWindow(kToolBarTitle, testing::kPatientWaitMs);
        ASSERT_TRUE(bar) << "no tool bar";
        toolBar = bar->topLeft();
        settledArea(screen);

        // The project opens in the calibration of its view; every tooth is placed, so Next shows
        // the overlay: the desktop capture, with the other window in it, behind the teeth.
        clickOn(onToolBar("btnNext"));
        ASSERT_TRUE(testing::waitUntil([&] { return looksLikeTheOtherWindow(screenArea(otherInside())); }))
            << "Next does not show the overlay over the desktop";
        settledArea(screen);
    }

    void TearDown() override
    {
        if (HasFailure())
            screenArea(screen).save(QStringLiteral("failed-overlay-activation.png"));
        program.stop();
        other.kill();
        other.waitForFinished(2000);
    }

    // Whether nearly every pixel (a tooth layer may lie over a few) is the other window's.
    bool looksLikeTheOtherWindow(const QImage& seen) const
    {
        if (seen.size() != otherLook.size())
            return false;
        qint64 differing = 0;
        for (int y = 0; y < seen.height(); ++y)
            for (int x = 0; x < seen.width(); ++x)
                differing += seen.pixel(x, y) != otherLook.pixel(x, y);
        return differing * 20 < qint64(seen.width()) * seen.height();
    }
    QRect otherInside() const { return otherArea.adjusted(otherArea.width() / 2, 20, -20, -20); }
    QString otherId() const
    {
        return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                        QLatin1Char('^') + kOtherTitle + QLatin1Char('$')})
            .output.section(QLatin1Char('\n'), 0, 0).trimmed();
    }
    QPoint onToolBar(std::string_view control) const { return toolBar + designRectOf(control).center(); }
    // A place on the tool bar's body between New and Load where no control is.
    QPoint onToolBarBody() const
    {
        const QRect newButton = designRectOf("btnNew"), load = designRectOf("btnLoad");
        return toolBar + QPoint((newButton.right() + load.left()) / 2, newButton.center().y());
    }
    static void clickOn(QPoint at)
    {
        testing::moveMouseTo(at);
        QTest::qWait(80);
        testing::clickAt(at);
    }
    QString focusedWindow() const
    {
        return xdotool({QStringLiteral("getwindowfocus")}).output.trimmed();
    }

    // The focus goes to the other window, as when the user works there a while; the program is
    // told that it is no longer active.
    void leaveForTheOtherWindow()
    {
        const QString id = otherId();
        ASSERT_FALSE(id.isEmpty());
        xdotool({withWindowManager ? QStringLiteral("windowactivate") : QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
        ASSERT_TRUE(testing::waitUntil([&] { return !program.hasKeyboardFocus(); })) << "the other window does not take the focus";
        // Nothing outside shows when Qt has told the program that it is inactive; it does so a
        // moment after the focus left. A while longer than that, and longer than the program
        // takes two activations less than 500 ms apart for one.
        QTest::qWait(900);
    }

    // Activates the program the way `c` says and then, `c.afterMs` after the activation, does
    // `act` (a click or a key). A click on the tool bar 0 ms after activating by a click on the
    // tool bar is that click itself, when `act` is one (`actIsAClickOnTheToolBar`).
    void activateAndThen(const Case& c, const std::function<void()>& act, bool actIsAClickOnTheToolBar)
    {
        QElapsedTimer since;
        if (c.activation == Activation::ByTheWindowManager) {
            const QString main = program.windowId(kMainWindowTitle);
            ASSERT_FALSE(main.isEmpty());
            xdotool({withWindowManager ? QStringLiteral("windowactivate") : QStringLiteral("windowfocus"), main});
            since.start();
        } else {
            if (c.afterMs == 0 && actIsAClickOnTheToolBar) {
                act();
                return;
            }
            testing::moveMouseTo(onToolBarBody());
            testing::clickAt(onToolBarBody());
            since.start();
        }
        while (since.elapsed() < c.afterMs)
            QThread::msleep(2); // nothing of ours to process meanwhile: the program is another process
        act();
    }

    int snapshotFiles() const
    {
        const QDir folder(QDir(program.dataFolder()).filePath(kPatient + QLatin1Char('/') + QDate::currentDate().toString(Qt::ISODate)));
        return int(folder.entryList({QStringLiteral("_ScreenShot_*.jpg")}, QDir::Files).size());
    }

    ProgramUnderTest program;
    QProcess other;
    QRect otherArea;
    QImage otherLook;
    QRect screen;
    QPoint toolBar;
    bool withWindowManager = false;
};

// What the clicks and keys below meet: every activation takes the windows off the screen for a
// fresh capture (the tool bar's snapshot button gives way to the screen beneath for a moment).
TEST_F(OverlayActivation, EveryActivationTakesTheWindowsOffTheScreenForACapture)
{
    const QRect button = designRectOf("btnPrint").translated(toolBar);
    for (const Activation activation : {Activation::ByTheWindowManager, Activation::ByAClickOnTheToolBar}) {
        SCOPED_TRACE(describe({activation, 0}));
        leaveForTheOtherWindow();
        if (HasFatalFailure())
            return;
        const QImage shown = settledArea(button);
        activateAndThen({activation, 0}, [] {}, false);
        EXPECT_TRUE(testing::waitUntil([&] { return screenArea(button) != shown; }, 5000)) << "no capture on the activation";
        EXPECT_TRUE(testing::waitUntil([&] { return screenArea(button) == shown; })) << "the tool bar does not come back";
    }
}

TEST_F(OverlayActivation, ASnapshotClickRightAfterTheActivationTakesTheSnapshot)
{
    int clicks = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(describe(c));
        leaveForTheOtherWindow();
        if (HasFatalFailure())
            return;
        const int before = snapshotFiles();
        const QPoint button = onToolBar("btnPrint");
        activateAndThen(c, [&] {
            testing::moveMouseTo(button);
            testing::clickAt(button);
        }, true);
        ++clicks;
        EXPECT_TRUE(testing::waitUntil([&] { return snapshotFiles() == before + 1; })) << "no snapshot file for the click";
        settledArea(screen);
    }
    EXPECT_EQ(snapshotFiles(), clicks) << "one snapshot file for every click on Take Screen Snapshot";
}

TEST_F(OverlayActivation, CtrlSRightAfterTheActivationOpensTheSaveDialog)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(describe(c));
        leaveForTheOtherWindow();
        if (HasFatalFailure())
            return;
        activateAndThen(c, [] { ProgramUnderTest::typeKeys(QStringLiteral("ctrl+s")); }, false);
        ASSERT_TRUE(program.waitForWindow(kSaveDialogTitle, testing::kPatientWaitMs)) << "Ctrl+S does not reach the program";
        program.pressKeys(kSaveDialogTitle, QStringLiteral("Escape"));
        ASSERT_TRUE(program.waitForNoWindow(kSaveDialogTitle, testing::kPatientWaitMs));
        settledArea(screen);
    }
}

} // namespace
} // namespace orvo
