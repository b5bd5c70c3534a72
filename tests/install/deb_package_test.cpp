// The Debian package made by CPack from this build, looked at the way a machine meets it: its
// dependencies name the Qt libraries and resolve with apt (a simulation: nothing is installed), and
// the program unpacked from it into a scratch root starts into its main window and ends cleanly.
#include "app/main_window_help.h"
#include "e2e/program_under_test.h"
#include "platform/desktop/testing/x11_session.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// The suite has CPack make the package once, unpacks it beside it and keeps both outcomes in
// static members, which SetUp checks before each test so that a failed step is reported with the
// tool's own text. The command-line tools go through run(), which turns a failed start, a timeout
// and a crash alike into exit code -1. The tests then read the control fields, let apt simulate
// the installation and start the unpacked program on an X display, where xdotool finds its windows
// by process id and title. That last test needs a 1920 by 1080 work area at the origin.
struct Outcome {
    // Stays -1 until a command has run, so an Outcome that was never filled in cannot pass a
    // comparison with 0. s_unpacked relies on this when there is no single package to unpack.
    int exitCode = -1;
    QString output;
};

// Standard output and standard error arrive in one text, so a failed assertion can print the
// tool's error message. Callers that parse the text must therefore expect messages in it too.
Outcome run(const QString& program, const QStringList& args, int timeoutMs = 120000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    // False covers a tool that could not be started as well as one still running at the limit. In
    // the second case the QProcess destructor kills it on return.
    if (!process.waitForFinished(timeoutMs))
        return {-1, QStringLiteral("%1 did not finish: %2").arg(program, process.errorString())};
    // QProcess gives a meaningful exit code only after a normal exit, so a crash is reported as
    // -1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, QString::fromUtf8(process.readAll())};
}

QString xdotool(const QStringList& args) { return run(QStringLiteral("xdotool"), args, 15000).output.trimmed(); }

// The geometry of the visible window of `pid` with exactly this title, when there is one.
std::optional<QRect> windowOf(qint64 pid, const QString& title)
{
    // --all makes both the process id and the name count; without it xdotool accepts a window that
    // matches either. The anchors keep the tool bar's title from also matching the main window's,
    // which begins with the same words. Of several ids the first is taken.
    const QString id = xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                QString::number(pid), QStringLiteral("--name"), QLatin1Char('^') + title + QLatin1Char('$')})
                           .section(QLatin1Char('\n'), 0, 0);
    // An id is a bare number, so text with a space is an error message from xdotool and counts as
    // no window.
    if (id.isEmpty() || id.contains(QLatin1Char(' ')))
        return std::nullopt;
    // The lines may come in any order: moveLeft and moveTop keep the size, setWidth and setHeight
    // keep the corner. X=0 and WIDTH=1920 give a right edge of 1919.
    QRect rect;
    for (const QString& line : xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id}).split(QLatin1Char('\n'))) {
        const int value = line.section(QLatin1Char('='), 1).toInt();
        if (line.startsWith(QLatin1String("X=")))
            rect.moveLeft(value);
        else if (line.startsWith(QLatin1String("Y=")))
            rect.moveTop(value);
        else if (line.startsWith(QLatin1String("WIDTH=")))
            rect.setWidth(value);
        else if (line.startsWith(QLatin1String("HEIGHT=")))
            rect.setHeight(value);
    }
    return rect;
}

// Makes the package once, into a scratch folder, and unpacks it into a root of its own.
class DebianPackage : public ::testing::Test {
protected:
    // Nothing is asserted here; the outcomes are recorded and SetUp fails each test on them.
    static void SetUpTestSuite()
    {
        s_scratch = std::make_unique<QTemporaryDir>();
        const QString out = s_scratch->filePath(QStringLiteral("out"));
        // -B sends the package to the scratch folder, so the listing below sees what this run made
        // and no package left by an earlier one.
        s_made = run(QStringLiteral(ORVO_CPACK_COMMAND), {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                                                          QStringLiteral(ORVO_BINARY_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), out},
                     240000);
        const QStringList debs = QDir(out).entryList({QStringLiteral("*.deb")}, QDir::Files);
        // With none or several packages s_deb stays empty, and SetUp stops on it even though CPack
        // ended with 0. The names found are added to the text it prints.
        if (s_made.exitCode == 0 && debs.size() == 1) {
            s_deb = QDir(out).filePath(debs.first());
            // -x only extracts the files: no maintainer script runs and dpkg's database does not
            // change, so no special rights are needed.
            s_unpacked = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), s_deb, root()});
        } else {
            s_made.output += QStringLiteral("\npackages made: %1").arg(debs.join(QLatin1Char(' ')));
        }
    }
    static void TearDownTestSuite() { s_scratch.reset(); }

    // The checks follow the order of the steps, so the first one to fail names the cause. A fatal
    // failure here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_EQ(s_made.exitCode, 0) << s_made.output.toStdString();
        ASSERT_FALSE(s_deb.isEmpty()) << s_made.output.toStdString();
        ASSERT_EQ(s_unpacked.exitCode, 0) << s_unpacked.output.toStdString();
    }

    // Usable only between SetUpTestSuite and TearDownTestSuite, while s_scratch holds a folder.
    static QString root() { return s_scratch->filePath(QStringLiteral("root")); }
    // Asked for a single field, dpkg-deb prints its value without the field name, so the result
    // can be compared directly.
    static QString field(const QString& name)
    {
        return run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), s_deb, name}).output.trimmed();
    }

    static std::unique_ptr<QTemporaryDir> s_scratch;
    static Outcome s_made;
    static Outcome s_unpacked;
    static QString s_deb;
};

std::unique_ptr<QTemporaryDir> DebianPackage::s_scratch;
Outcome DebianPackage::s_made;
Outcome DebianPackage::s_unpacked;
QString DebianPackage::s_deb;

TEST_F(DebianPackage, DependsOnTheQtLibrariesAndPlugins)
{
    EXPECT_EQ(field(QStringLiteral("Package")), QStringLiteral("orvo-divuvev"));
    // A name must begin the list or follow a comma, and end at a version bracket, a comma or the
    // end of the list. "libqt6gui6 (>= 6.4)" matches, while a longer name that merely starts with
    // libqt6gui6 does not.
    const QString depends = field(QStringLiteral("Depends"));
    // The libraries come from dpkg-shlibdeps; the plugins are loaded, not linked, so named.
    for (const char* package : {"libqt6core6", "libqt6gui6", "libqt6widgets6", "qt6-qpa-plugins", "libpng16-16", "libjpeg62-turbo"})
        EXPECT_TRUE(depends.contains(QRegularExpression(QStringLiteral("(^|, )%1( \\(|,|$)").arg(QLatin1String(package)))))
            << package << " missing from: " << depends.toStdString();
}

// The absolute path makes apt-get read the argument as a package file instead of looking the name
// up. The dependencies are resolved against the package lists of the machine that runs the test.
TEST_F(DebianPackage, AptResolvesItsInstallation)
{
    // -s: a simulation; apt reports what it would do and changes nothing.
    const Outcome simulated = run(QStringLiteral("apt-get"), {QStringLiteral("install"), QStringLiteral("-s"), QFileInfo(s_deb).absoluteFilePath()});
    EXPECT_EQ(simulated.exitCode, 0) << simulated.output.toStdString();
    // MultilineOption lets ^ match at the start of any line, as the Inst line comes after other
    // output. The space after the name rules out longer names.
    EXPECT_TRUE(simulated.output.contains(QRegularExpression(QStringLiteral("^Inst orvo-divuvev "), QRegularExpression::MultilineOption)))
        << simulated.output.toStdString();
}

TEST_F(DebianPackage, TheUnpackedProgramStartsIntoItsMainWindowAndFindsItsManual)
{
    const QString program = root() + QStringLiteral("/usr/bin/orvo-divuvev");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    EXPECT_TRUE(QFileInfo(root() + QStringLiteral("/usr/bin/orvo-project")).isExecutable());
    EXPECT_EQ(main_window_help::findHelpFile(program), root() + QStringLiteral("/usr/bin/Help Divuvev.pdf"));

    // A home of its own; the sanitizer options are the suite's, passed through.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The XDG folders are set as well as HOME, because values inherited from the caller would take
    // precedence over the defaults under HOME.
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
    // xdotool sees only X windows, so an inherited choice such as offscreen has to be replaced.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Declared after `home`, so it is destroyed first: when an assertion leaves the test early,
    // the program is killed before its home folder is removed.
    QProcess started;
    started.setProcessEnvironment(environment);
    started.setWorkingDirectory(home.path());
    started.setProcessChannelMode(QProcess::ForwardedChannels);
    started.start(program, {});
    ASSERT_TRUE(started.waitForStarted(15000));

    std::optional<QRect> main;
    // The result of the wait can be ignored, since `main` keeps what the last poll found and is
    // empty after a timeout.
    orvo::testing::waitUntil([&] { return (main = windowOf(started.processId(), QStringLiteral("Orvo Divuvev ver 1.0b"))).has_value(); }, 30000);
    ASSERT_TRUE(main.has_value()) << "no main window from the unpacked program";
    EXPECT_EQ(*main, QRect(0, 0, 1920, 1080)) << "over the whole work area";
    EXPECT_TRUE(orvo::testing::waitUntil([&] { return windowOf(started.processId(), QStringLiteral("Orvo Divuvev")).has_value(); }))
        << "the tool bar";

    // Nothing was loaded or changed, so Ctrl+Q ends it at once, with exit code 0.
    const QString id = xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                QString::number(started.processId()), QStringLiteral("--name"), QStringLiteral("^Orvo Divuvev ver 1.0b$")});
    // windowOf returns a rectangle and no id, hence the separate search for the window that gets
    // the keys.
    orvo::e2e::pressKeysInWindow(id, QStringLiteral("ctrl+q"));
    if (!started.waitForFinished(15000)) {
        // The second wait lets the killed process end before the test returns and its home folder
        // goes.
        started.kill();
        started.waitForFinished(5000);
        FAIL() << "Ctrl+Q did not end the unpacked program";
    }
    EXPECT_EQ(started.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(started.exitCode(), 0);
}

} // namespace
