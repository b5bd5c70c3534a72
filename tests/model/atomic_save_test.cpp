/*
 * Checks that saving a project replaces its file as a whole or leaves it alone. A fixture builds
 * one project with two large pictures in a fresh temporary folder; the tests save it, change it or
 * its file, and save or load again. A fault hook, called as a save reaches its file operations,
 * lets a test record them, make one fail or kill the process there. The hook is shared state, so
 * it is taken off before later saves that must run normally. The last tests follow the encoded
 * pictures, which a project finds again in its file by offset and length.
 */
#include "model_fixture.h"

#include "model/file_io.h"
#include "image/png_codec.h"
#include "image/png_encode_settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvo {
namespace {

using test::makeProject;
using test::solidPicture;

// A file that cannot be opened gives an empty array, just like an empty file. Comparing with the
// bytes of an earlier save therefore also fails when the file has vanished.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class AtomicSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("patient.cnt");
        views = makeProject();
        views->Reset();
        views->SetPatientName("First");
        TOrvoCustomView* view = views->Views(vtVestibular);
        view->SetEnabled(true);
        // Big enough for several writes of the value buffer and a large picture block.
        view->Contours(ctImage)->SetIEBitmap(test::patternPicture(300, 200));
        view->Contours(ctInitial)->SetIEBitmap(solidPicture(300, 200, Rgba{0, 0, 0, 255}));
        // Records each change of the busy state in order, so a test can demand exactly one true
        // followed by one false, after a failed save as well.
        views->SetBusyCursorHandler([this](bool busy) { cursor.push_back(busy); });
    }
    // The hook is set through a free function and outlives the fixture. A test that stops at a
    // failed ASSERT would otherwise leave behind a hook whose lambda refers to local variables
    // that are gone.
    void TearDown() override { SetFileFaultHook(nullptr); }

    // Hidden files are listed too, so a temporary file whose name starts with a dot cannot slip
    // through the checks for leftovers.
    QStringList filesInDir() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<TOrvoViews> views;
    std::vector<bool> cursor;
};

TEST_F(AtomicSave, WritesTheFileAndMarksTheProjectSaved)
{
    views->SaveProjectToFile(path);
    EXPECT_TRUE(views->IsSaved());
    EXPECT_EQ(cursor, (std::vector<bool>{true, false}));
    EXPECT_EQ(filesInDir(), QStringList{"patient.cnt"});
    auto loaded = makeProject();
    loaded->Reset();
    loaded->LoadProjectFile(path);
    EXPECT_EQ(loaded->PatientName(), "First");
}

// Whether the file system offers unnamed files; without them the temporary file has a name at once.
enum class TempFiles { Unnamed, Named };

// The hook a save runs under in that mode, with `fault` deciding the rest.
FileFaultHook inMode(TempFiles mode, std::function<int(FileOperation)> fault)
{
    // Both values are captured by copy because the returned hook is called after this function has
    // ended. In Named mode the refused CreateUnnamed never reaches `fault`, so it is neither
    // recorded nor counted there, and step numbers agree between a counting run and a failing run.
    return [mode, fault](FileOperation op) {
        if (mode == TempFiles::Named && op == FileOperation::CreateUnnamed)
            return EOPNOTSUPP;
        return fault(op);
    };
}

TEST_F(AtomicSave, AnErrorAtAnyStepLeavesTheOldFileExactlyAsItWas)
{
    views->SaveProjectToFile(path);
    const QByteArray old = contents(path);
    ::chmod(QFile::encodeName(path).constData(), 0640);

    for (TempFiles mode : {TempFiles::Unnamed, TempFiles::Named}) {
        SCOPED_TRACE(mode == TempFiles::Unnamed ? "unnamed temporary file" : "named temporary file");
        // Count the steps of a save, then fail each one in turn.
        std::vector<FileOperation> steps;
        SetFileFaultHook(inMode(mode, [&](FileOperation op) {
            steps.push_back(op);
            return 0;
        }));
        // The file at `path` keeps the name First through both modes, since each save to it in the
        // loop fails. That difference is needed: a save that finds its own content already in the
        // file performs no operation, and the injected error would never occur.
        views->SetPatientName("Second");
        views->SaveProjectToFile(dir.filePath("count.cnt"));
        SetFileFaultHook(nullptr);
        QFile::remove(dir.filePath("count.cnt"));
        // More than two writes means that some failures strike in the middle of the content, not
        // just at its start or end.
        ASSERT_GT(std::count(steps.begin(), steps.end(), FileOperation::Write), 2);
        // With the rename last, no later step can fail once the old file has been replaced. An
        // unnamed file needs one extra step, the link, because a file must have a name before it
        // can be renamed.
        ASSERT_EQ(steps.back(), FileOperation::Rename);
        ASSERT_EQ(std::count(steps.begin(), steps.end(), FileOperation::Link), mode == TempFiles::Unnamed ? 1 : 0);

        for (std::size_t failing = 0; failing < steps.size(); ++failing) {
            SCOPED_TRACE("step " + std::to_string(failing));
            std::size_t step = 0;
            // `step` starts at 0 for each save and grows with each call, so exactly one call
            // fails. With `failing` at 2, calls 0 and 1 pass, the third returns ENOSPC and later
            // ones pass again.
            SetFileFaultHook(inMode(mode, [&](FileOperation) { return step++ == failing ? ENOSPC : 0; }));
            // The counting save succeeded, so the flag is put back to false here; otherwise the
            // check below could not tell a failed save that wrongly marks the project saved.
            views->SetIsSaved(false);
            cursor.clear();
            const std::string message = test::errorOf([&] { views->SaveProjectToFile(path); });
            SetFileFaultHook(nullptr);
            EXPECT_NE(message.find(std::strerror(ENOSPC)), std::string::npos) << message;
            EXPECT_NE(message.find(path.toStdString()), std::string::npos) << message;
            EXPECT_FALSE(views->IsSaved());
            EXPECT_EQ(cursor, (std::vector<bool>{true, false}));
            EXPECT_EQ(contents(path), old);
            EXPECT_EQ(filesInDir(), QStringList{"patient.cnt"}) << "no temporary file is left";
        }
    }

    // With the hook gone the same save goes through, which shows that the failures above came from
    // the injected error alone.
    views->SaveProjectToFile(path);
    EXPECT_NE(contents(path), old);
    // Mode 0640 is checked from both sides: group reading must survive, and reading by others must
    // not appear, as it would in a new file created with the common mode 0644.
    EXPECT_EQ(QFileInfo(path).permissions() & QFileDevice::ReadGroup, QFileDevice::ReadGroup)
        << "the new file keeps the old one's permissions";
    EXPECT_EQ(QFileInfo(path).permissions() & QFileDevice::ReadOther, QFileDevice::Permissions());
}

TEST_F(AtomicSave, ASaveKilledAtAnyMomentLeavesNothingIncompleteInSight)
{
    views->SaveProjectToFile(path);
    const QByteArray old = contents(path);
    views->SetPatientName("Second");
    struct Case {
        TempFiles mode;
        FileOperation killedAt;
        bool leftover; // a temporary file stays in sight until the next save
    };
    // Whether something stays in sight depends on the temporary file having a name when the
    // process dies. An unnamed one vanishes with its process, even when killed on reaching Link;
    // by Rename it has been linked and stays. In Named mode it has a name from the first write on.
    for (const Case& c : {Case{TempFiles::Unnamed, FileOperation::Write, false},
                          Case{TempFiles::Unnamed, FileOperation::Sync, false},
                          Case{TempFiles::Unnamed, FileOperation::Link, false},
                          Case{TempFiles::Unnamed, FileOperation::Rename, true},
                          Case{TempFiles::Named, FileOperation::Write, true},
                          Case{TempFiles::Named, FileOperation::Rename, true}}) {
        SCOPED_TRACE("mode " + std::to_string(int(c.mode)) + ", killed at step kind " + std::to_string(int(c.killedAt)));
        // The kill has to hit a separate process. The child works on its own copy of the project
        // and the hook, so the parent's project still holds Second and no hook is set in the
        // parent.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // SIGKILL cannot be caught, so no destructor or error path gets the chance to tidy up,
            // unlike in the test with returned errors.
            SetFileFaultHook(inMode(c.mode, [&](FileOperation op) {
                if (op == c.killedAt)
                    ::kill(::getpid(), SIGKILL);
                return 0;
            }));
            // Should the save run to its end, `_exit` leaves without running destructors. The
            // child's copy of the QTemporaryDir would otherwise delete the folder the parent is
            // still using. The parent then sees a normal exit and fails the case.
            views->SaveProjectToFile(path);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the save was not killed";
        EXPECT_EQ(contents(path), old);
        EXPECT_EQ(filesInDir().size(), c.leftover ? 2 : 1) << filesInDir().join(", ").toStdString();
        // The next save of the same file clears what a killed one left.
        views->SaveProjectToFile(dir.filePath("other.cnt"));
        // The other file adds one to the count: 1 + 1 = 2 when nothing was left, 2 + 1 = 3 with a
        // leftover. Clearing is thus tied to the file being saved, not to the folder.
        EXPECT_EQ(filesInDir().size(), c.leftover ? 3 : 2) << "another file's save leaves it alone";
        QFile::remove(dir.filePath("other.cnt"));
        // A hook that fails nothing keeps the mode of the killed save, so that clearing up is
        // tried with unnamed and with named temporary files.
        SetFileFaultHook(inMode(c.mode, [](FileOperation) { return 0; }));
        views->SaveProjectToFile(path);
        SetFileFaultHook(nullptr);
        EXPECT_EQ(filesInDir(), QStringList{"patient.cnt"});
        QFile file(path); // back to the old content for the next case
        // If the file kept the Second project, the next child would find nothing to write and
        // never reach the step at which it is to be killed.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(old);
    }
}

// Tells a replaced file from one left in place: a rename over the path brings another inode, while
// equal bytes alone would not show the difference. 0 stands for a failed stat, which is why the
// caller first asserts that its value is not 0.
ino_t inodeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

TEST_F(AtomicSave, AFileThatAlreadyHoldsTheProjectIsKeptAsItIs)
{
    views->SaveProjectToFile(path);
    const QByteArray saved = contents(path);
    const ino_t inode = inodeOf(path);
    ASSERT_NE(inode, 0u);

    // Saved again unchanged, and so loaded and saved: compared first, nothing written at all.
    auto loaded = makeProject();
    loaded->Reset();
    loaded->LoadProjectFile(path);
    for (TOrvoViews* project : {views.get(), loaded.get()}) {
        std::vector<FileOperation> steps;
        SetFileFaultHook([&](FileOperation op) {
            steps.push_back(op);
            return 0;
        });
        // Cleared first, so that the check below proves that a save which writes nothing still
        // marks the project as saved.
        project->SetIsSaved(false);
        project->SaveProjectToFile(path);
        SetFileFaultHook(nullptr);
        EXPECT_TRUE(project->IsSaved());
        EXPECT_TRUE(steps.empty()) << steps.size() << " file operations";
    }
    EXPECT_EQ(inodeOf(path), inode) << "an unchanged project leaves its file in place";
    EXPECT_EQ(contents(path), saved);
    EXPECT_EQ(filesInDir(), QStringList{"patient.cnt"}) << "no temporary file is left";

    // The same bytes followed by more are not the same file.
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("tail");
    }
    // The project's bytes are now only the beginning of the file. Comparing just as many bytes as
    // the save would write would find them equal and keep the tail, so the length has to count
    // too.
    views->SaveProjectToFile(path);
    EXPECT_EQ(contents(path), saved);

    // A file that differs anywhere is replaced.
    QByteArray changed = saved;
    // Flipping the lowest bit of the last byte keeps the size, so only a comparison that reads to
    // the very end notices it.
    changed[changed.size() - 1] = char(changed.back() ^ 1);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(changed);
    }
    views->SaveProjectToFile(path);
    EXPECT_EQ(contents(path), saved);
    EXPECT_EQ(filesInDir(), QStringList{"patient.cnt"});
}

TEST_F(AtomicSave, IsSavedKeepsItsValueWhenTheFolderDoesNotExist)
{
    views->SetIsSaved(true);
    const QString missing = dir.filePath("no/such/folder/p.cnt");
    const std::string message = test::errorOf([&] { views->SaveProjectToFile(missing); });
    // `rfind` with start position 0 can match only at the beginning, so this asks for a prefix and
    // leaves room for the system's reason after it.
    EXPECT_EQ(message.rfind("Cannot create file \"" + missing.toStdString() + "\".", 0), 0u) << message;
    EXPECT_TRUE(views->IsSaved());
    views->SetIsSaved(false);
    // `errorOf` yields "no error" when nothing was thrown. The flag is tried with both values
    // because a failed save must leave it alone, not set it to one fixed value.
    EXPECT_NE(test::errorOf([&] { views->SaveProjectToFile(missing); }), "no error");
    EXPECT_FALSE(views->IsSaved());
}

// A rename needs write permission for the folder, not for the file it replaces. A read-only file
// is therefore protected only if the save checks for it separately, before the rename.
TEST_F(AtomicSave, AFileThatMayNotBeWrittenIsNotReplaced)
{
    views->SaveProjectToFile(path);
    const QByteArray old = contents(path);
    ::chmod(QFile::encodeName(path).constData(), 0444);
    views->SetPatientName("Second");
    const std::string message = test::errorOf([&] { views->SaveProjectToFile(path); });
    if (::geteuid() == 0) {
        EXPECT_EQ(message, "no error") << "the superuser may write any file";
    } else {
        EXPECT_EQ(message.rfind("Cannot create file \"" + path.toStdString() + "\".", 0), 0u) << message;
        EXPECT_EQ(contents(path), old);
    }
    EXPECT_EQ(filesInDir(), QStringList{"patient.cnt"});
}

TEST_F(AtomicSave, ASymbolicLinkIsFollowedNotReplaced)
{
    const QString real = dir.filePath("real.cnt");
    // The unnamed QFile is closed at the end of this statement, leaving an empty file. The size
    // check after the save then shows that the content went to the link's target.
    ASSERT_TRUE(QFile(real).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::link(real, path));
    views->SaveProjectToFile(path);
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_GT(QFileInfo(real).size(), 100);

    // A dangling link, through a second link given relative to its folder: its file is made.
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    const QString second = dir.filePath("sub/second.cnt");
    // A relative target counts from the folder of the link that holds it: `sub/../made.cnt` is
    // `made.cnt` in the test folder. Resolving it from the folder of the first link or from the
    // working directory would end up elsewhere.
    ASSERT_EQ(::symlink("../made.cnt", QFile::encodeName(second).constData()), 0);
    const QString first = dir.filePath("first.cnt");
    ASSERT_TRUE(QFile::link(second, first));
    views->SaveProjectToFile(first);
    EXPECT_TRUE(QFileInfo(first).isSymLink());
    EXPECT_TRUE(QFileInfo(second).isSymLink());
    EXPECT_EQ(contents(dir.filePath("made.cnt")), contents(real));
}

TEST_F(AtomicSave, TheReplacedFileKeepsItsModeOwnerAndGroup)
{
    views->SaveProjectToFile(path);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    const bool root = ::geteuid() == 0;
    if (root) // only the superuser may give a file away
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    // The changed name forces a real replacement. An unchanged project would leave the file
    // untouched, and its mode and owner would prove nothing.
    views->SetPatientName("Second");
    views->SaveProjectToFile(path);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The mask 07777 drops the file type bits that `st_mode` also carries, leaving the permissions
    // to compare with 0600.
    EXPECT_EQ(info.st_mode & 07777, 0600u) << "a private project stays private";
    if (root) {
        EXPECT_EQ(info.st_uid, 65534u);
        EXPECT_EQ(info.st_gid, 65534u);
    }
    auto loaded = makeProject();
    loaded->Reset();
    loaded->LoadProjectFile(path);
    EXPECT_EQ(loaded->PatientName(), "Second");
}

// Changes the file's bytes at `offset` and leaves its size and modification time as they were.
void changeByteKeepingTime(const QString& path, std::uint64_t offset)
{
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(qint64(offset)));
        char byte = 0;
        ASSERT_TRUE(file.getChar(&byte));
        // `getChar` has moved the position on by one, so it is set back before the byte is
        // overwritten. The XOR with a value other than 0 guarantees a different byte.
        ASSERT_TRUE(file.seek(qint64(offset)));
        ASSERT_TRUE(file.putChar(char(byte ^ 0x55)));
    }
    // The block above has closed the file, and with it flushed the write, before the times are put
    // back. A write that came later would set a new modification time again.
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

TEST_F(AtomicSave, APictureRemembersWhereItsBytesLieInsteadOfHoldingThem)
{
    views->SaveProjectToFile(path);
    auto loaded = makeProject();
    loaded->Reset();
    loaded->LoadProjectFile(path);
    const QByteArray file = contents(path);
    // Both ways to such a location are covered: the project that wrote the file and one that read
    // it.
    for (TOrvoViews* project : {views.get(), loaded.get()}) {
        for (TOrvoContourType type : {ctImage, ctInitial}) {
            const Bitmap& picture = project->Views(vtVestibular)->Contours(type)->IniBitmap();
            EXPECT_EQ(picture.cachedEncoding(), nullptr) << "no second copy of the picture in memory";
            const EncodingLocation where = picture.encodingInFile();
            ASSERT_NE(where, nullptr);
            EXPECT_EQ(QFileInfo(QFile::decodeName(where->path.c_str())).canonicalFilePath(),
                      QFileInfo(path).canonicalFilePath());
            // Checked with ASSERT because the decoder below reads this range through a raw pointer
            // into the file's bytes.
            ASSERT_LE(where->offset + where->length, std::uint64_t(file.size()));
            EXPECT_EQ(file.mid(qint64(where->offset), 8), QByteArray("\x89PNG\r\n\x1a\n", 8));
            EXPECT_EQ(decodePng(reinterpret_cast<const std::uint8_t*>(file.constData()) + where->offset,
                                std::size_t(where->length)),
                      picture);
        }
    }
}

// A project saved again, unchanged, must be right whatever happened to the file its pictures'
// bytes lie in: they are taken from there only while it is still the same file with the same bytes.
TEST_F(AtomicSave, AnUnchangedProjectIsSavedRightAfterItsFileChangedOnDisk)
{
    struct Change {
        const char* name;
        std::function<void(const QString& path, const Bitmap& photo)> apply;
    };
    const std::vector<Change> changes = {
        {"a byte of a picture changed, size and time kept",
         [](const QString& file, const Bitmap& photo) {
             const EncodingLocation where = photo.encodingInFile();
             ASSERT_NE(where, nullptr);
             // Half the length past the start lies well inside the encoded picture. As size and
             // time stay the same, the change can be found only by looking at the bytes
             // themselves.
             changeByteKeepingTime(file, where->offset + where->length / 2);
         }},
        {"the picture's PNG signature changed, size and time kept",
         [](const QString& file, const Bitmap& photo) { changeByteKeepingTime(file, photo.encodingInFile()->offset); }},
        {"replaced by another project's file",
         [this](const QString& file, const Bitmap&) {
             auto other = makeProject();
             other->Reset();
             other->SetPatientName("Other");
             other->Views(vtVestibular)->SetEnabled(true);
             other->Views(vtVestibular)->Contours(ctImage)->SetIEBitmap(solidPicture(300, 200, Rgba{9, 9, 9, 255}));
             other->SaveProjectToFile(dir.filePath("other.cnt"));
             ASSERT_EQ(::rename(QFile::encodeName(dir.filePath("other.cnt")).constData(), QFile::encodeName(file).constData()), 0);
         }},
        {"removed", [](const QString& file, const Bitmap&) { ASSERT_TRUE(QFile::remove(file)); }},
    };
    const Bitmap photo = views->Views(vtVestibular)->Contours(ctImage)->IniBitmap();
    const Bitmap drawing = views->Views(vtVestibular)->Contours(ctInitial)->IniBitmap();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // Puts the right content back for each round; the change is applied after loading, so
        // `loaded` remembers places in a file that no longer holds what it read.
        views->SaveProjectToFile(path);
        const QByteArray saved = contents(path);
        auto loaded = makeProject();
        loaded->Reset();
        loaded->LoadProjectFile(path);

        change.apply(path, loaded->Views(vtVestibular)->Contours(ctImage)->IniBitmap());
        // A failed ASSERT inside `apply` returns only from that function, so the test itself has
        // to stop here.
        if (HasFatalFailure())
            return;
        // Under a new name: the pictures come from their file only if it still holds them.
        const QString copy = dir.filePath("copy.cnt");
        loaded->SaveProjectToFile(copy);
        // Where the file can no longer supply a picture, it must be encoded again from its pixels.
        // The result has to match byte for byte, so this also relies on the encoder giving the
        // same output for the same picture.
        EXPECT_EQ(contents(copy), saved);
        // Under its own name: the comparison finds the change and the file is written anew.
        views->SetIsSaved(false);
        views->SaveProjectToFile(path);
        EXPECT_TRUE(views->IsSaved());
        EXPECT_EQ(contents(path), saved);

        auto again = makeProject();
        again->Reset();
        again->LoadProjectFile(path);
        EXPECT_EQ(again->Views(vtVestibular)->Contours(ctImage)->IniBitmap(), photo);
        EXPECT_EQ(again->Views(vtVestibular)->Contours(ctInitial)->IniBitmap(), drawing);
        QFile::remove(copy);
    }
}

// Saved under a new name, a loaded project's pictures are copied from the file they came from, not
// encoded again: their bytes stay exactly as they were written, by whatever encoder.
TEST_F(AtomicSave, ASaveUnderANewNameCopiesThePicturesBytesFromTheirFile)
{
    const Bitmap& photo = views->Views(vtVestibular)->Contours(ctImage)->IniBitmap();
    auto other = std::make_shared<const std::vector<std::uint8_t>>(
        detail::encodePngWith(photo, detail::PngEncodeSettings{9, 0, detail::PngFilter::Paeth}));
    // If both encodings were equal, a save that encodes the pictures again would pass the checks
    // below unnoticed.
    ASSERT_NE(*other, encodePng(photo)) << "the test needs bytes our encoder would not write";
    ASSERT_EQ(decodePng(*other), photo);
    // The cached bytes are what the next save is expected to put into the file, so `path` comes to
    // hold an encoding that `encodePng` would not produce.
    photo.setCachedEncoding(other);
    views->SaveProjectToFile(path);

    auto loaded = makeProject();
    loaded->Reset();
    loaded->LoadProjectFile(path);
    const QString copy = dir.filePath("copy.cnt");
    loaded->SaveProjectToFile(copy);
    EXPECT_EQ(contents(copy), contents(path));
    // Equal files alone would not be enough, since both could have been encoded anew. Finding the
    // foreign bytes in the copy rules that out.
    EXPECT_TRUE(contents(copy).contains(QByteArray(reinterpret_cast<const char*>(other->data()), qsizetype(other->size()))));
}

} // namespace
} // namespace orvo
