// The real program started under the test's X server and watched from outside: the splash for
// five seconds, then the main window over the work area; the desktop links at every start.
#include "desktop/gui_fixtures.h"
#include "platform/desktop/testing/x11_session.h"
#include "e2e/program_under_test.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

using orvo::e2e::ProgramUnderTest;

// GoogleTest builds a new fixture for each test, so each one has its own `program`. Only the links
// test calls stop() itself, because it starts the same `program` twice.
class ProgramStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so a missing build is reported once here
        // instead of as a window that never came.
        ASSERT_TRUE(QFileInfo(program.executable()).isExecutable()) << "the program was not built: " << program.executable().toStdString();
    }

    // ASSERT_TRUE leaves only this helper. After a failed start the test body runs on to its own
    // wait for a window, and the assertion there ends it.
    void start() { ASSERT_TRUE(program.start()); }
    void stop() { program.stop(); }
    // Waits for the window; returns its geometry, or nothing after the timeout.
    std::optional<QRect> waitForWindow(const QString& title, int timeoutMs) { return program.waitForWindow(title, timeoutMs); }
    // Looks once, without waiting, which suits checks that a window is gone.
    std::optional<QRect> windowOf(const QString& title) const { return program.window(title); }
    QString link(const char* name) const { return QDir(program.desktop()).filePath(QString::fromUtf8(name)); }

    ProgramUnderTest program;
};

TEST_F(ProgramStart, SplashForFiveSecondsThenTheMainWindowOnTheWorkArea)
{
    start();
    const std::optional<QRect> splash = waitForWindow(QStringLiteral("fmSplah"), 15000);
    ASSERT_TRUE(splash) << "no splash";
    QElapsedTimer shown;
    // The clock starts when the splash is found, not when it appeared, so the measured time falls
    // short of the real one. The lower bound of 4500 ms leaves room for that.
    shown.start();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(splash->size(), QSize(600, 384));
    // QRect::center() rounds down: on a 1920-wide screen it gives x = 959, as does a 600-wide
    // splash spanning 660 to 1259.
    EXPECT_EQ(splash->center(), screen.center());

    const std::optional<QRect> main = waitForWindow(QStringLiteral("Orvo Divuvev ver 1.0b"), 30000);
    ASSERT_TRUE(main) << "no main window";
    // About five seconds: a loaded machine may keep it up longer, never take it away sooner.
    EXPECT_GE(shown.elapsed(), 4500) << "the splash stays about five seconds";
    // Stricter than the 30 s wait above: a main window that comes after 20 s is found, but fails
    // here.
    EXPECT_LE(shown.elapsed(), 15000);
    EXPECT_FALSE(windowOf(QStringLiteral("fmSplah"))) << "the splash is gone before the main window";
    EXPECT_EQ(*main, QGuiApplication::primaryScreen()->availableGeometry()) << "the main window covers the work area";
}

TEST_F(ProgramStart, DesktopLinksAreWrittenAtEveryStart)
{
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        start();
        // The links are checked without a further wait, so they must be on disk by the time the
        // main window shows.
        ASSERT_TRUE(waitForWindow(QStringLiteral("Orvo Divuvev ver 1.0b"), 30000)) << "no main window";
        for (const char* name : {"Orvo Divuvev.desktop", "Orvo Divuvev DataBase.desktop"}) {
            SCOPED_TRACE(name);
            // False for a missing file too, so this covers both existence and the execute
            // permission.
            EXPECT_TRUE(QFileInfo(link(name)).isExecutable());
        }
        QFile entry(link("Orvo Divuvev.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
        // The path is compared with symlinks resolved and both quotes included, so a longer path
        // that merely begins the same does not match.
        EXPECT_TRUE(QString::fromUtf8(entry.readAll()).contains(QStringLiteral("Exec=\"") + QFileInfo(program.executable()).canonicalFilePath() + QLatin1Char('"')))
            << "the link starts this program";
        EXPECT_TRUE(QFileInfo(program.dataFolder()).isDir());
        stop();
        // The user deletes the links; the next start brings them back.
        QFile::remove(link("Orvo Divuvev.desktop"));
        QFile::remove(link("Orvo Divuvev DataBase.desktop"));
    }
}

TEST_F(ProgramStart, TheSplashsTransparentCornersPassClicksToTheWindowBeneath)
{
    orvo::test::ClickRecorder beneath(Qt::darkGreen);
    beneath.setGeometry(QGuiApplication::primaryScreen()->geometry());
    // Shown before the program starts so that the splash opens above it. It fills the screen, so a
    // click the splash lets through lands on it.
    ASSERT_TRUE(orvo::testing::showAndWait(&beneath));
    start();
    const std::optional<QRect> splash = waitForWindow(QStringLiteral("fmSplah"), 15000);
    ASSERT_TRUE(splash) << "no splash";
    // One pixel inside the corner. bottomRight() is the last pixel within the rectangle, so the
    // next click subtracts: for x from 660 to 1259 the two land at 661 and 1258.
    orvo::testing::clickAt(splash->topLeft() + QPoint(1, 1));
    orvo::testing::clickAt(splash->bottomRight() - QPoint(1, 1));
    EXPECT_EQ(beneath.presses, 2) << "the corners of the splash picture are transparent";
    orvo::testing::clickAt(splash->center());
    // The count is cumulative, so still 2 means the third click did not get through.
    EXPECT_EQ(beneath.presses, 2) << "its middle is the splash's";
}

TEST_F(ProgramStart, TheInformationButtonOpensTheInformationWindowAReleaseClosesIt)
{
    start();
    // Its top left corner is the origin for the click below, which lands at (286, 533) from it,
    // the middle of the button.
    const std::optional<QRect> main = waitForWindow(QStringLiteral("Orvo Divuvev ver 1.0b"), 30000);
    ASSERT_TRUE(main) << "no main window";
    // btnInfo: design (272, 519), 29 x 28; the 1920-wide test screen leaves it unscaled.
    orvo::testing::clickAt(main->topLeft() + QPoint(272 + 14, 519 + 14));
    const std::optional<QRect> info = waitForWindow(QStringLiteral("fmInformation"), 15000);
    ASSERT_TRUE(info) << "no information window";
    EXPECT_EQ(info->size(), QSize(600, 409));
    EXPECT_EQ(info->center(), QGuiApplication::primaryScreen()->geometry().center());

    orvo::testing::clickAt(info->topLeft() + QPoint(500, 250));
    EXPECT_TRUE(orvo::testing::waitUntil([&] { return !windowOf(QStringLiteral("fmInformation")); }))
        << "a release on the picture closes it";
    // Closing the information window must leave the main window up.
    EXPECT_TRUE(windowOf(QStringLiteral("Orvo Divuvev ver 1.0b")));
}

} // namespace
