// A save written in place and killed half-way leaves the file damaged and its old content in the
// cache folder. The next start, or the next open of that file, finds both, and the user is asked,
// with both files named, whether the old content goes back. The superuser may create files
// anywhere, so the folder's refusal of a new file is injected into the save.
#include "model_fixture.h"

#include "model/file_io.h"
#include "model/interrupted_save.h"
#include "platform/desktop/interrupted_save_offer.h"
#include "platform/desktop/testing/scripted_user_dialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace orvo {
namespace {

// Runs saves that overwrite an existing project where it is, stops them part-way in a forked
// child, and checks what the parent process then finds and restores. The fixture saves a project
// named First as the old content and holds one named Second as the save to interrupt. Steps are
// counted through the fault hook, so a save can be killed or paused at a chosen one. A hook set in
// the child does not touch the parent's. Each test then compares the project file, the cache
// folder and the dialogs asked.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::unique_ptr<TOrvoViews> project(const QString& name)
{
    auto views = test::makeProject();
    views->Reset();
    views->SetPatientName(name);
    views->Views(vtVestibular)->SetEnabled(true);
    // The picture makes the project big enough to take several writes, which killSaveHalfWay needs
    // to stop between two of them.
    views->Views(vtVestibular)->Contours(ctImage)->SetIEBitmap(test::patternPicture(300, 200));
    return views;
}

// The folder refuses the save's new file, so the file is written where it is.
int refuseNewFiles(FileOperation op)
{
    // A non-zero result is the errno the step fails with, and 0 lets it go ahead.
    return op == FileOperation::CreateUnnamed ? EACCES : 0;
}

class InterruptedSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        cache = dir.filePath("cache");
        // Set before the first save, so that copies land in this test's own temporary folder;
        // forked children inherit it.
        qputenv("XDG_CACHE_HOME", cache.toLocal8Bit());
        path = dir.filePath("patient.cnt");
        project("First")->SaveProjectToFile(path);
        old = contents(path);
        views = project("Second");
    }
    void TearDown() override
    {
        // The hooks capture locals by reference, so one left behind by a save that threw would be
        // called in the next test with dead references.
        SetFileFaultHook(nullptr);
        qunsetenv("XDG_CACHE_HOME");
    }

    // The list is empty too when the cache folder does not exist yet.
    QStringList kept() const { return QDir(cache + "/Orvo Divuvev").entryList(QDir::Files); }

    // A save of `views` in place, killed in the middle of writing the file.
    void killSaveHalfWay()
    {
        // A rehearsal records the order of the steps, and the same save is then killed at an index
        // taken from it. Both runs must refuse new files in the same way, or the indexes would not
        // match.
        std::vector<FileOperation> steps;
        SetFileFaultHook([&](FileOperation op) {
            steps.push_back(op);
            return refuseNewFiles(op);
        });
        const QString count = dir.filePath("count.cnt");
        // The rehearsal overwrites a file with the same old bytes, so it goes through the same
        // steps while the real file stays untouched.
        ASSERT_TRUE(QFile::copy(path, count));
        views->SaveProjectToFile(count);
        SetFileFaultHook(nullptr);
        QFile::remove(count);
        // The file's own writes come after the copy's sync and its record's.
        std::vector<std::size_t> fileWrites;
        for (std::size_t i = 0, syncs = 0; i < steps.size(); ++i) {
            // A sync raises the count before the test below, so only writes between the second and
            // the third sync are collected.
            syncs += steps[i] == FileOperation::Sync;
            if (syncs == 2 && steps[i] == FileOperation::Write)
                fileWrites.push_back(i);
        }
        ASSERT_GE(fileWrites.size(), 2u);
        // With five writes the index is 5 / 2 = 2: two writes are done and three missing. Even
        // with the minimum of two, one write has reached the file.
        const std::size_t killing = fileWrites[fileWrites.size() / 2];
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::size_t step = 0;
            SetFileFaultHook([&](FileOperation op) {
                // Each operation is counted, not just writes, because the index refers to the full
                // list of steps.
                if (step++ == killing)
                    ::kill(::getpid(), SIGKILL);
                return refuseNewFiles(op);
            });
            views->SaveProjectToFile(path);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ASSERT_NE(contents(path), old);
        // Differing from the old bytes is not enough, since a finished save would too; failing to
        // load shows that the new content is incomplete.
        ASSERT_NE(test::errorOf([&] { project("")->LoadProjectFile(path); }), "no error") << "the file is damaged";
        ASSERT_EQ(kept().size(), 2u) << "the copy and its record";
    }

    // Gives the bare folder path when no copy is kept, so it has to be called while the copy still
    // exists.
    QString copyPath() const { return cache + "/Orvo Divuvev/" + kept().filter(".previous").value(0); }

    QTemporaryDir dir;
    QString cache;
    QString path;
    QByteArray old;
    std::unique_ptr<TOrvoViews> views;
};

TEST_F(InterruptedSaveTest, TheStartNamesBothFilesAndYesPutsTheOldContentBack)
{
    killSaveHalfWay();
    // Taken before the offer, because a Yes removes the copy and its name could no longer be
    // looked up.
    const QString copy = copyPath();
    const std::vector<InterruptedSave> found = FindInterruptedSaves(*views);
    ASSERT_EQ(found.size(), 1u);
    ScriptedUserDialogs dialogs;
    dialogs.answer(DialogButton::Yes);
    offerToRestoreInterruptedSaves(*views);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    const MessageRequest& question = dialogs.asked()[0].message;
    EXPECT_EQ(question.kind, MessageKind::Confirmation);
    EXPECT_EQ(question.buttons, DialogButton::Yes | DialogButton::No);
    EXPECT_EQ(question.text, interruptedSaveQuestion(path, QString::fromStdString(found[0].damage), copy));
    EXPECT_TRUE(question.text.contains(path) && question.text.contains(copy)) << question.text.toStdString();
    EXPECT_EQ(contents(path), old);
    EXPECT_EQ(kept(), QStringList()) << "the copy goes once the file is whole";
    // Starts with an empty name, so First can only have come from the restored file.
    auto loaded = project("");
    loaded->LoadProjectFile(path);
    EXPECT_EQ(loaded->PatientName(), "First");
}

TEST_F(InterruptedSaveTest, NoKeepsBothFilesAndIsNotAskedAgainWhileTheProgramRuns)
{
    killSaveHalfWay();
    const QByteArray damaged = contents(path);
    ScriptedUserDialogs dialogs;
    offerToRestoreInterruptedSaves(*views, dir.filePath("other.cnt"));
    EXPECT_TRUE(dialogs.asked().empty()) << "an open of another file asks nothing";
    // The answer is scripted only now, as the offer for the other file must not use one up.
    dialogs.answer(DialogButton::No);
    offerToRestoreInterruptedSaves(*views, path);
    EXPECT_EQ(dialogs.asked().size(), 1u);
    offerToRestoreInterruptedSaves(*views);
    offerToRestoreInterruptedSaves(*views, path);
    EXPECT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(contents(path), damaged);
    EXPECT_EQ(kept().size(), 2u);
    // The refusal silences only the offer; the search itself still reports the damaged file.
    EXPECT_EQ(FindInterruptedSaves(*views, path).size(), 1u) << "the next start offers it again";
}

TEST_F(InterruptedSaveTest, AGoodSaveOfTheFileRemovesItsOlderCopies)
{
    killSaveHalfWay();
    ASSERT_EQ(kept().size(), 2u);
    views->SaveProjectToFile(dir.filePath("elsewhere.cnt"));
    EXPECT_EQ(kept().size(), 2u) << "another file's save leaves them";
    // No hook is set in this process any more, so this save is not refused its new file.
    views->SaveProjectToFile(path);
    EXPECT_EQ(kept(), QStringList());
    EXPECT_TRUE(FindInterruptedSaves(*views).empty());
}

TEST_F(InterruptedSaveTest, ACopyThatIsDamagedItselfIsNotOffered)
{
    killSaveHalfWay();
    QFile copy(copyPath());
    ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
    // Six bytes are overwritten in the middle, so the copy keeps its length and only its content
    // is wrong.
    copy.seek(copy.size() / 2);
    copy.write("damage");
    copy.close();
    EXPECT_TRUE(FindInterruptedSaves(*views).empty());
    EXPECT_EQ(kept().size(), 2u) << "kept with the damaged file until that is whole";
}

// Another program's save that is still writing the file holds its copy: the look at start leaves
// it alone, and the save ends as any other.
TEST_F(InterruptedSaveTest, ARunningSavesCopyIsLeftAlone)
{
    // Two pipes keep the processes in step: the child reports on the first that it has reached the
    // file's first write, then blocks on the second until the parent has looked.
    int paused[2];
    int resume[2];
    ASSERT_EQ(::pipe(paused), 0);
    ASSERT_EQ(::pipe(resume), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int syncs = 0;
        bool waited = false;
        SetFileFaultHook([&](FileOperation op) {
            syncs += op == FileOperation::Sync;
            if (syncs == 2 && op == FileOperation::Write && !waited) { // the file's first write
                waited = true;
                char byte = 0;
                (void)::write(paused[1], "p", 1);
                (void)::read(resume[0], &byte, 1);
            }
            return refuseNewFiles(op);
        });
        views->SaveProjectToFile(path);
        ::_exit(0);
    }
    char byte = 0;
    // Blocks until the child is paused; by then the copy and its record are both synced, so two
    // files must be there.
    ASSERT_EQ(::read(paused[0], &byte, 1), 1);
    ASSERT_EQ(kept().size(), 2u);
    ScriptedUserDialogs dialogs;
    offerToRestoreInterruptedSaves(*views);
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_EQ(kept().size(), 2u);
    // Releases the child, which finishes its save and removes the copy and the record itself.
    ASSERT_EQ(::write(resume[1], "r", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(kept(), QStringList());
    auto loaded = project("");
    loaded->LoadProjectFile(path);
    EXPECT_EQ(loaded->PatientName(), "Second");
    for (int fd : {paused[0], paused[1], resume[0], resume[1]})
        ::close(fd);
}

} // namespace
} // namespace orvo
