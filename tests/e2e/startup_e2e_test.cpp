// The real program started under the test's X server and watched from outside: the splash for
// five seconds, then the main window over the work area; the desktop links at every start.
#include "desktop/gui_fixtures.h"
#include "platform/desktop/testing/x11_session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

const QString kProgram = QStringLiteral(ORVO_BINARY_DIR "/bin/orvo-divuvev");

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(5000);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// The geometry of the visible window of `pid` with exactly this title, when there is one.
std::optional<QRect> windowOf(qint64 pid, const QString& title)
{
    const QString id = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                                                       QStringLiteral("--pid"), QString::number(pid),
                                                       QStringLiteral("--name"), QLatin1Char('^') + title + QLatin1Char('$')})
                           .section(QLatin1Char('\n'), 0, 0);
    if (id.isEmpty())
        return std::nullopt;
    QRect rect;
    for (const QString& line : run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id})
                                   .split(QLatin1Char('\n'))) {
        const QString value = line.section(QLatin1Char('='), 1);
        if (line.startsWith(QLatin1String("X=")))
            rect.moveLeft(value.toInt());
        else if (line.startsWith(QLatin1String("Y=")))
            rect.moveTop(value.toInt());
        else if (line.startsWith(QLatin1String("WIDTH=")))
            rect.setWidth(value.toInt());
        else if (line.startsWith(QLatin1String("HEIGHT=")))
            rect.setHeight(value.toInt());
    }
    return rect;
}

class ProgramStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo(kProgram).isExecutable()) << "the program was not built: " << kProgram.toStdString();
        ASSERT_TRUE(home.isValid());
        desktop = home.filePath(QStringLiteral("Desktop"));
        ASSERT_TRUE(QDir().mkpath(desktop));
    }
    void TearDown() override { stop(); }

    void start()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(kProgram, {});
        ASSERT_TRUE(program.waitForStarted(5000));
    }
    void stop()
    {
        if (program.state() == QProcess::NotRunning)
            return;
        program.terminate();
        if (!program.waitForFinished(5000))
            program.kill();
        program.waitForFinished(2000);
    }
    // Waits for the window; returns its geometry, or nothing after the timeout.
    std::optional<QRect> waitForWindow(const QString& title, int timeoutMs)
    {
        std::optional<QRect> found;
        orvo::testing::waitUntil([&] { return bool(found = windowOf(program.processId(), title)); }, timeoutMs);
        return found;
    }
    QString link(const char* name) const { return QDir(desktop).filePath(QString::fromUtf8(name)); }

    QTemporaryDir home;
    QString desktop;
    QProcess program;
};

TEST_F(ProgramStart, SplashForFiveSecondsThenTheMainWindowOnTheWorkArea)
{
    start();
    const std::optional<QRect> splash = waitForWindow(QStringLiteral("fmSplah"), 10000);
    ASSERT_TRUE(splash) << "no splash";
    QElapsedTimer shown;
    shown.start();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(splash->size(), QSize(600, 384));
    EXPECT_EQ(splash->center(), screen.center());

    const std::optional<QRect> main = waitForWindow(QStringLiteral("Orvo Divuvev ver 1.0b"), 15000);
    ASSERT_TRUE(main) << "no main window";
    EXPECT_GE(shown.elapsed(), 4500) << "the splash stays about five seconds";
    EXPECT_LE(shown.elapsed(), 9000);
    EXPECT_FALSE(windowOf(program.processId(), QStringLiteral("fmSplah"))) << "the splash is gone before the main window";
    EXPECT_EQ(*main, QGuiApplication::primaryScreen()->availableGeometry()) << "the main window covers the work area";
}

TEST_F(ProgramStart, DesktopLinksAreWrittenAtEveryStart)
{
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        start();
        ASSERT_TRUE(waitForWindow(QStringLiteral("Orvo Divuvev ver 1.0b"), 15000)) << "no main window";
        for (const char* name : {"Orvo Divuvev.desktop", "Orvo Divuvev DataBase.desktop"}) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(QFileInfo(link(name)).isExecutable());
        }
        QFile entry(link("Orvo Divuvev.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(entry.readAll()).contains(QStringLiteral("Exec=\"") + QFileInfo(kProgram).canonicalFilePath() + QLatin1Char('"')))
            << "the link starts this program";
        EXPECT_TRUE(QFileInfo(home.filePath(QStringLiteral(".local/share/Brell Dentistry/Orvo Divuvev/Data"))).isDir());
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
    ASSERT_TRUE(orvo::testing::showAndWait(&beneath));
    start();
    const std::optional<QRect> splash = waitForWindow(QStringLiteral("fmSplah"), 10000);
    ASSERT_TRUE(splash) << "no splash";
    orvo::testing::clickAt(splash->topLeft() + QPoint(1, 1));
    orvo::testing::clickAt(splash->bottomRight() - QPoint(1, 1));
    EXPECT_EQ(beneath.presses, 2) << "the corners of the splash picture are transparent";
    orvo::testing::clickAt(splash->center());
    EXPECT_EQ(beneath.presses, 2) << "its middle is the splash's";
}

TEST_F(ProgramStart, TheInformationButtonOpensTheInformationWindowAReleaseClosesIt)
{
    start();
    const std::optional<QRect> main = waitForWindow(QStringLiteral("Orvo Divuvev ver 1.0b"), 15000);
    ASSERT_TRUE(main) << "no main window";
    // btnInfo: design (272, 519), 29 x 28; the 1920-wide test screen leaves it unscaled.
    orvo::testing::clickAt(main->topLeft() + QPoint(272 + 14, 519 + 14));
    const std::optional<QRect> info = waitForWindow(QStringLiteral("fmInformation"), 5000);
    ASSERT_TRUE(info) << "no information window";
    EXPECT_EQ(info->size(), QSize(600, 409));
    EXPECT_EQ(info->center(), QGuiApplication::primaryScreen()->geometry().center());

    orvo::testing::clickAt(info->topLeft() + QPoint(500, 250));
    EXPECT_TRUE(orvo::testing::waitUntil([&] { return !windowOf(program.processId(), QStringLiteral("fmInformation")); }))
        << "a release on the picture closes it";
    EXPECT_TRUE(windowOf(program.processId(), QStringLiteral("Orvo Divuvev ver 1.0b")));
}

} // namespace
