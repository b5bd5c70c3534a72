// Saving in a folder where the project file may be written but no file created (a shared practice
// folder) or renamed over (a sticky folder): the file is written in place, with a copy of its old
// content in the cache folder until the new content is on disk. The tests run as the superuser,
// who may do anything, so the scenario runs again as the unprivileged user nobody (setpriv); a
// fault is injected at each of its steps and must leave the old bytes.
#include "model_fixture.h"

#include "model/file_io.h"
#include "model/interrupted_save.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvo {
namespace {

// Set for the run as the unprivileged user: the folders to save in, separated by ':'.
constexpr const char* kFoldersVariable = "ORVO_IN_PLACE_FOLDERS";
constexpr uid_t kNobody = 65534;

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

std::unique_ptr<TOrvoViews> project(const QString& name)
{
    auto views = test::makeProject();
    views->Reset();
    views->SetPatientName(name);
    TOrvoCustomView* view = views->Views(vtVestibular);
    view->SetEnabled(true);
    // Big enough for several writes of the value buffer and a large picture block.
    view->Contours(ctImage)->SetIEBitmap(test::patternPicture(300, 200));
    return views;
}

QByteArray bytesOf(const TOrvoViews& views)
{
    const std::vector<std::uint8_t> bytes = test::saved(views);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

QString cacheFolder()
{
    return QString::fromLocal8Bit(std::getenv("XDG_CACHE_HOME")) + "/Orvo Divuvev";
}

// A save of `views` over the old project in `folder` killed at each of its `stepCount` steps in
// turn: the file is then the old or the new project, or the look an open or a start takes finds
// the damage and the kept copy, and puts the old bytes back. Nothing is left in either folder.
void killAtEveryStep(const TOrvoViews& views, const QString& folder, const QByteArray& old, std::size_t stepCount)
{
    const QString path = folder + "/patient.cnt";
    const QByteArray fresh = bytesOf(views);
    int halfWritten = 0;
    for (std::size_t killing = 0; killing < stepCount; ++killing) {
        SCOPED_TRACE("killed at step " + std::to_string(killing));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::size_t step = 0;
            SetFileFaultHook([&](FileOperation) {
                if (step++ == killing)
                    ::kill(::getpid(), SIGKILL);
                return 0;
            });
            const_cast<TOrvoViews&>(views).SaveProjectToFile(path);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the save was not killed";
        const QByteArray left = contents(path);
        const std::vector<InterruptedSave> found = FindInterruptedSaves(views, path);
        if (left == old || left == fresh) {
            EXPECT_TRUE(found.empty()) << "a whole file needs nothing back";
        } else {
            ++halfWritten;
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(QFileInfo(found[0].target).canonicalFilePath(), QFileInfo(path).canonicalFilePath());
            EXPECT_EQ(QFileInfo(found[0].copy).absolutePath(), QFileInfo(cacheFolder()).absoluteFilePath());
            EXPECT_FALSE(found[0].damage.empty());
            EXPECT_EQ(FindInterruptedSaves(views).size(), 1u) << "the start's look finds it too";
            RestoreInterruptedSave(found[0]);
            EXPECT_EQ(contents(path), old);
        }
        EXPECT_EQ(filesIn(cacheFolder()), QStringList()) << "no copy or record is left";
        // Where only the rename was refused, the whole new file was written beside first; the
        // next save of the file removes it, as after any killed save.
        EXPECT_EQ(filesIn(folder).filter(QRegularExpression("^(?!\\.patient\\.cnt\\.saving-)")), QStringList{"patient.cnt"});
        writeFile(path, old);
    }
    // Where only the rename was refused, the file is written from the finished temporary file in
    // blocks of 8 MB, so this small one in a single block: no kill can find it half written.
    if (folder.endsWith("/shared"))
        EXPECT_GT(halfWritten, 0) << "no kill came while the file was half written";
}

// What the unprivileged user does in each folder.
void saveInPlaceWithEveryFault(const QStringList& folders)
{
    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        const QString path = folder + "/patient.cnt";
        const QByteArray old = contents(path);
        ASSERT_FALSE(old.isEmpty());
        struct stat before {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
        auto views = project("Second");

        std::vector<FileOperation> steps;
        SetFileFaultHook([&](FileOperation op) {
            steps.push_back(op);
            return 0;
        });
        views->SaveProjectToFile(path);
        SetFileFaultHook(nullptr);
        ASSERT_EQ(contents(path), bytesOf(*views));
        ASSERT_EQ(std::count(steps.begin(), steps.end(), FileOperation::Truncate), 1) << "the file was written in place";
        writeFile(path, old);

        for (std::size_t failing = 0; failing < steps.size(); ++failing) {
            SCOPED_TRACE("step " + std::to_string(failing) + " of kind " + std::to_string(int(steps[failing])));
            std::size_t step = 0;
            SetFileFaultHook([&](FileOperation) { return step++ == failing ? ENOSPC : 0; });
            views->SetIsSaved(false);
            const std::string message = test::errorOf([&] { views->SaveProjectToFile(path); });
            SetFileFaultHook(nullptr);
            EXPECT_NE(message.find(std::strerror(ENOSPC)), std::string::npos) << message;
            EXPECT_FALSE(views->IsSaved());
            EXPECT_EQ(contents(path), old);
            EXPECT_EQ(filesIn(folder), QStringList{"patient.cnt"}) << "no temporary file is left";
            EXPECT_EQ(filesIn(cacheFolder()), QStringList()) << "the copy of the old content is gone";
        }

        killAtEveryStep(*views, folder, old, steps.size());

        views->SaveProjectToFile(path);
        EXPECT_TRUE(views->IsSaved());
        EXPECT_EQ(contents(path), bytesOf(*views));
        struct stat after {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, written where it is";
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(filesIn(folder), QStringList{"patient.cnt"});
        EXPECT_EQ(filesIn(cacheFolder()), QStringList());
        writeFile(path, old);
    }
}

TEST(InPlaceScenario, EveryFaultLeavesTheOldBytesAndTheSaveWritesInPlace)
{
    saveInPlaceWithEveryFault(QString::fromLocal8Bit(std::getenv(kFoldersVariable)).split(':'));
}

TEST(InPlaceSave, WhereTheFolderRefusesNewFilesTheFileIsWrittenInPlaceSafely)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    ASSERT_TRUE(QFile::setPermissions(base.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                       | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                       | QFileDevice::ExeOther | QFileDevice::ReadGroup
                                                       | QFileDevice::ExeGroup));
    const QByteArray old = bytesOf(*project("First"));
    const bool root = ::geteuid() == 0;
    // A folder the user may not create files in; as the superuser also a sticky folder whose
    // file belongs to someone else, so that the rename is refused.
    QStringList folders = {base.filePath("shared")};
    if (root)
        folders << base.filePath("sticky");
    for (const QString& folder : folders) {
        ASSERT_TRUE(QDir().mkdir(folder));
        writeFile(folder + "/patient.cnt", old);
        ASSERT_EQ(::chmod(QFile::encodeName(folder + "/patient.cnt").constData(), root ? 0666 : 0644), 0);
    }
    const QString cache = base.filePath("cache");
    ASSERT_TRUE(QDir().mkdir(cache));

    if (!root) { // the user already is an ordinary one
        ASSERT_EQ(::chmod(QFile::encodeName(folders[0]).constData(), 0555), 0);
        qputenv("XDG_CACHE_HOME", cache.toLocal8Bit());
        saveInPlaceWithEveryFault(folders);
        ::chmod(QFile::encodeName(folders[0]).constData(), 0755);
        return;
    }
    ASSERT_EQ(::chmod(QFile::encodeName(folders[0]).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folders[1]).constData(), 01777), 0);
    ASSERT_EQ(::chown(QFile::encodeName(cache).constData(), kNobody, kNobody), 0);

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kFoldersVariable, folders.join(':'));
    environment.insert("XDG_CACHE_HOME", cache);
    environment.insert("HOME", cache);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start("setpriv", {"--reuid", "nobody", "--regid", "nogroup", "--clear-groups",
                            QFileInfo("/proc/self/exe").symLinkTarget()});
    ASSERT_TRUE(child.waitForFinished(120'000)) << "the run as nobody did not end";
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

} // namespace
} // namespace orvo

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (std::getenv(orvo::kFoldersVariable)) {
        ::testing::GTEST_FLAG(filter) = "InPlaceScenario.*";
        return RUN_ALL_TESTS();
    }
    ::testing::GTEST_FLAG(filter) = "-InPlaceScenario.*";
    return RUN_ALL_TESTS();
}
