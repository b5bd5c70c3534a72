// The project commands in the real main window and tool bar: the command line at start, the
// buttons and their keys, Close ending the process, and a failed load that leaves the screen.
#include "app/main_window.h"
#include "model/orvo_custom_view.h"
#include "model/orvo_views.h"
#include "platform/desktop/process_end.h"
#include "platform/desktop/testing/scripted_user_dialogs.h"
#include "platform/desktop/testing/x11_session.h"
#include "platform/widgets/skin_button.h"
#include "project_work.h"
#include "toolbar/tool_bar.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace orvo {
namespace {

using namespace std::chrono_literals;

// No window exists until a test calls start(), so a test can first write the project file that it
// names on the command line. Members are destroyed in reverse order of declaration, so the
// temporary folder and the scripted dialogs outlive both windows.
class ToolBarCommands : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(files.isValid()); }
    void TearDown() override
    {
        // `main` is null in a test that never got as far as start(). The main window was handed a
        // plain pointer to the tool bar, so that pointer is cleared before the tool bar is
        // deleted; the main window goes last because the tool bar was built on a reference to it.
        if (main)
            main->SetToolBar(nullptr);
        toolBar.reset();
        main.reset();
    }

    // The program's two windows; the start timer hands over the project and opens `arguments`.
    void start(const QStringList& arguments = {})
    {
        TfmMainOptions options;
        options.captureWait = 30ms;
        options.startDelay = 5ms;
        options.arguments = arguments;
        main = std::make_unique<TfmMain>(nullptr, options);
        toolBar = std::make_unique<TfmToolBar>(*main);
        main->SetToolBar(toolBar.get());
        main->show();
        // The ASSERT macros return from start() alone: after a failure here the body of the
        // calling test still runs on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get(), testing::kPatientWaitMs));
        // The view list stays null until the start timer has fired. A test that went on earlier
        // would work on a tool bar that has no project yet.
        ASSERT_TRUE(testing::waitUntil([&] { return toolBar->ViewList() != nullptr; })) << "the start timer";
        ASSERT_TRUE(testing::syncWithServer()) << "the X server did not answer";
    }
    // A project of work in a file of its own, made with the program's own default pictures.
    QString workOnDisk(const QString& patient, int seed = 0)
    {
        // Works before and after start(): with no main window the test helper makes the project,
        // later the running program's own view list does.
        auto project = main ? main->ViewList()->CreateBlank() : test::makeProject();
        test::fillWithWork(*project, patient, seed);
        // The file is named after the patient, so a second call with the same name in one test
        // writes the same path again. "Keyed" gives Keyed.cnt, the name the save dialog is later
        // expected to propose.
        const QString path = files.filePath(patient + QStringLiteral(".cnt"));
        project->SaveProjectToFile(path);
        return path;
    }
    void activate(QWidget* window)
    {
        // Activation travels through the X server and comes back as an event, so a key sent
        // straight after the request could still find the other window active.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, testing::kPatientWaitMs)) << "the window did not become active";
    }
    // For use after start(): neither the main window nor its view list is checked for null.
    TOrvoViews& project() const { return *main->ViewList(); }

    QTemporaryDir files;
    ScriptedUserDialogs dialogs;
    std::unique_ptr<TfmMain> main;
    std::unique_ptr<TfmToolBar> toolBar;
};

TEST_F(ToolBarCommands, AProjectNamedOnTheCommandLineOpensAtStartWithSaveEnabled)
{
    // The file has to exist before start(), because the start timer opens it while start() is
    // still waiting.
    const QString path = workOnDisk(QStringLiteral("Command Line"));
    start({path});
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_EQ(project().PatientName(), QStringLiteral("Command Line"));
    EXPECT_TRUE(project().IsLoaded());
    EXPECT_TRUE(project().IsSaved());
    EXPECT_TRUE(toolBar->btnSave->isEnabled());
    EXPECT_FALSE(toolBar->TransparentForm()) << "set-up mode";
    EXPECT_EQ(toolBar->CurrentView(), project().Views(vtOcclusar))
        << "Calibration of the first enabled view (vestibular is not enabled, occlusal comes next)";
}

TEST_F(ToolBarCommands, ACommandLineFileThatDoesNotLoadShowsTheLoadersMessageAndTheProgramGoesOn)
{
    const QString path = files.filePath(QStringLiteral("damaged.cnt"));
    // The file exists and can be opened, so it is the content that fails. The expected message
    // names the file without its folder and gives the reason on a second line.
    ASSERT_TRUE(test::writeBytes(path, QByteArray("a text file, no project")));
    start({path});
    // Stops the test when nothing was asked; the lines below would otherwise index an empty list.
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].message.kind, MessageKind::Error);
    EXPECT_EQ(dialogs.asked()[0].message.text,
              QStringLiteral("damaged.cnt is not an Orvo Divuvev project\nInvalid property value"));
    EXPECT_FALSE(project().IsLoaded()) << "no project";
    EXPECT_FALSE(toolBar->btnSave->isEnabled());
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(toolBar->isVisible());
}

TEST_F(ToolBarCommands, ACommandLineFileThatDoesNotExistShowsTheLoadersMessageAndTheProgramGoesOn)
{
    const QString path = files.filePath(QStringLiteral("no such project.cnt"));
    start({path});
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].message.kind, MessageKind::Error);
    // Here the opening words and the full path are compared, and the text around them is left
    // open.
    EXPECT_TRUE(dialogs.asked()[0].message.text.startsWith(QStringLiteral("Cannot open file"))) << dialogs.asked()[0].message.text.toStdString();
    EXPECT_TRUE(dialogs.asked()[0].message.text.contains(path));
    EXPECT_FALSE(project().IsLoaded()) << "no project";
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(toolBar->isVisible());
}

TEST_F(ToolBarCommands, TheKeysWorkFromTheMainWindowAndTheToolBarAndSaveWaitsForItsButton)
{
    start();
    activate(main.get());
    // Ctrl+S follows the state of its button: without a project the button is disabled and no save
    // dialog comes up.
    QTest::keyClick(main.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.asked().empty()) << "Save is disabled before there is a project";

    QTest::keyClick(main.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(project().PatientName(), QStringLiteral("New Patient")) << "Ctrl+N on the main window";
    EXPECT_TRUE(project().IsNewProject());

    const QString path = workOnDisk(QStringLiteral("Keyed"));
    activate(toolBar.get());
    // The answer is queued before the key, because the whole command, dialog included, runs inside
    // keyClick; the line after it already reads what was asked.
    dialogs.answerFile(path);
    QTest::keyClick(toolBar.get(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(dialogs.asked().size(), 1u) << "New left no loaded project: Load asks nothing";
    EXPECT_EQ(dialogs.asked()[0].file.title, QStringLiteral("Select Orvo Divuvev Project"));
    EXPECT_EQ(dialogs.asked()[0].file.owner, main.get()) << "the open dialog belongs to the main window";
    EXPECT_EQ(project().PatientName(), QStringLiteral("Keyed"));

    // Forgets the open dialog, so that the save dialog is entry 0 and the count is 1 again.
    dialogs.clear();
    dialogs.cancelFile();
    activate(main.get());
    QTest::keyClick(main.get(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs.asked().size(), 1u) << "Save is enabled after the load";
    EXPECT_EQ(dialogs.asked()[0].file.title, QStringLiteral("Save Orvo Divuvev Project"));
    EXPECT_EQ(dialogs.asked()[0].file.fileName, QStringLiteral("Keyed.cnt"));
    // QTemporaryDir removes its own folder at the end; the folder proposed by the save dialog is
    // removed here with everything in it.
    QDir(dialogs.asked()[0].file.initialFolder).removeRecursively();
}

TEST_F(ToolBarCommands, CtrlQOnASavedProjectStopsTheMonitorAndEndsWithCodeZero)
{
    start({workOnDisk(QStringLiteral("Saved"))});
    std::optional<int> exitCode;
    bool monitorGone = false;
    // The handler stands in for the end of the process, so the test lives on. The monitor is
    // looked at inside it, since that is the moment by which it must have stopped.
    ScopedProcessEndHandler observe([&](int code) {
        exitCode = code;
        monitorGone = toolBar->SysMonitor() == nullptr;
    });
    activate(toolBar.get());
    QTest::keyClick(toolBar.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.asked().empty());
    // An optional without a value is unequal to 0, so this also fails when the handler never ran.
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(monitorGone) << "the monitor stopped before the end";
    EXPECT_TRUE(main->isVisible()) << "no window was torn down";
}

TEST_F(ToolBarCommands, CloseOnUnsavedWorkAsksAndCancelKeepsRunning)
{
    start({workOnDisk(QStringLiteral("Unsaved"))});
    // A project just loaded counts as saved, and Close would then end without a question, as in
    // the test above.
    project().SetIsSaved(false); // work the file does not hold
    std::optional<int> exitCode;
    ScopedProcessEndHandler observe([&](int code) { exitCode = code; });
    dialogs.answer(DialogButton::Cancel);
    toolBar->btnClose->click();
    // The whole list is compared, so a second message box would fail the test as well.
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("You have an unsaved Orvo Divuvev Project\nDo you want to save it ?")});
    EXPECT_FALSE(exitCode.has_value());
    EXPECT_NE(toolBar->SysMonitor(), nullptr);
}

TEST_F(ToolBarCommands, AFailedLoadLeavesTheScreenAsItWas)
{
    start({workOnDisk(QStringLiteral("On Screen"))});
    project().SetIsSaved(false); // work the file does not hold
    ASSERT_TRUE(testing::syncWithServer()); // what the windows had queued is done
    // Both pictures are taken after the flag was changed, so a difference at the end comes from
    // the load.
    const QImage mainBefore = main->grab().toImage();
    const QImage toolBarBefore = toolBar->LayeredBitmap();
    const QString path = files.filePath(QStringLiteral("short.cnt"));
    const QByteArray good = test::fileBytes(workOnDisk(QStringLiteral("Other")));
    // The first half of a real project, 500 bytes of 1001 for example: it begins like a project
    // and then breaks off, so the failure comes in the middle of reading. It holds another
    // patient, so data taken over from it would show.
    ASSERT_TRUE(test::writeBytes(path, good.left(good.size() / 2)));

    // Answers in the order in which Load asks: first the question about the unsaved work, then the
    // file.
    dialogs.answer(DialogButton::Yes);
    dialogs.answerFile(path);
    toolBar->btnLoad->click();
    ASSERT_EQ(dialogs.asked().size(), 3u) << "question, open dialog, error box";
    EXPECT_EQ(dialogs.asked()[2].message.kind, MessageKind::Error);
    EXPECT_EQ(dialogs.asked()[2].message.text, QStringLiteral("short.cnt is damaged\nStream read error"));
    ASSERT_TRUE(testing::syncWithServer());
    EXPECT_EQ(main->grab().toImage(), mainBefore);
    EXPECT_EQ(toolBar->LayeredBitmap(), toolBarBefore);
    EXPECT_EQ(project().PatientName(), QStringLiteral("On Screen"));
    // The old work must still count as unsaved, or Close would drop it without asking.
    EXPECT_FALSE(project().IsSaved());
}

} // namespace
} // namespace orvo
