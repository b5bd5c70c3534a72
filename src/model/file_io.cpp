#include "model/file_io.h"

#include "image/errors.h"
#include "image/file_bytes.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvo {

namespace {
constexpr std::size_t kWritebackChunk = 8u << 20;

std::mutex g_hookMutex;
FileFaultHook g_hook;

// The error the hook injects for this call, or 0.
int injectedError(FileOperation operation)
{
    std::lock_guard lock(g_hookMutex);
    return g_hook ? g_hook(operation) : 0;
}

std::string describe(const char* what, const QString& fileName, int error)
{
    return std::string(what) + " \"" + fileName.toStdString() + "\". " + std::strerror(error);
}

QByteArray resolvedTarget(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (info.isSymLink() && info.exists())
        return QFile::encodeName(info.canonicalFilePath());
    return QFile::encodeName(info.absoluteFilePath());
}

QByteArray folderOf(const QByteArray& path)
{
    const QByteArray folder = path.left(path.lastIndexOf('/') + 1);
    return folder.isEmpty() ? QByteArray("./") : folder;
}

QByteArray temporaryPrefix(const QByteArray& target)
{
    return "." + target.mid(target.lastIndexOf('/') + 1) + ".saving-";
}

QByteArray temporaryName(const QByteArray& target)
{
    return folderOf(target) + temporaryPrefix(target)
           + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

// A save holds a lock on its temporary file for as long as it runs; the system drops the lock
// when the process dies. So a temporary file of this target that can be locked is left over from
// a killed save, and goes.
void removeStaleTemporaries(const QByteArray& target)
{
    const QByteArray folder = folderOf(target);
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const QByteArray prefix = temporaryPrefix(target);
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(prefix) || name.size() == prefix.size())
            continue;
        const QByteArray path = folder + name;
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            (void)::unlink(path.constData());
        ::close(fd);
    }
    ::closedir(dir);
}

// The file system cannot make unnamed files (an old kernel opens the folder itself: EISDIR).
bool lacksUnnamedFiles(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}
} // namespace

void SetFileFaultHook(FileFaultHook hook)
{
    std::lock_guard lock(g_hookMutex);
    g_hook = std::move(hook);
}

AtomicFileWriter::AtomicFileWriter(const QString& fileName) : m_fileName(fileName), m_target(resolvedTarget(fileName))
{
    int error = 0;
    // A file we may not write stays as it is, as it would if we wrote into it directly.
    if (::access(m_target.constData(), F_OK) == 0 && ::access(m_target.constData(), W_OK) != 0)
        error = errno;
    if (error != 0)
        throw EOrvoError(describe("Cannot create file", fileName, error));
    removeStaleTemporaries(m_target);
    createTemporary();
    // A file that is replaced keeps who may read it.
    struct stat existing {};
    if (::stat(m_target.constData(), &existing) == 0)
        (void)::fchmod(m_fd, existing.st_mode & 07777);
    m_oldFd = ::open(m_target.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat old {};
    if (m_oldFd >= 0 && (::fstat(m_oldFd, &old) != 0 || !S_ISREG(old.st_mode)))
        forgetOld();
    else if (m_oldFd >= 0)
        m_oldSize = std::uint64_t(old.st_size);
}

void AtomicFileWriter::createTemporary()
{
    int error = injectedError(FileOperation::CreateUnnamed);
    if (error == 0) {
        m_fd = ::open(folderOf(m_target).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (m_fd < 0)
            error = errno;
    }
    if (error != 0 && lacksUnnamedFiles(error)) {
        error = injectedError(FileOperation::Create);
        for (int attempt = 0; error == 0 && m_fd < 0; ++attempt) {
            m_temp = temporaryName(m_target);
            m_fd = ::open(m_temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
            if (m_fd < 0 && (errno != EEXIST || attempt == 10))
                error = errno;
        }
    }
    if (error != 0) {
        m_temp.clear();
        throw EOrvoError(describe("Cannot create file", m_fileName, error));
    }
    // Marks the file as in use until this save ends (see removeStaleTemporaries).
    (void)::flock(m_fd, LOCK_EX);
}

// Gives the unnamed file its temporary name, right before the rename.
void AtomicFileWriter::linkTemporary()
{
    if (!m_temp.isEmpty())
        return; // named from the start
    int error = injectedError(FileOperation::Link);
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
    for (int attempt = 0; error == 0 && m_temp.isEmpty(); ++attempt) {
        const QByteArray name = temporaryName(m_target);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
            m_temp = name;
        else if (errno != EEXIST || attempt == 10)
            error = errno;
    }
    if (error != 0)
        fail(error);
}

void AtomicFileWriter::forgetOld() noexcept
{
    if (m_oldFd >= 0)
        ::close(m_oldFd);
    m_oldFd = -1;
    m_compareBuffer = {};
}

void AtomicFileWriter::compareWithOld(const std::uint8_t* data, std::size_t size) noexcept
{
    // Called after the bytes were written, so they start at m_written - size.
    std::uint64_t offset = m_written - size;
    if (offset + size > m_oldSize)
        return forgetOld();
    m_compareBuffer.resize(std::min(size, kWritebackChunk));
    while (size > 0) {
        const std::size_t piece = std::min(size, m_compareBuffer.size());
        const ssize_t n = ::pread(m_oldFd, m_compareBuffer.data(), piece, off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || std::memcmp(m_compareBuffer.data(), data, std::size_t(n)) != 0)
            return forgetOld();
        data += n;
        size -= std::size_t(n);
        offset += std::uint64_t(n);
    }
}

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
}

void AtomicFileWriter::discard() noexcept
{
    forgetOld();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) {
        ::unlink(m_temp.constData());
        m_temp.clear();
    }
}

void AtomicFileWriter::fail(int error)
{
    discard();
    throw EOrvoError(describe("Cannot write file", m_fileName, error));
}

void AtomicFileWriter::Write(const std::uint8_t* data, std::size_t size)
{
    if (m_fd < 0)
        fail(EBADF);
    while (size > 0) {
        if (const int error = injectedError(FileOperation::Write))
            fail(error);
        const ssize_t written = ::write(m_fd, data, std::min(size, kWritebackChunk));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        m_written += std::uint64_t(written);
        if (m_oldFd >= 0)
            compareWithOld(data, std::size_t(written));
        data += written;
        size -= std::size_t(written);
        // While the new file may still turn out to be the old one, the disk is spared.
        if (m_oldFd < 0)
            startWriteback();
    }
}

void AtomicFileWriter::startWriteback() noexcept
{
#ifdef __linux__
    // The disk starts on what is written while the rest is still coming, so that the flush at the
    // end waits for little more than the last piece. Only a hint: fsync reports any failure.
    if (m_written - m_writebackFrom >= kWritebackChunk) {
        (void)::sync_file_range(m_fd, off64_t(m_writebackFrom), off64_t(m_written - m_writebackFrom),
                                SYNC_FILE_RANGE_WRITE);
        m_writebackFrom = m_written;
    }
#endif
}

void AtomicFileWriter::Commit()
{
    if (m_fd < 0)
        fail(EBADF);
    if (m_oldFd >= 0 && m_written == m_oldSize) {
        // The old file already is the new one: keep it, and drop the copy before it reaches the disk.
        m_replaced = false;
        discard();
        return;
    }
    forgetOld();
    int error = injectedError(FileOperation::Sync);
    if (error == 0 && ::fsync(m_fd) != 0)
        error = errno;
    if (error != 0)
        fail(error);

    linkTemporary();
    error = injectedError(FileOperation::Rename);
    if (error == 0 && ::rename(m_temp.constData(), m_target.constData()) != 0)
        error = errno;
    if (error != 0)
        fail(error);
    m_temp.clear();
    // The file is complete and on disk: closing it can no longer lose anything.
    ::close(m_fd);
    m_fd = -1;

    // Make the rename itself durable. The new file is in place whatever this says.
    const int dir = ::open(folderOf(m_target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
}

FileSource::FileSource(const QString& fileName) : m_fileName(fileName)
{
    int error = 0;
    m_fd = detail::openRegularFile(QFile::encodeName(fileName).constData(), error);
    if (error == detail::kNotRegularFile)
        throw EOrvoError(detail::notRegularFileMessage(fileName.toStdString()));
    if (m_fd < 0)
        throw EOrvoError(describe("Cannot open file", fileName, error));
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) {
        error = errno;
        ::close(m_fd);
        m_fd = -1;
        throw EOrvoError(describe("Cannot open file", fileName, error));
    }
    m_size = std::uint64_t(info.st_size);
}

void FileSource::Seek(std::uint64_t position)
{
    position = std::min(position, m_size);
    if (::lseek(m_fd, off_t(position), SEEK_SET) < 0)
        throw EOrvoError(describe("Cannot read file", m_fileName, errno));
    m_position = position;
}

FileSource::~FileSource()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::size_t FileSource::Read(std::uint8_t* data, std::size_t size)
{
    size = std::size_t(std::min<std::uint64_t>(size, Remaining()));
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(m_fd, data + done, std::min<std::size_t>(size - done, 1 << 30));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw EOrvoError(describe("Cannot read file", m_fileName, errno));
        if (n == 0)
            break; // the file became shorter since it was opened
        done += std::size_t(n);
    }
    m_position += done;
    return done;
}

} // namespace orvo
