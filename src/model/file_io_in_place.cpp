/*
 * Overwrites a file where it lies, after putting a checksummed copy of its old content into a
 * folder under the user's cache location. The InPlaceWrite constructor completes that copy before
 * it opens the target for writing; Write calls then lay the new bytes down from offset 0, and
 * Finish cuts, syncs and drops the copy. Restore is the way back from an unfinished write, and
 * leaves the copy and its record behind when the old bytes cannot be put back. ForEachKeptCopy
 * later finds such leftovers by their suffixes, and a flock on each copy tells a running save from
 * a dead one.
 */
#include "model/file_io_in_place.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orvo::detail {

namespace {

constexpr std::size_t kChunk = 8u << 20;

// Pass the system call itself as the argument, so that errno is read before anything else can
// change it.
void check(bool ok)
{
    if (!ok)
        throw SystemError{errno};
}

void injected(FileOperation operation)
{
    if (const int error = injectedError(operation))
        throw SystemError{error};
}

// Positions are explicit, so the descriptor's own file offset plays no part. With 20 MiB to write,
// the calls ask for 8, 8 and 4 MiB; a short write just moves the start of the next one. The fault
// hook is asked before each attempt.
void writeAll(int fd, const std::uint8_t* data, std::size_t size, std::uint64_t offset)
{
    while (size > 0) {
        injected(FileOperation::Write);
        const ssize_t n = ::pwrite(fd, data, std::min(size, kChunk), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        check(n > 0);
        data += n;
        size -= std::size_t(n);
        offset += std::uint64_t(n);
    }
}

// Copies every byte of `from` to `to` at the start, adding them to `digest`; returns the count.
std::uint64_t copyAll(int from, int to, Sha256Stream& digest)
{
    std::vector<std::uint8_t> buffer(kChunk);
    std::uint64_t offset = 0;
    for (;;) {
        const ssize_t n = ::pread(from, buffer.data(), buffer.size(), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        check(n >= 0);
        if (n == 0)
            return offset;
        writeAll(to, buffer.data(), std::size_t(n), offset);
        digest.add(buffer.data(), std::size_t(n));
        offset += std::uint64_t(n);
    }
}

void syncFile(int fd)
{
    injected(FileOperation::Sync);
    check(::fsync(fd) == 0);
}

QByteArray copyFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/Orvo Divuvev";
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return QFile::encodeName(folder);
}

// One save uses one stem with three suffixes: the copy is ".copying" while it is being filled and
// ".previous" once it is complete, with ".record" beside it. ForEachKeptCopy decides what to do
// with a file by these endings alone.
constexpr const char* kCopying = ".copying";
constexpr const char* kRecord = ".record";
constexpr const char* kPrevious = ".previous";
constexpr const char* kRecordHeading = "Orvo Divuvev kept copy 1";

// Makes new names and renames in the folder durable, which syncing the files themselves does not
// promise. Best effort: a failure is ignored.
void syncFolder(const QByteArray& folder) noexcept
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

// Whose copy it is, on disk before the copy counts as complete.
void writeRecord(const QByteArray& path, const QByteArray& target, std::uint64_t size, const Sha256Digest& digest)
{
    // Percent-encoding turns a line break in the path into %0A, so the target stays on one line
    // and readRecord can split the text at line breaks.
    const QByteArray text = QByteArray(kRecordHeading) + "\ntarget " + target.toPercentEncoding("/") + "\nsize "
                            + QByteArray::number(qulonglong(size)) + "\nsha256 "
                            + QByteArray(reinterpret_cast<const char*>(digest.data()), qsizetype(digest.size())).toHex()
                            + "\n";
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    check(fd >= 0);
    try {
        writeAll(fd, reinterpret_cast<const std::uint8_t*>(text.constData()), std::size_t(text.size()), 0);
        syncFile(fd);
    } catch (const SystemError&) {
        ::close(fd);
        // The half-written record is left for makeCopy, whose handler unlinks it.
        throw;
    }
    ::close(fd);
}

// The record's content; false when it is not a whole record.
bool readRecord(const QByteArray& path, KeptCopy& kept)
{
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = file.read(64 << 10).split('\n');
    if (lines.size() < 4 || lines[0] != kRecordHeading || !lines[1].startsWith("target ")
        || !lines[2].startsWith("size ") || !lines[3].startsWith("sha256 "))
        return false;
    // The offsets skip the labels: "target " and "sha256 " are 7 characters, "size " is 5. A
    // digest that was cut short decodes to too few bytes and is rejected below.
    kept.target = QByteArray::fromPercentEncoding(lines[1].mid(7));
    bool number = false;
    kept.size = lines[2].mid(5).toULongLong(&number);
    const QByteArray digest = QByteArray::fromHex(lines[3].mid(7));
    if (!number || kept.target.isEmpty() || digest.size() != qsizetype(kept.digest.size()))
        return false;
    std::copy(digest.begin(), digest.end(), kept.digest.begin());
    return true;
}

bool exists(const QByteArray& path)
{
    struct stat info {};
    // Not stat: a symbolic link counts as existing even when it points nowhere.
    return ::lstat(path.constData(), &info) == 0;
}

// An open file locked for us alone, or -1 when a running save holds it (or it cannot be opened).
int openLocked(const QByteArray& path)
{
    // O_NONBLOCK keeps the open from hanging on a named pipe; the check below then turns away
    // whatever is not a regular file. The lock lasts until the returned descriptor is closed,
    // which is up to the caller.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Closes the descriptor at the end of the scope, also when an exception passes. Not copyable,
// since two owners would close the same number twice.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

QByteArray resolvedTarget(const QString& fileName)
{
    QByteArray path = QFile::encodeName(QFileInfo(fileName).absoluteFilePath());
    // Follows links by hand so that a dangling one still yields the path it names. A relative link
    // is taken from the folder of the link: "/a/p" pointing to "b/q" gives "/a/b/q". The loop ends
    // at the first path that is not a readable link, and after 40 hops in a ring of links.
    for (int hop = 0; hop < 40; ++hop) {
        char target[4096];
        const ssize_t n = ::readlink(path.constData(), target, sizeof target);
        // A result that fills the buffer may have been cut off, so it is not used.
        if (n <= 0 || std::size_t(n) >= sizeof target)
            break;
        const QByteArray link(target, n);
        path = link.startsWith('/') ? link : path.left(path.lastIndexOf('/') + 1) + link;
    }
    return path;
}

InPlaceWrite::InPlaceWrite(const QByteArray& target) : m_target(target)
{
    const Fd old(::open(target.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    check(old.get() >= 0);
    makeCopy(old.get());
    // No O_TRUNC: the old bytes stay in the file until Write reaches them or Finish cuts them off.
    m_fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC);
    if (m_fd < 0) {
        // Saved first, because the clean-up calls may overwrite errno.
        const int error = errno;
        ::unlink((m_stem + kPrevious).constData());
        ::unlink((m_stem + kRecord).constData());
        ::close(m_copyFd); // no destructor runs for an object never made
        throw SystemError{error};
    }
}

// The order matters: copy synced, record synced, then the rename to ".previous". Whatever carries
// that last suffix therefore has its full content and its record on disk, and a save killed
// earlier leaves only a ".copying" file, which may be thrown away.
void InPlaceWrite::makeCopy(int old)
{
    injected(FileOperation::Create);
    const QByteArray folder = copyFolder();
    const QByteArray base = m_target.mid(m_target.lastIndexOf('/') + 1);
    // From the system: a forked process would repeat the parent's generator.
    m_stem = folder + "/" + base + "." + QByteArray::number(QRandomGenerator::system()->generate64(), 36);
    const QByteArray copying = m_stem + kCopying;
    m_copyFd = ::open(copying.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_copyFd < 0)
        throw SystemError{errno};
    // Marks the copy as in use until this save ends: nobody takes it for a killed save's.
    (void)::flock(m_copyFd, LOCK_EX);
    try {
        Sha256Stream digest;
        m_oldSize = copyAll(old, m_copyFd, digest);
        syncFile(m_copyFd);
        Sha256Digest sum{};
        if (!digest.finish(sum))
            throw SystemError{ENOMEM};
        writeRecord(m_stem + kRecord, m_target, m_oldSize, sum);
        // The lock belongs to the open file, not to its name, so it still holds after the rename.
        check(::rename(copying.constData(), (m_stem + kPrevious).constData()) == 0);
        syncFolder(folder);
    } catch (...) {
        ::unlink(copying.constData());
        ::unlink((m_stem + kRecord).constData());
        ::close(m_copyFd);
        throw;
    }
}

// The message from Restore is lost here, so a caller that wants to report it calls Restore first;
// the second call then does nothing.
InPlaceWrite::~InPlaceWrite()
{
    if (!m_done)
        (void)Restore();
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_copyFd >= 0)
        ::close(m_copyFd);
}

void InPlaceWrite::Write(const std::uint8_t* data, std::size_t size)
{
    writeAll(m_fd, data, size, m_written);
    m_written += size;
}

// Until m_done is set, a failed truncate or sync leaves the copy in place for Restore. The
// truncate matters when the new content is shorter: 6 MiB written over 10 MiB would otherwise keep
// the last 4 MiB of the old file.
void InPlaceWrite::Finish()
{
    injected(FileOperation::Truncate);
    check(::ftruncate(m_fd, off_t(m_written)) == 0);
    syncFile(m_fd);
    m_done = true;
    // The copy before its record: a record without its copy is known to be left over.
    ::unlink((m_stem + kPrevious).constData());
    ::unlink((m_stem + kRecord).constData());
    // Also drops copies left by earlier saves of this target; those locked by a running save are
    // passed over.
    RemoveKeptCopiesOf(m_target);
}

// Returns an empty string, or a sentence naming the kept copy for the caller to append to its
// error message.
std::string InPlaceWrite::Restore() noexcept
{
    if (m_done)
        return {};
    // Set before the work, so that the destructor does not try a second time.
    m_done = true;
    bool restored = true;
    if (m_written > 0) { // something of the old content was overwritten
        for (std::uint64_t offset = 0; restored && offset < m_oldSize;) {
            std::vector<std::uint8_t> buffer(std::size_t(std::min<std::uint64_t>(kChunk, m_oldSize - offset)));
            const ssize_t n = ::pread(m_copyFd, buffer.data(), buffer.size(), off_t(offset));
            if (n < 0 && errno == EINTR)
                continue;
            for (std::size_t done = 0; n > 0 && done < std::size_t(n);) {
                const ssize_t w = ::pwrite(m_fd, buffer.data() + done, std::size_t(n) - done, off_t(offset + done));
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0) {
                    restored = false;
                    break;
                }
                done += std::size_t(w);
            }
            // A read of 0 bytes before m_oldSize means the copy is shorter than it was, and counts
            // as a failure just like a read error.
            restored = restored && n > 0;
            offset += std::uint64_t(std::max<ssize_t>(n, 0));
        }
        // Cuts off what the new content added: 5 MiB written over an old 3 MiB goes back to 3. The
        // sync comes before the copy is unlinked below.
        restored = restored && ::ftruncate(m_fd, off_t(m_oldSize)) == 0 && ::fsync(m_fd) == 0;
    }
    if (!restored) // the record stays too: the next start offers the copy
        return " The previous content is kept in \"" + (m_stem + kPrevious).toStdString() + "\".";
    ::unlink((m_stem + kPrevious).constData());
    ::unlink((m_stem + kRecord).constData());
    return {};
}

// Clears away remains of killed saves for every target, then visits the complete copies of
// `target`, or of all targets when it is empty. With `check` false, `intact` rests on the size
// alone and no content is read.
void ForEachKeptCopy(const QByteArray& target, const std::function<void(const KeptCopy&)>& visit, bool check)
{
    const QByteArray folder = QFile::encodeName(
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/Orvo Divuvev");
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    // The names are gathered first because files are unlinked during the walk, by this function
    // and possibly by `visit`.
    QList<QByteArray> names;
    while (const dirent* entry = ::readdir(dir))
        names << QByteArray(entry->d_name);
    ::closedir(dir);
    for (const QByteArray& name : names) {
        const QByteArray path = folder + "/" + name;
        if (name.endsWith(kCopying)) { // a save killed before its copy was complete
            const QByteArray stem = path.chopped(int(std::strlen(kCopying)));
            // Getting the lock shows that no running save holds the file.
            if (const int fd = openLocked(path); fd >= 0) {
                ::unlink(path.constData());
                ::unlink((stem + kRecord).constData());
                ::close(fd);
            }
        } else if (name.endsWith(kRecord)) { // its copy went, or never got its name
            const QByteArray stem = path.chopped(int(std::strlen(kRecord)));
            // Tested in the order of the rename in makeCopy: a save that renames between the two
            // tests is still seen, under one name or the other.
            if (!exists(stem + kCopying) && !exists(stem + kPrevious))
                ::unlink(path.constData());
        } else if (name.endsWith(kPrevious)) {
            KeptCopy kept;
            kept.copy = path;
            kept.record = path.chopped(int(std::strlen(kPrevious))) + kRecord;
            // Without a record: not ours to judge (an older release kept copies so).
            if (!readRecord(kept.record, kept) || (!target.isEmpty() && kept.target != target))
                continue;
            // Held while `visit` runs, so another process walking the folder skips this copy
            // meanwhile.
            const int fd = openLocked(path);
            if (fd < 0)
                continue;
            struct stat info {};
            EncodingInFile whole;
            whole.length = kept.size;
            whole.sha256 = kept.digest;
            kept.intact = ::fstat(fd, &info) == 0 && std::uint64_t(info.st_size) == kept.size
                          && (!check || SpanHasDigest(fd, whole));
            try {
                visit(kept);
            } catch (...) {
                ::close(fd);
                throw;
            }
            ::close(fd);
        }
    }
}

// The copy goes first: a record alone is cleared by the next ForEachKeptCopy, whereas a copy
// without its record would be skipped there and stay.
void RemoveKeptCopy(const KeptCopy& kept) noexcept
{
    ::unlink(kept.copy.constData());
    ::unlink(kept.record.constData());
}

void RemoveKeptCopiesOf(const QByteArray& target) noexcept
{
    try {
        // No digest check, since the copies go whether they are intact or not.
        ForEachKeptCopy(target, RemoveKeptCopy, false);
    } catch (...) {
        // Only memory can fail here; the copies then go at the next start.
    }
}

} // namespace orvo::detail
