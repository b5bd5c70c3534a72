// The project commands against a recording host, with scripted dialogs and the real project
// file: what each command asks, what it proposes, what it does to the project and the screen,
// and that no path through them loses work.
#include "toolbar/project_commands.h"
#include "workplace/project_commands_rules.h"

#include "file_access_guard.h"
#include "project_work.h"
#include "model/memory_budget.h"
#include "model/model_fixture.h"
#include "platform/desktop/folder_safe_name.h"
#include "platform/desktop/process_end.h"
#include "platform/desktop/testing/scripted_user_dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvo {
namespace {

using test::fileBytes;
using test::fillWithWork;
using test::writeBytes;
using Calls = std::vector<std::string>;

// The unsaved-work rules ---------------------------------------------------------------------------

TEST(UnsavedWork, OnlyAProjectChangedSinceItsLastSaveAsks)
{
    const QString newText = QStringLiteral("There is an active unsaved project !\nDo you want to continue ?");
    const QString closeText = QStringLiteral("You have an unsaved Orvo Divuvev Project\nDo you want to save it ?");
    const DialogButtons yesNo = DialogButton::Yes | DialogButton::No;
    const DialogButtons yesNoCancel = yesNo | DialogButton::Cancel;
    struct Case {
        ProjectCommand command;
        bool holdsProject; // loaded, or started with New
        bool isSaved;
        // Empty when the command should go on without asking.
        std::optional<QString> text;
        DialogButtons buttons;
    };
    // A question needs both a held project and unsaved changes. The first row has isSaved false
    // but holds no project, so nothing is asked; New with true, false gives newText with Yes and
    // No. Close differs by its own text and the added Cancel.
    const Case cases[] = {
        {ProjectCommand::New, false, false, std::nullopt, {}},
        {ProjectCommand::New, false, true, std::nullopt, {}},
        {ProjectCommand::New, true, true, std::nullopt, {}},
        {ProjectCommand::New, true, false, newText, yesNo},
        {ProjectCommand::Load, false, false, std::nullopt, {}},
        {ProjectCommand::Load, true, true, std::nullopt, {}},
        {ProjectCommand::Load, true, false, newText, yesNo},
        {ProjectCommand::Close, false, false, std::nullopt, {}},
        {ProjectCommand::Close, true, true, std::nullopt, {}},
        {ProjectCommand::Close, true, false, closeText, yesNoCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "command " << int(c.command) << " project " << c.holdsProject << " saved " << c.isSaved);
        const std::optional<UnsavedWorkQuestion> question = unsavedWorkQuestion(c.command, c.holdsProject, c.isSaved);
        // Both or neither: past this line a question implies an expected text, so c.text can be
        // dereferenced below.
        ASSERT_EQ(question.has_value(), c.text.has_value());
        if (question) {
            EXPECT_EQ(question->text, *c.text);
            EXPECT_EQ(question->buttons, c.buttons);
        }
    }
}

TEST(UnsavedWork, OnlyYesGoesOnAndCloseSavesFirst)
{
    using enum UnsavedWorkChoice;
    struct Case {
        ProjectCommand command;
        DialogButton answer;
        UnsavedWorkChoice choice;
    };
    // Yes to Close means save first, while No to Close goes on and drops the changes. For New and
    // Load it is Yes that drops them. A Close answered with None stops, so leaving the question
    // without a choice does not end the program.
    const Case cases[] = {
        {ProjectCommand::New, DialogButton::Yes, GoOn},       {ProjectCommand::New, DialogButton::No, Stop},
        {ProjectCommand::New, DialogButton::Cancel, Stop},    {ProjectCommand::Load, DialogButton::Yes, GoOn},
        {ProjectCommand::Load, DialogButton::No, Stop},       {ProjectCommand::Close, DialogButton::Yes, SaveFirst},
        {ProjectCommand::Close, DialogButton::No, GoOn},      {ProjectCommand::Close, DialogButton::Cancel, Stop},
        {ProjectCommand::Close, DialogButton::None, Stop},
    };
    for (const Case& c : cases)
        EXPECT_EQ(choiceAfter(c.command, c.answer), c.choice) << int(c.command) << " answered " << unsigned(c.answer);
}

TEST(ProjectDialogs, OpenAndSaveAskForProjectFilesInTheirFolders)
{
    QWidget* const owner = reinterpret_cast<QWidget*>(0); // requests only carry the owner along
    const FileRequest open = openProjectRequest(QStringLiteral("/data"), owner);
    EXPECT_EQ(open.mode, FileRequest::Mode::Open);
    EXPECT_EQ(open.title, QStringLiteral("Select Orvo Divuvev Project"));
    EXPECT_EQ(open.initialFolder, QStringLiteral("/data"));
    EXPECT_EQ(open.filter, QStringLiteral("Orvo Divuvev Project File (*.cnt);;All Files (*)"));
    EXPECT_EQ(open.defaultSuffix, QStringLiteral("cnt"));

    const FileRequest save = saveProjectRequest(QStringLiteral("/data"), QStringLiteral("Smith"), owner);
    EXPECT_EQ(save.mode, FileRequest::Mode::Save);
    EXPECT_EQ(save.title, QStringLiteral("Save Orvo Divuvev Project"));
    EXPECT_EQ(save.initialFolder, QStringLiteral("/data/Smith"));
    EXPECT_EQ(save.fileName, QStringLiteral("Smith.cnt"));
    EXPECT_EQ(save.filter, open.filter);
    EXPECT_EQ(save.defaultSuffix, QStringLiteral("cnt"));
    EXPECT_TRUE(save.confirmOverwrite);

    // The first dot and the slash each become an underscore and the second dot stays: "../x" turns
    // into "_._x" before the suffix is added.
    EXPECT_EQ(ProjectFileName(QStringLiteral("../x")), QStringLiteral("_._x.cnt"));
    // Both dots are replaced here, so the folder cannot mean the parent of /data.
    EXPECT_EQ(PatientFolder(QStringLiteral("/data"), QStringLiteral("..")), QStringLiteral("/data/__"));
}

// The commands ------------------------------------------------------------------------------------

class RecordingHost : public ProjectCommandsHost {
public:
    // Owned by the host; a test may reset it to play a host that has no project yet.
    std::unique_ptr<TOrvoViews> project = test::makeProject();
    // The calls in the order they came, so tests can compare whole sequences and not just which
    // calls happened.
    Calls calls;
    // Lets a test change the project at the moment the layers are copied into it, as unsaved work
    // on the surface would.
    std::function<void()> onSaveLayersToView;

    TOrvoViews* Project() override { return project.get(); }
    QWidget* DialogOwner() override { return nullptr; }
    void ClearCurrentView() override { calls.push_back("ClearCurrentView"); }
    void LeaveOverlayMode() override { calls.push_back("LeaveOverlayMode"); }
    void StartWorkLayout() override { calls.push_back("StartWorkLayout"); }
    void ShowPatientPage() override
    {
        calls.push_back("ShowPatientPage");
        // As the tool bar's workplace does: the blank project starts at the history's saved point.
        project->SetIsSaved(true);
    }
    // The patient name is read at the time of the call, so the entry also proves that the new
    // project was already in place when it was to be shown.
    void ShowLoadedProject() override { calls.push_back("ShowLoadedProject " + project->PatientName().toStdString()); }
    void SaveLayersToView() override
    {
        calls.push_back("SaveLayersToView");
        // An unset std::function must not be called: it would throw std::bad_function_call.
        if (onSaveLayersToView)
            onSaveLayersToView();
    }
    void UpdateLayeredWindow() override { calls.push_back("UpdateLayeredWindow"); }
    void StopSystemMonitor() override { calls.push_back("StopSystemMonitor"); }

    // Hands over the log and empties it, so the next check sees just the calls made after this
    // one.
    Calls take()
    {
        Calls out;
        out.swap(calls);
        return out;
    }
};

class ProjectCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(data.isValid()); }

    QString dataFolder() const { return data.path(); }
    // The file a user gets who accepts what the save dialog proposes.
    QString proposedFile(const QString& patient) const
    {
        // For "Smith" this is Smith/Smith.cnt in the data folder. It uses the same two functions
        // as the save request, so names that need replacing are changed in the same way.
        return QDir(PatientFolder(dataFolder(), patient)).filePath(ProjectFileName(patient));
    }
    // A project of work saved in `path` and loaded, so it is loaded and saved, not new.
    QString workOnDisk(const QString& patient, int seed = 0)
    {
        // Patient "Jones" with seed 4 gives Jones4.cnt, directly in the data folder. The patient's
        // own folder is not made here, which leaves it to Save to create.
        const QString path = QDir(dataFolder()).filePath(patient + QString::number(seed) + QStringLiteral(".cnt"));
        // A second project, so writing the file leaves the host's project and its flags alone.
        auto other = test::makeProject();
        fillWithWork(*other, patient, seed);
        other->SaveProjectToFile(path);
        return path;
    }
    // The current project in a file of its own, as Save would write it (its flags untouched).
    QByteArray projectBytes()
    {
        const QString path = QDir(dataFolder()).filePath(QStringLiteral("compare.cnt"));
        WriteProjectFile(*host.project, path);
        const QByteArray bytes = fileBytes(path);
        // Removed again so that no comparison file stays among the files a test works with.
        QFile::remove(path);
        return bytes;
    }
    void loadWork(const QString& patient, int seed = 0)
    {
        commands.LoadFromFile(workOnDisk(patient, seed));
        // Drops the calls of this load; the test's own checks begin with an empty log.
        host.take();
    }
    // A change on the screen after the load, as the main window reports one.
    void change() { host.project->SetIsSaved(false); }

    // The order of these members matters: commands is built from data.path() and a reference to
    // host, so both must be declared before it. They are then also destroyed after it.
    QTemporaryDir data;
    RecordingHost host;
    ProjectCommands commands{host, data.path()};
    ScriptedUserDialogs dialogs;
};

TEST_F(ProjectCommandsTest, NewRightAfterStartAsksNothingAndShowsThePatientPage)
{
    commands.New();
    EXPECT_TRUE(dialogs.asked().empty());
    // The view is cleared and overlay mode left before the patient page comes up. Load makes the
    // two middle calls as well but not ClearCurrentView.
    EXPECT_EQ(host.take(), (Calls{"ClearCurrentView", "LeaveOverlayMode", "StartWorkLayout", "ShowPatientPage"}));
    EXPECT_EQ(host.project->PatientName(), QStringLiteral("New Patient"));
    EXPECT_TRUE(host.project->IsNewProject());
    EXPECT_TRUE(host.project->IsSaved()) << "the blank project has nothing to lose yet";
    EXPECT_FALSE(host.project->IsLoaded()) << "a project counts as loaded once its photo page is left";
}

TEST_F(ProjectCommandsTest, ANewProjectChangedOnItsPagesIsAskedAboutByNewLoadAndClose)
{
    commands.New();
    host.take();
    // The second New finds a project that is new but marked saved, since the host's
    // ShowPatientPage set that flag. The new-project flag alone must not raise the question.
    commands.New();
    EXPECT_TRUE(dialogs.asked().empty()) << "nothing done on the pages: nothing to lose";
    host.take();

    // What the tool bar does when the patient page or the photo page reports an edit.
    change();
    const QString newText = QStringLiteral("There is an active unsaved project !\nDo you want to continue ?");
    // Answers are queued before the command runs, because the scripted dialog takes its answer
    // while the command is still inside the call.
    dialogs.answer(DialogButton::No);
    commands.New();
    dialogs.answer(DialogButton::No);
    commands.Load();
    std::optional<int> exitCode;
    // Receives the exit code in place of ending the test process. It is set up before the first
    // Close and stays in force for the second one below.
    ScopedProcessEndHandler observeEnd{[&](int code) { exitCode = code; }};
    dialogs.answer(DialogButton::Cancel);
    commands.Close();
    EXPECT_EQ(dialogs.messageTexts(),
              (QStringList{newText, newText, QStringLiteral("You have an unsaved Orvo Divuvev Project\nDo you want to save it ?")}));
    EXPECT_EQ(dialogs.asked().size(), 3u) << "no open dialog after No";
    EXPECT_TRUE(host.take().empty()) << "each No and Cancel left the work as it was";
    EXPECT_FALSE(exitCode.has_value());
    EXPECT_FALSE(host.project->IsSaved());

    // Saved from the photo page, it asks nothing until the next change.
    const QString file = proposedFile(QStringLiteral("New Patient"));
    dialogs.clear();
    dialogs.answerFile(file);
    ASSERT_TRUE(commands.Save());
    // Forgets the save dialog, so the check after Close counts questions from Close alone.
    dialogs.clear();
    commands.Close();
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_EQ(exitCode, 0);
}

TEST_F(ProjectCommandsTest, NewOverUnsavedWorkAsksAndNoLeavesEverything)
{
    loadWork(QStringLiteral("Smith"));
    change();
    // The bytes of the whole project, so a change to any stored value by the refused New would
    // show.
    const QByteArray before = projectBytes();
    dialogs.answer(DialogButton::No);
    commands.New();
    ASSERT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("There is an active unsaved project !\nDo you want to continue ?")});
    EXPECT_EQ(dialogs.asked()[0].message.kind, MessageKind::Confirmation);
    EXPECT_EQ(dialogs.asked()[0].message.owner, nullptr) << "centred on the screen";
    EXPECT_TRUE(host.take().empty());
    EXPECT_EQ(projectBytes(), before);
    EXPECT_FALSE(host.project->IsSaved());

    // The refused New left the project unsaved, so the same question comes a second time and now
    // gets Yes.
    dialogs.answer(DialogButton::Yes);
    commands.New();
    EXPECT_EQ(host.take(), (Calls{"ClearCurrentView", "LeaveOverlayMode", "StartWorkLayout", "ShowPatientPage"}));
    EXPECT_EQ(host.project->PatientName(), QStringLiteral("New Patient"));
    // The name alone could change while old views stayed behind; every view must be off again
    // after New.
    for (TOrvoViewType type : kAllViewTypes)
        EXPECT_FALSE(host.project->Views(type)->Enabled());
}

TEST_F(ProjectCommandsTest, LoadOverUnsavedWorkAsksAndNoShowsNoDialog)
{
    loadWork(QStringLiteral("Smith"));
    change();
    const QString other = workOnDisk(QStringLiteral("Jones"), 4);
    dialogs.answer(DialogButton::No);
    commands.Load();
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("There is an active unsaved project !\nDo you want to continue ?")});
    EXPECT_EQ(dialogs.asked().size(), 1u) << "no open dialog after No";
    EXPECT_EQ(host.project->PatientName(), QStringLiteral("Smith"));

    // Starts the list of dialogs afresh: entry 0 is then the question and entry 1 the open dialog.
    dialogs.clear();
    dialogs.answer(DialogButton::Yes);
    dialogs.answerFile(other);
    commands.Load();
    ASSERT_EQ(dialogs.asked().size(), 2u);
    const FileRequest& open = dialogs.asked()[1].file;
    EXPECT_EQ(open.title, QStringLiteral("Select Orvo Divuvev Project"));
    // The dialog opens in the data folder itself and not in the folder of the patient at hand.
    EXPECT_EQ(open.initialFolder, dataFolder());
    EXPECT_EQ(host.project->PatientName(), QStringLiteral("Jones"));
}

TEST_F(ProjectCommandsTest, LoadShowsTheProjectInItsFirstEnabledViewLoadedAndSaved)
{
    const QString path = workOnDisk(QStringLiteral("Jones"), 2);
    dialogs.answerFile(path);
    commands.Load();
    EXPECT_EQ(dialogs.messageTexts(), QStringList{}) << "nothing unsaved: no question";
    // The entry carries "Jones", so the file had been read and had replaced the project before it
    // was shown.
    EXPECT_EQ(host.take(), (Calls{"LeaveOverlayMode", "StartWorkLayout", "ShowLoadedProject Jones"}));
    EXPECT_TRUE(host.project->IsLoaded());
    EXPECT_TRUE(host.project->IsSaved());
    EXPECT_FALSE(host.project->IsNewProject());
    // Writing the loaded project again gives the file it came from, byte for byte; nothing is lost
    // or altered by reading it.
    EXPECT_EQ(projectBytes(), fileBytes(path));

    dialogs.cancelFile();
    commands.Load();
    EXPECT_TRUE(host.take().empty()) << "a cancelled open dialog changes nothing";
}

TEST_F(ProjectCommandsTest, SaveProposesThePatientsFileInThePatientsFolderMadeBeforeTheDialog)
{
    // Loading puts Smith0.cnt beside the patient's folder, not in it, so the folder checked below
    // can come from Save alone.
    loadWork(QStringLiteral("Smith"));
    const QString folder = QDir(dataFolder()).filePath(QStringLiteral("Smith"));
    FileRequest shown;
    dialogs.cancelFile();
    EXPECT_FALSE(commands.Save());
    ASSERT_EQ(dialogs.asked().size(), 1u);
    shown = dialogs.asked()[0].file;
    EXPECT_EQ(shown.title, QStringLiteral("Save Orvo Divuvev Project"));
    EXPECT_EQ(shown.initialFolder, folder);
    EXPECT_EQ(shown.fileName, QStringLiteral("Smith.cnt"));
    EXPECT_TRUE(shown.confirmOverwrite);
    EXPECT_TRUE(QFileInfo(folder).isDir()) << "made even though the dialog was cancelled";
    // The folder is there but empty: no file is written ahead of the user's choice.
    EXPECT_TRUE(QDir(folder).isEmpty());
    EXPECT_TRUE(host.take().empty()) << "a cancelled save copies nothing and saves nothing";
}

TEST_F(ProjectCommandsTest, SaveCopiesTheLayersIntoTheProjectFirstAndMarksItSaved)
{
    loadWork(QStringLiteral("Smith"));
    change();
    // Stands for a change that lives on the surface until it is copied. The rectangle reaches the
    // file only if Save makes this call before it writes.
    host.onSaveLayersToView = [&] { host.project->Views(vtProfile)->Teeth(0)->SetInitialRect(Rect{7, 7, 17, 17}); };
    dialogs.answerFile(proposedFile(QStringLiteral("Smith")));
    EXPECT_TRUE(commands.Save());
    // The second call follows once the file is written; a save that fails stops after the first
    // one.
    EXPECT_EQ(host.take(), (Calls{"SaveLayersToView", "UpdateLayeredWindow"}));
    EXPECT_TRUE(host.project->IsSaved());
    // Read into a fresh project, so the rectangle must come from the file and not from memory.
    auto reread = test::makeProject();
    reread->LoadProjectFile(proposedFile(QStringLiteral("Smith")));
    EXPECT_EQ(reread->Views(vtProfile)->Teeth(0)->InitialRect(), (Rect{7, 7, 17, 17}));
}

// Close -------------------------------------------------------------------------------------------

class CloseTest : public ProjectCommandsTest {
protected:
    void SetUp() override
    {
        ProjectCommandsTest::SetUp();
        // Each close test starts from a project that is loaded and saved; a test that wants the
        // question calls change() first.
        loadWork(QStringLiteral("Smith"));
    }
    std::optional<int> exitCode;
    ScopedProcessEndHandler observeEnd{[this](int code) {
        exitCode = code;
        // Goes into the same log as the host's calls, which makes the order of stopping the
        // monitor and ending the process visible.
        host.calls.push_back("endProcess " + std::to_string(code));
    }};
};

TEST_F(CloseTest, ASavedProjectEndsWithCodeZeroAfterTheMonitorStopsAndNoQuestion)
{
    commands.Close();
    EXPECT_TRUE(dialogs.asked().empty());
    // Nothing is copied or written for a saved project. The monitor stops before the process ends.
    EXPECT_EQ(host.take(), (Calls{"StopSystemMonitor", "endProcess 0"}));
    EXPECT_EQ(exitCode, 0);
}

TEST_F(CloseTest, EachAnswerToTheQuestion)
{
    struct Case {
        const char* what;
        DialogButton answer;
        // Two levels: the outer one empty means no save dialog is expected, the inner one empty
        // means the dialog comes and is cancelled.
        std::optional<std::optional<QString>> saveDialog; // the save dialog's answer, when it comes
        Calls calls;
        bool saved;
    };
    const QString file = proposedFile(QStringLiteral("Smith"));
    // std::nullopt leaves the outer level empty, while std::optional<QString>() fills it with an
    // empty inner value. Swapping the two would turn a cancelled save dialog into no dialog at
    // all.
    const Case cases[] = {
        {"Cancel keeps running", DialogButton::Cancel, std::nullopt, {}, false},
        {"No ends without saving", DialogButton::No, std::nullopt, {"StopSystemMonitor", "endProcess 0"}, false},
        {"Yes, then a cancelled save keeps running", DialogButton::Yes, std::optional<QString>(), {}, false},
        {"Yes, then a save ends", DialogButton::Yes, std::optional<QString>(file),
         {"SaveLayersToView", "UpdateLayeredWindow", "StopSystemMonitor", "endProcess 0"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears away what an earlier case may have saved, so the check for the file speaks for
        // this case alone.
        QFile::remove(file);
        exitCode.reset();
        dialogs.clear();
        // The handler keeps the test running after an end, so the project passes from case to case
        // and must be made unsaved each time.
        change();
        dialogs.answer(c.answer);
        if (c.saveDialog) {
            if (*c.saveDialog)
                dialogs.answerFile(**c.saveDialog);
            else
                dialogs.cancelFile();
        }
        commands.Close();
        EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("You have an unsaved Orvo Divuvev Project\nDo you want to save it ?")});
        EXPECT_EQ(host.take(), c.calls);
        EXPECT_EQ(QFileInfo::exists(file), c.saved);
        // After No the project is still unsaved although the program ends: closing without saving
        // does not pretend that it saved.
        EXPECT_EQ(host.project->IsSaved(), c.saved);
    }
}

TEST_F(CloseTest, YesThenAFailedSaveReportsTheErrorAndKeepsRunning)
{
    change();
    const QByteArray before = projectBytes();
    dialogs.answer(DialogButton::Yes);
    // A folder stands where the file should go: the save cannot replace it.
    const QString blocked = QDir(dataFolder()).filePath(QStringLiteral("blocked.cnt"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    dialogs.answerFile(blocked);
    const std::string error = test::errorOf([&] { commands.Close(); });
    EXPECT_NE(error, "no error") << "the error reaches the error box of the handler";
    // The layers are copied before the file is written, so that call is there. The error then
    // leaves Save and Close at once: no window update, no stopped monitor, no end of the process.
    EXPECT_EQ(host.take(), Calls{"SaveLayersToView"});
    EXPECT_FALSE(exitCode.has_value());
    EXPECT_FALSE(host.project->IsSaved());
    // The host's SaveLayersToView merely records here, so the failed save has no reason to change
    // any byte.
    EXPECT_EQ(projectBytes(), before);
}

// A load that fails -------------------------------------------------------------------------------

struct DamagedFile {
    const char* what;
    // Makes the damaged file from a good one's bytes; the path it wrote.
    std::function<QString(const QString& folder, const QByteArray& good)> make;
    // Compared with the beginning of the error text, so details may follow it. An empty string
    // accepts whatever error comes.
    std::string messageStart;
    bool needsPermissions = false;
};

QString writeDamaged(const QString& folder, const char* name, const QByteArray& bytes)
{
    const QString path = QDir(folder).filePath(QString::fromLatin1(name));
    // EXPECT because the function returns a path: a gtest ASSERT works only in functions returning
    // void.
    EXPECT_TRUE(writeBytes(path, bytes));
    return path;
}

std::vector<DamagedFile> damagedFiles()
{
    // The messages fall into two groups. A file that fails at its magic or before is "not an Orvo
    // Divuvev project"; one that fails after a good magic is "damaged". The first entry keeps two
    // thirds of the bytes, 600 of 900 for example, so its magic survives and the data runs out
    // later.
    return {
        {"a truncated file",
         [](const QString& folder, const QByteArray& good) { return writeDamaged(folder, "truncated.cnt", good.left(good.size() * 2 / 3)); },
         "truncated.cnt is damaged\nStream read error"},
        {"a value of the wrong kind right after the magic",
         [](const QString& folder, QByteArray good) {
             // The magic has eight letters, so its position plus 8 is the byte right after it:
             // found at 10, the damage goes to 18.
             const qsizetype version = good.indexOf("ToskOrvo") + 8;
             // Here good is the lambda's own copy, so the damage does not carry over into the next
             // file.
             good[version] = char(0x7F);
             return writeDamaged(folder, "version.cnt", good);
         },
         "version.cnt is damaged\nInvalid property value"},
        {"a project of an older format version",
         [](const QString& folder, QByteArray good) {
             // 516.0 as an extended float becomes 514.0.
             good.replace(QByteArray::fromHex("0500000000000000810840"), QByteArray::fromHex("0500000000000080800840"));
             // Both byte patterns are eleven bytes long, so nothing behind them moves. Were the
             // pattern not found, the file would stay good and the test would fail for want of an
             // error.
             return writeDamaged(folder, "old.cnt", good);
         },
         "The file was saved into a older format version."},
        {"a text file",
         [](const QString& folder, const QByteArray&) { return writeDamaged(folder, "notes.cnt", "not a project at all"); },
         "notes.cnt is not an Orvo Divuvev project\nInvalid property value"},
        {"an empty file",
         [](const QString& folder, const QByteArray&) { return writeDamaged(folder, "empty.cnt", QByteArray()); },
         "empty.cnt is not an Orvo Divuvev project\nStream read error"},
        {"a wrong magic",
         [](const QString& folder, QByteArray good) {
             // One letter differs and the length stays the same, so the magic itself is the sole
             // reason for the refusal.
             good.replace(QByteArray("ToskOrvo"), QByteArray("ToskOrva"));
             return writeDamaged(folder, "magic.cnt", good);
         },
         "magic.cnt is not an Orvo Divuvev project\nThe file "},
        {"a picture block that does not decode",
         [](const QString& folder, QByteArray good) {
             // The compressed pixels of the second picture damaged: the first view is already
             // read into the blank project then.
             const qsizetype first = good.indexOf("IDAT");
             // Searching from first + 1 skips the block just found, which would otherwise be
             // returned again.
             const qsizetype second = good.indexOf("IDAT", first + 1);
             // Starts at 4 to keep the letters IDAT and overwrites the 20 bytes after them. The
             // block is still found as picture data, and the failure comes when it is read.
             for (int i = 4; i < 24; ++i)
                 good[second + i] = char(0xA5);
             return writeDamaged(folder, "picture.cnt", good);
         },
         "picture.cnt is damaged\nInvalid PNG picture: IDAT"},
        {"a file without read permission",
         [](const QString& folder, const QByteArray& good) {
             const QString path = writeDamaged(folder, "locked.cnt", good);
             // Set after the bytes are written; leaving the owner write access alone takes the
             // right to read away.
             QFile::setPermissions(path, QFileDevice::WriteOwner);
             return path;
         },
         "Cannot open file", true},
        {"a folder where the file should be",
         [](const QString& folder, const QByteArray&) {
             // The path exists but cannot be read as a file. The wording of that error is left
             // open by the empty message start.
             const QString path = QDir(folder).filePath(QStringLiteral("folder.cnt"));
             QDir().mkpath(path);
             return path;
         },
         ""},
    };
}

TEST_F(ProjectCommandsTest, AFailedLoadKeepsTheProjectByteForByteAndTheScreen)
{
    loadWork(QStringLiteral("Smith"), 1);
    change();
    const QByteArray before = projectBytes();
    // Another patient and another seed than the project at hand, so any part of a failed load that
    // slipped in would change the name or the bytes.
    const QByteArray good = fileBytes(workOnDisk(QStringLiteral("Jones"), 6));
    for (const DamagedFile& damaged : damagedFiles()) {
        SCOPED_TRACE(damaged.what);
        const QString path = damaged.make(dataFolder(), good);
        std::string error;
        {
            // The inner block limits this to the load: the damaged file is made before it and
            // projectBytes writes its comparison file after it.
            test::WithoutPermissionOverride asAnyUser;
            error = test::errorOf([&] { commands.LoadFromFile(path); });
        }
        EXPECT_NE(error, "no error");
        // Searching backwards from position 0 can match only at the very start, so the result 0
        // means that the text begins with messageStart. An empty start matches too.
        EXPECT_EQ(error.rfind(damaged.messageStart, 0), 0u) << error;
        EXPECT_TRUE(host.take().empty()) << "nothing on the screen was touched";
        EXPECT_EQ(host.project->PatientName(), QStringLiteral("Smith"));
        EXPECT_TRUE(host.project->IsLoaded());
        EXPECT_FALSE(host.project->IsSaved()) << "the unsaved changes are still unsaved";
        EXPECT_EQ(projectBytes(), before);
        // Puts the flag back even if a check above failed, so one bad case does not make the
        // following ones fail as well.
        host.project->SetIsSaved(false);
    }
}

TEST_F(ProjectCommandsTest, AWholeProjectTooLargeForThisComputerKeepsItsOwnMessage)
{
    // Written before the memory is limited, so the error can come from the load alone.
    const QString path = workOnDisk(QStringLiteral("Large"), 2);
    struct SmallMachine {
        SmallMachine() { SetMachineMemoryForTests(1024); }
        // Runs however the block is left, so the small limit cannot leak into the tests that
        // follow.
        ~SmallMachine() { SetMachineMemoryForTests(0); }
    };
    std::string error;
    {
        SmallMachine small;
        error = test::errorOf([&] { commands.LoadFromFile(path); });
    }
    // The file is whole, so the text must not begin with its name and a claim that it is damaged
    // or no project.
    EXPECT_EQ(error.rfind("This project needs ", 0), 0u) << "neither damaged nor another kind of file: " << error;
}

TEST_F(ProjectCommandsTest, AFailedLoadFromTheOpenDialogKeepsTheProjectToo)
{
    loadWork(QStringLiteral("Smith"));
    const QByteArray before = projectBytes();
    const QString path = writeDamaged(dataFolder(), "bad.cnt", QByteArray("not a project"));
    dialogs.answerFile(path);
    // The error passes through Load as it does through LoadFromFile, so both ways of opening a
    // file report it to the caller.
    EXPECT_NE(test::errorOf([&] { commands.Load(); }), "no error");
    EXPECT_TRUE(host.take().empty());
    EXPECT_EQ(projectBytes(), before);
}

// Hostile names and the round trip ----------------------------------------------------------------

TEST_F(ProjectCommandsTest, HostilePatientNamesStayOneLevelInsideTheDataFolderAndLoadBack)
{
    // Each of these characters takes two bytes in UTF-8, 600 in all, well over the 255 bytes that
    // common Linux file systems allow for one name. Save has to shorten it for the folder and the
    // file.
    const QString tooLong = QString(300, QChar(0x00E9));
    const QString names[] = {QStringLiteral("../x"), QStringLiteral("a/b"), QStringLiteral(".."), QStringLiteral("..."),
                             QStringLiteral("CON"), QStringLiteral("a\tb"), tooLong, QString()};
    // The canonical form resolves symbolic links, so a temporary folder reached through a link
    // still compares equal below.
    const QString canonicalData = QFileInfo(dataFolder()).canonicalFilePath();
    int seed = 0;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // The project keeps the name exactly as given; the replacing of characters concerns the
        // folder and file names alone. The growing seed gives each name its own content.
        fillWithWork(*host.project, name, ++seed);
        const QByteArray before = projectBytes();
        // Each round starts with an empty list, so entry 0 is this round's save dialog.
        dialogs.clear();
        dialogs.answerFile(proposedFile(name));
        ASSERT_TRUE(commands.Save());
        const FileRequest& request = dialogs.asked().at(0).file;
        const QFileInfo folder(request.initialFolder);
        EXPECT_TRUE(folder.isDir());
        // path() gives the parent folder. With ".." left as it is, the canonical folder would lie
        // above the data folder and this would fail.
        EXPECT_EQ(QFileInfo(folder.canonicalFilePath()).path(), canonicalData) << "one level inside the data folder";
        const QFileInfo file(QDir(request.initialFolder).filePath(request.fileName));
        EXPECT_TRUE(file.isFile());
        EXPECT_EQ(QFileInfo(file.canonicalFilePath()).path(), folder.canonicalFilePath());

        // Empties the project and gives it another name, so the name and bytes checked next must
        // come from the file.
        host.project->Reset();
        host.project->SetPatientName(QStringLiteral("someone else"));
        commands.LoadFromFile(file.filePath());
        // The original name comes back, slashes, tabs and length included, because it is stored in
        // the file and not derived from the file's name.
        EXPECT_EQ(host.project->PatientName(), name);
        EXPECT_EQ(projectBytes(), before);
        host.take();
    }
}

TEST_F(ProjectCommandsTest, SaveNewLoadGivesBackTheSameProject)
{
    fillWithWork(*host.project, QStringLiteral("Round Trip"), 3);
    change();
    const QByteArray before = projectBytes();
    const QString file = proposedFile(QStringLiteral("Round Trip"));
    dialogs.answerFile(file);
    ASSERT_TRUE(commands.Save());
    commands.New();
    // Save set the saved flag, which is enough for New to go on although work is still in the
    // project.
    EXPECT_EQ(dialogs.messageTexts(), QStringList{}) << "saved: New asks nothing";
    // Nothing done on the new project's pages: Load asks nothing either.
    dialogs.answerFile(file);
    commands.Load();
    EXPECT_EQ(dialogs.messageTexts(), QStringList{});
    // Save, New and Load together must give back the same bytes; the next check shows that the
    // file itself holds them too.
    EXPECT_EQ(projectBytes(), before);
    EXPECT_EQ(fileBytes(file), before);
    EXPECT_TRUE(host.project->IsSaved());
}

TEST_F(ProjectCommandsTest, BeforeTheProjectIsHandedOverTheCommandsDoNothing)
{
    RecordingHost empty;
    // Project() now returns null, the state before a project is handed over.
    empty.project.reset();
    ProjectCommands early(empty, dataFolder());
    early.New();
    early.Load();
    EXPECT_FALSE(early.Save());
    // There is no such file, so a load that went as far as opening it would throw and fail the
    // test. The missing project has to stop it earlier.
    early.LoadFromFile(QStringLiteral("/nonexistent.cnt"));
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_TRUE(empty.calls.empty());
}

} // namespace
} // namespace orvo
