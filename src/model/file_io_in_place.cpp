#include "model/file_io_in_place.h"

#include <QDir>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orvo::detail {

namespace {

constexpr std::size_t kChunk = 8u << 20;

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

// Copies every byte of `from` to `to` at the start; returns the count.
std::uint64_t copyAll(int from, int to)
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

InPlaceWrite::InPlaceWrite(const QByteArray& target) : m_target(target)
{
    const Fd old(::open(target.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    check(old.get() >= 0);
    injected(FileOperation::Create);
    const QByteArray base = target.mid(target.lastIndexOf('/') + 1);
    m_copy = copyFolder() + "/" + base + "." + QByteArray::number(QRandomGenerator::global()->generate64(), 36)
             + ".previous";
    const Fd copy(::open(m_copy.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (copy.get() < 0) {
        m_copy.clear();
        throw SystemError{errno};
    }
    try {
        m_oldSize = copyAll(old.get(), copy.get());
        syncFile(copy.get());
        m_fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC);
        check(m_fd >= 0);
    } catch (const SystemError&) {
        ::unlink(m_copy.constData());
        m_copy.clear();
        throw;
    }
}

InPlaceWrite::~InPlaceWrite()
{
    if (!m_done)
        (void)Restore();
    if (m_fd >= 0)
        ::close(m_fd);
}

void InPlaceWrite::Write(const std::uint8_t* data, std::size_t size)
{
    writeAll(m_fd, data, size, m_written);
    m_written += size;
}

void InPlaceWrite::Finish()
{
    injected(FileOperation::Truncate);
    check(::ftruncate(m_fd, off_t(m_written)) == 0);
    syncFile(m_fd);
    m_done = true;
    ::unlink(m_copy.constData());
}

std::string InPlaceWrite::Restore() noexcept
{
    if (m_done)
        return {};
    m_done = true;
    if (m_written == 0) { // nothing of the old content was overwritten yet
        ::unlink(m_copy.constData());
        return {};
    }
    const Fd copy(::open(m_copy.constData(), O_RDONLY | O_CLOEXEC));
    bool restored = copy.get() >= 0;
    for (std::uint64_t offset = 0; restored && offset < m_oldSize;) {
        std::vector<std::uint8_t> buffer(std::size_t(std::min<std::uint64_t>(kChunk, m_oldSize - offset)));
        const ssize_t n = ::pread(copy.get(), buffer.data(), buffer.size(), off_t(offset));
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
        restored = restored && n > 0;
        offset += std::uint64_t(std::max<ssize_t>(n, 0));
    }
    restored = restored && ::ftruncate(m_fd, off_t(m_oldSize)) == 0 && ::fsync(m_fd) == 0;
    if (!restored)
        return " The previous content is kept in \"" + m_copy.toStdString() + "\".";
    ::unlink(m_copy.constData());
    return {};
}

} // namespace orvo::detail
