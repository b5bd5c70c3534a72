#include "model/file_io.h"

#include "image/errors.h"
#include "image/file_bytes.h"
#include "image/parallel.h"
#include "model/file_io_in_place.h"
#include "model/stored_encoding.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orvo {

namespace {
constexpr std::size_t kWritebackChunk = 8u << 20;

std::mutex g_hookMutex;
FileFaultHook g_hook;

using detail::injectedError;
using detail::resolvedTarget;
using detail::SystemError;

std::string describe(const char* what, const QString& fileName, int error)
{
    return std::string(what) + " \"" + fileName.toStdString() + "\". " + std::strerror(error);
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

int detail::injectedError(FileOperation operation)
{
    std::lock_guard lock(g_hookMutex);
    return g_hook ? g_hook(operation) : 0;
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
    try {
        createTemporary();
    } catch (const SystemError& e) {
        if (!mayWriteInPlace(e.error))
            throw EOrvoError(describe("Cannot create file", fileName, e.error));
        startInPlace();
        return;
    }
    keepOwnerAndMode();
}

void AtomicFileWriter::createTemporary()
{
    int error = injectedError(FileOperation::CreateUnnamed);
    // The unnamed file gets its name through /proc; without it, it is named from the start.
    if (error == 0 && ::access("/proc/self/fd", X_OK) != 0)
        error = EOPNOTSUPP;
    if (error == 0) {
        m_fd = ::open(folderOf(m_target).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (m_fd < 0)
            error = errno;
    }
    if (error != 0 && lacksUnnamedFiles(error)) {
        error = injectedError(FileOperation::Create);
        for (int attempt = 0; error == 0 && m_fd < 0; ++attempt) {
            m_temp = temporaryName(m_target);
            m_fd = ::open(m_temp.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
            if (m_fd < 0 && (errno != EEXIST || attempt == 10))
                error = errno;
        }
    }
    if (error != 0) {
        m_temp.clear();
        throw SystemError{error};
    }
    // Marks the file as in use until this save ends (see removeStaleTemporaries).
    (void)::flock(m_fd, LOCK_EX);
}

// A file that is replaced keeps who may read it, and whose it is where we may say so.
void AtomicFileWriter::keepOwnerAndMode() noexcept
{
    struct stat existing {};
    if (::stat(m_target.constData(), &existing) != 0)
        return;
    if ((existing.st_uid != ::geteuid() || existing.st_gid != ::getegid())
        && ::fchown(m_fd, existing.st_uid, existing.st_gid) != 0)
        (void)::fchown(m_fd, uid_t(-1), existing.st_gid);
    // After the owner: a change of owner clears the set-id bits.
    (void)::fchmod(m_fd, existing.st_mode & 07777);
}

// The folder refuses the temporary file or the rename, but the file itself may be written.
bool AtomicFileWriter::mayWriteInPlace(int error) const
{
    struct stat info {};
    return (error == EACCES || error == EPERM) && ::stat(m_target.constData(), &info) == 0 && S_ISREG(info.st_mode)
           && ::access(m_target.constData(), W_OK) == 0;
}

void AtomicFileWriter::startInPlace()
{
    try {
        m_inPlace = std::make_unique<detail::InPlaceWrite>(m_target);
    } catch (const SystemError& e) {
        throw EOrvoError(describe("Cannot write file", m_fileName, e.error));
    }
}

// The rename was refused: the temporary file's content goes into the file where it is.
void AtomicFileWriter::replaceInPlaceFromTemporary()
{
    startInPlace();
    std::vector<std::uint8_t> buffer(kWritebackChunk);
    for (std::uint64_t offset = 0; offset < m_written;) {
        const ssize_t n = ::pread(m_fd, buffer.data(), std::size_t(std::min<std::uint64_t>(buffer.size(), m_written - offset)),
                                  off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(n < 0 ? errno : EIO);
        try {
            m_inPlace->Write(buffer.data(), std::size_t(n));
        } catch (const SystemError& e) {
            fail(e.error);
        }
        offset += std::uint64_t(n);
    }
    try {
        m_inPlace->Finish();
    } catch (const SystemError& e) {
        fail(e.error);
    }
    discard();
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

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
}

void AtomicFileWriter::discard() noexcept
{
    m_inPlace.reset(); // unless finished, the old content goes back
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
    const std::string kept = m_inPlace ? m_inPlace->Restore() : std::string();
    discard();
    throw EOrvoError(describe("Cannot write file", m_fileName, error) + kept);
}

void AtomicFileWriter::Write(const std::uint8_t* data, std::size_t size)
{
    if (m_inPlace) {
        try {
            m_inPlace->Write(data, size);
        } catch (const SystemError& e) {
            fail(e.error);
        }
        return;
    }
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
        data += written;
        size -= std::size_t(written);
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
    if (m_inPlace) {
        try {
            m_inPlace->Finish();
        } catch (const SystemError& e) {
            fail(e.error);
        }
        m_inPlace.reset();
        noteWrittenFile(-1);
        return;
    }
    if (m_fd < 0)
        fail(EBADF);
    int error = injectedError(FileOperation::Sync);
    if (error == 0 && ::fsync(m_fd) != 0)
        error = errno;
    if (error != 0)
        fail(error);

    linkTemporary();
    error = injectedError(FileOperation::Rename);
    if (error == 0 && ::rename(m_temp.constData(), m_target.constData()) != 0)
        error = errno;
    if (error != 0 && mayWriteInPlace(error)) {
        replaceInPlaceFromTemporary();
        noteWrittenFile(-1);
        return;
    }
    if (error != 0)
        fail(error);
    m_temp.clear();
    noteWrittenFile(m_fd);
    // Copies kept from in-place saves of this file are older than this good save.
    detail::RemoveKeptCopiesOf(m_target);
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

void AtomicFileWriter::noteWrittenFile(int fd) noexcept
{
    struct stat info {};
    if ((fd >= 0 ? ::fstat(fd, &info) : ::stat(m_target.constData(), &info)) != 0)
        return;
    try {
        m_writtenFile = FileIdentityOf(m_target.toStdString(), info);
    } catch (...) {
        // Without it the pictures are only encoded again at the next save.
    }
}

namespace {
// Compares what is written with a file, and writes nothing.
class ComparingSink : public ByteSink {
public:
    ComparingSink(int fd, const struct stat& info) : m_fd(fd), m_info(info), m_size(std::uint64_t(info.st_size)) {}

    // Bytes already in this file at this place since it was read or written are checked by their
    // digest at the end, on all cores.
    void WriteStored(const EncodingInFile& where) override
    {
        if (m_differs || !SameFile(where, m_info) || where.offset != m_offset || where.length > m_size - m_offset) {
            m_differs = true;
            return;
        }
        m_stored.push_back(&where);
        m_offset += where.length;
    }

    void Write(const std::uint8_t* data, std::size_t size) override
    {
        if (m_differs || size > m_size - m_offset) {
            m_differs = true;
            return;
        }
        while (size > 0) {
            const std::size_t piece = std::min(size, m_buffer.size());
            const ssize_t n = ::pread(m_fd, m_buffer.data(), piece, off_t(m_offset));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0 || std::memcmp(m_buffer.data(), data, std::size_t(n)) != 0) {
                m_differs = true;
                return;
            }
            data += n;
            size -= std::size_t(n);
            m_offset += std::uint64_t(n);
        }
    }
    bool Same() const
    {
        if (m_differs || m_offset != m_size)
            return false;
        std::atomic<bool> same = true;
        ParallelFor(m_stored.size(), [&](std::size_t i) {
            if (same && !SpanHasDigest(m_fd, *m_stored[i]))
                same = false;
        });
        return same;
    }

private:
    int m_fd;
    struct stat m_info;
    std::vector<const EncodingInFile*> m_stored;
    std::uint64_t m_size;
    std::uint64_t m_offset = 0;
    bool m_differs = false;
    std::vector<std::uint8_t> m_buffer = std::vector<std::uint8_t>(1u << 20);
};
} // namespace

bool FileHolds(const QString& fileName, const std::function<void(ByteSink&)>& write)
{
    int error = 0;
    const int fd = detail::openRegularFile(resolvedTarget(fileName).constData(), error);
    if (fd < 0)
        return false;
    struct stat info {};
    bool same = false;
    if (::fstat(fd, &info) == 0) {
        (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        ComparingSink sink(fd, info);
        try {
            write(sink);
            same = sink.Same();
        } catch (...) {
            ::close(fd);
            throw;
        }
    }
    ::close(fd);
    return same;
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
    m_origin = FileIdentityOf(QFile::encodeName(QFileInfo(fileName).absoluteFilePath()).toStdString(), info);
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
    const std::size_t done = ReadAt(m_position, data, size);
    m_position += done;
    return done;
}

std::size_t FileSource::ReadAt(std::uint64_t offset, std::uint8_t* data, std::size_t size) const
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(m_fd, data + done, std::min<std::size_t>(size - done, 1 << 30), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw EOrvoError(describe("Cannot read file", m_fileName, errno));
        if (n == 0)
            break; // the file became shorter since it was opened
        done += std::size_t(n);
    }
    return done;
}

} // namespace orvo
