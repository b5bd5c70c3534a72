// The real program with a project on its command line, driven by keys from outside: the project
// opens at start (Save proposes its patient's folder), and Ctrl+Q on the saved project ends the
// program with exit code 0, without a question. A name typed on a new patient's page is work
// that Ctrl+Q asks about.
#include "e2e/program_under_test.h"
#include "platform/desktop/testing/x11_session.h"
#include "toolbar/project_work.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <memory>

#include <gtest/gtest.h>

namespace {

using orvo::e2e::ProgramUnderTest;

class ProjectCommandsE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo(program.executable()).isExecutable()) << "the program was not built: " << program.executable().toStdString();
    }

    ProgramUnderTest program;
};

TEST_F(ProjectCommandsE2E, ACommandLineProjectOpensAndCtrlQEndsWithExitCodeZero)
{
    const QString path = QDir(program.home()).filePath(QStringLiteral("Smith.cnt"));
    {
        auto project = orvo::test::makeProject();
        orvo::test::fillWithWork(*project, QStringLiteral("Smith"), 1);
        project->SaveProjectToFile(path);
    }
    const QString main = QStringLiteral("Orvo Divuvev ver 1.0b");
    const QString save = QStringLiteral("Save Orvo Divuvev Project");
    ASSERT_TRUE(program.start({path}));
    ASSERT_TRUE(program.waitForWindow(main, 30000)) << "no main window";
    // The start timer shows the tool bar and loads the project in one go: once the tool bar is
    // there, so is the project.
    ASSERT_TRUE(program.waitForWindow(QStringLiteral("Orvo Divuvev"), 15000)) << "no tool bar";

    program.pressKeys(main, QStringLiteral("ctrl+s"));
    ASSERT_TRUE(program.waitForWindow(save, 15000)) << "Save is enabled only for a loaded project";
    EXPECT_TRUE(QFileInfo(QDir(program.dataFolder()).filePath(QStringLiteral("Smith"))).isDir()) << "the loaded patient's folder";
    program.pressKeys(save, QStringLiteral("Escape"));
    ASSERT_TRUE(program.waitForNoWindow(save, 15000));

    program.pressKeys(main, QStringLiteral("ctrl+q"));
    ASSERT_TRUE(program.waitForExit(15000)) << "Ctrl+Q ends a saved project without a question";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST_F(ProjectCommandsE2E, ANameTypedForANewPatientIsAskedAboutByCtrlQ)
{
    const QString main = QStringLiteral("Orvo Divuvev ver 1.0b");
    const QString question = QStringLiteral("Confirm");
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(program.waitForWindow(main, 30000)) << "no main window";
    ASSERT_TRUE(program.waitForWindow(QStringLiteral("Orvo Divuvev"), 15000)) << "no tool bar";
    ASSERT_TRUE(orvo::testing::waitUntil([&] { return program.hasKeyboardFocus(); }, 15000));

    // The patient page takes the keyboard at once, its name selected: typing replaces it.
    ProgramUnderTest::typeKeys(QStringLiteral("ctrl+n"));
    ProgramUnderTest::typeText(QStringLiteral("Smith"));
    ProgramUnderTest::typeKeys(QStringLiteral("ctrl+q"));
    ASSERT_TRUE(program.waitForWindow(question, 15000)) << "the typed name is work to be asked about";
    program.pressKeys(question, QStringLiteral("Escape"));
    ASSERT_TRUE(program.waitForNoWindow(question, 15000));
    EXPECT_TRUE(program.running()) << "Cancel keeps the program and the name";

    program.pressKeys(main, QStringLiteral("ctrl+q"));
    ASSERT_TRUE(program.waitForWindow(question, 15000)) << "still unsaved";
    program.pressKeys(question, QStringLiteral("n"));
    ASSERT_TRUE(program.waitForExit(15000)) << "No closes without saving";
    EXPECT_EQ(program.exitCode(), 0);
}

// Without a window manager nothing hands a new window, or the window beneath a closed dialog, the
// keyboard focus: the program takes it itself, so that the shortcuts work at once. The keys here
// go wherever the focus is, as a user's do.
TEST_F(ProjectCommandsE2E, TheShortcutsWorkRightAfterStartAndAfterADialogWithAndWithoutAWindowManager)
{
    for (const bool withWindowManager : {false, true}) {
        SCOPED_TRACE(withWindowManager ? "under openbox" : "without a window manager");
        std::unique_ptr<orvo::testing::HelperProgram> windowManager;
        if (withWindowManager) {
            windowManager = orvo::testing::startWindowManager();
            ASSERT_TRUE(windowManager->running()) << "openbox did not start";
        }
        ProgramUnderTest user;
        const QString path = QDir(user.home()).filePath(QStringLiteral("Jones.cnt"));
        {
            auto project = orvo::test::makeProject();
            orvo::test::fillWithWork(*project, QStringLiteral("Jones"), 1);
            project->SaveProjectToFile(path);
        }
        const QString save = QStringLiteral("Save Orvo Divuvev Project");
        ASSERT_TRUE(user.start({path}));
        ASSERT_TRUE(user.waitForWindow(QStringLiteral("Orvo Divuvev ver 1.0b"), 15000)) << "no main window";
        ASSERT_TRUE(orvo::testing::waitUntil([&] { return user.hasKeyboardFocus(); }, 15000))
            << "a window of the program takes the keyboard focus at start";

        ProgramUnderTest::typeKeys(QStringLiteral("ctrl+s"));
        ASSERT_TRUE(user.waitForWindow(save, 15000)) << "Ctrl+S right after start";
        ProgramUnderTest::typeKeys(QStringLiteral("Escape"));
        ASSERT_TRUE(user.waitForNoWindow(save, 15000));
        ASSERT_TRUE(orvo::testing::waitUntil([&] { return user.hasKeyboardFocus(); }, 15000))
            << "the keyboard focus comes back from the closed dialog";

        ProgramUnderTest::typeKeys(QStringLiteral("ctrl+q"));
        EXPECT_TRUE(user.waitForExit(15000)) << "Ctrl+Q after the dialog";
    }
}

} // namespace
