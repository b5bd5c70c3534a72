/*
 * Reads and writes whole files through POSIX descriptors and C streams, turning failures into
 * ImageError messages that name the path and, for system errors, the errno text. Reading goes
 * through openRegularFile, which hands over an owned descriptor; the size is then measured on that
 * descriptor and checked against the limit before a buffer is allocated. Small closer types
 * release the handles when an exception leaves a function.
 */
#include "image/file_bytes.h"

#include "image/errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace orvo::detail {

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct FdCloser {
    int fd;
    ~FdCloser()
    {
        // The descriptor is -1 when opening failed, so there is nothing to close.
        if (fd >= 0)
            ::close(fd);
    }
};

std::string reason(int error) { return std::strerror(error); }
std::string reason() { return reason(errno); }
} // namespace

int openRegularFile(const char* path, int& error)
{
    error = 0;
    struct stat info {};
    // A device is not even opened (opening some has effects); the check after the open is the one
    // that counts, should the path change in between.
    if (::stat(path, &info) == 0 && !S_ISREG(info.st_mode)) {
        error = kNotRegularFile;
        return -1;
    }
    // O_CLOEXEC keeps the descriptor out of programs started later, and O_NOCTTY keeps a terminal
    // from becoming the controlling one.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    if (::fstat(fd, &info) != 0)
        error = errno;
    else if (!S_ISREG(info.st_mode))
        error = kNotRegularFile;
    else if (const int flags = ::fcntl(fd, F_GETFL); flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        error = errno;
    // The cause is already stored in `error`, so close may change errno without losing it.
    if (error != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string notRegularFileMessage(const std::string& path)
{
    return path + " is not a regular file";
}

std::vector<std::uint8_t> readFileBytes(const std::string& path, std::uint64_t maxBytes)
{
    int error = 0;
    const FdCloser file{openRegularFile(path.c_str(), error)};
    if (error == kNotRegularFile)
        throw ImageError(notRegularFileMessage(path));
    if (file.fd < 0)
        throw ImageError("Cannot open " + path + ": " + reason(error));
    struct stat info {};
    if (::fstat(file.fd, &info) != 0)
        throw ImageError("Cannot read " + path + ": " + reason());
    if (std::uint64_t(info.st_size) > maxBytes)
        throw ImageError("The file " + path + " is too large to be a picture (" + std::to_string(info.st_size)
                         + " bytes)");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A read may return fewer bytes than asked, so each call continues at `done`; bytes
        // appended after the size was measured are not read.
        const ssize_t n = ::read(file.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw ImageError("Cannot read " + path + ": " + reason());
        if (n == 0)
            break;
        done += std::size_t(n);
    }
    // A file that became shorter since it was measured is read as it is now.
    bytes.resize(done);
    return bytes;
}

void writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    File f(std::fopen(path.c_str(), "wb"));
    if (!f)
        throw ImageError("Cannot create " + path + ": " + reason());
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
        throw ImageError("Cannot write " + path + ": " + reason());
    // Closing flushes buffered data, so a full disk may show only here. release() gives up
    // ownership first, otherwise FileCloser would close the stream twice.
    if (std::fclose(f.release()) != 0)
        throw ImageError("Cannot write " + path + ": " + reason());
}

} // namespace orvo::detail
