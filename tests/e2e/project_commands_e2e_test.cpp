// The real program with a project on its command line, driven by keys from outside: the project
// opens at start (Save proposes its patient's folder), and Ctrl+Q on the saved project ends the
// program with exit code 0, without a question.
#include "platform/desktop/testing/x11_session.h"
#include "toolbar/project_work.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kProgram = QStringLiteral(ORVO_BINARY_DIR "/bin/orvo-divuvev");

QString xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished(5000);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// The first visible window of `pid` with exactly this title, or empty.
QString windowId(qint64 pid, const QString& title)
{
    return xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                    QString::number(pid), QStringLiteral("--name"), QLatin1Char('^') + title + QLatin1Char('$')})
        .section(QLatin1Char('\n'), 0, 0);
}

class ProjectCommandsE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo(kProgram).isExecutable()) << "the program was not built: " << kProgram.toStdString();
        ASSERT_TRUE(home.isValid());
        dataFolder = home.filePath(QStringLiteral(".local/share/Brell Dentistry/Orvo Divuvev/Data"));
    }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    }
    void start(const QStringList& arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(kProgram, arguments);
        ASSERT_TRUE(program.waitForStarted(5000));
    }
    QString waitForWindow(const QString& title, int timeoutMs)
    {
        QString id;
        orvo::testing::waitUntil([&] { return !(id = windowId(program.processId(), title)).isEmpty(); }, timeoutMs);
        return id;
    }
    // Keys as a user types them, into the window given the focus.
    void typeInto(const QString& window, const QString& keys)
    {
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        QProcess::execute(QStringLiteral("sleep"), {QStringLiteral("0.3")});
        xdotool({QStringLiteral("key"), keys});
    }

    QTemporaryDir home;
    QString dataFolder;
    QProcess program;
};

TEST_F(ProjectCommandsE2E, ACommandLineProjectOpensAndCtrlQEndsWithExitCodeZero)
{
    const QString path = home.filePath(QStringLiteral("Smith.cnt"));
    {
        auto project = orvo::test::makeProject();
        orvo::test::fillWithWork(*project, QStringLiteral("Smith"), 1);
        project->SaveProjectToFile(path);
    }
    start({path});
    const QString main = waitForWindow(QStringLiteral("Orvo Divuvev ver 1.0b"), 15000);
    ASSERT_FALSE(main.isEmpty()) << "no main window";
    QProcess::execute(QStringLiteral("sleep"), {QStringLiteral("0.5")}); // the start timer loads the project

    typeInto(main, QStringLiteral("ctrl+s"));
    const QString save = waitForWindow(QStringLiteral("Save Orvo Divuvev Project"), 5000);
    ASSERT_FALSE(save.isEmpty()) << "Save is enabled only for a loaded project";
    EXPECT_TRUE(QFileInfo(QDir(dataFolder).filePath(QStringLiteral("Smith"))).isDir()) << "the loaded patient's folder";
    typeInto(save, QStringLiteral("Escape"));
    ASSERT_TRUE(orvo::testing::waitUntil([&] { return windowId(program.processId(), QStringLiteral("Save Orvo Divuvev Project")).isEmpty(); }, 5000));

    typeInto(main, QStringLiteral("ctrl+q"));
    ASSERT_TRUE(program.waitForFinished(10000)) << "Ctrl+Q ends a saved project without a question";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace
