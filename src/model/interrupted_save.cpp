/*
 * Sorts the copies kept by in-place saves into those still needed and those that are not, and
 * writes a needed one back over its file. The search works inside the callback of ForEachKeptCopy,
 * while each copy is locked: it compares the file's bytes, then loads the file, and only then
 * loads the copy. Searching changes no project file; restoring is a separate call that takes one
 * found entry.
 */
#include "model/interrupted_save.h"

#include "model/file_io.h"
#include "model/file_io_in_place.h"
#include "model/orvo_views.h"
#include "model/project_file.h"
#include "image/errors.h"
#include "image/file_bytes.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace orvo {

namespace {

// Whether the file at `path` holds exactly `size` bytes with `digest`.
bool holds(const QByteArray& path, std::uint64_t size, const Sha256Digest& digest)
{
    int error = 0;
    const int fd = detail::openRegularFile(path.constData(), error);
    if (fd < 0)
        return false;
    struct stat info {};
    EncodingInFile whole;
    whole.length = size;
    whole.sha256 = digest;
    // The size is compared before the digest, so a file of another length is never read through.
    const bool same = ::fstat(fd, &info) == 0 && std::uint64_t(info.st_size) == size && SpanHasDigest(fd, whole);
    ::close(fd);
    return same;
}

std::int64_t modifiedNs(const QByteArray& path)
{
    struct stat info {};
    // A time that cannot be read becomes 0, which puts that copy at the end of the newest-first
    // list.
    if (::stat(path.constData(), &info) != 0)
        return 0;
    return std::int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

} // namespace

std::vector<InterruptedSave> FindInterruptedSaves(const TOrvoViews& like, const QString& fileName)
{
    const QByteArray only = fileName.isEmpty() ? QByteArray() : detail::resolvedTarget(fileName);
    std::vector<std::pair<std::int64_t, InterruptedSave>> found;
    detail::ForEachKeptCopy(only, [&](const detail::KeptCopy& kept) {
        struct stat info {};
        if (::stat(kept.target.constData(), &info) != 0)
            return;
        const QString target = QFile::decodeName(kept.target);
        const QString copy = QFile::decodeName(kept.copy);
        // Comparing bytes comes before loading, so an unchanged file lets its copy go even when
        // that old content does not load.
        if (holds(kept.target, kept.size, kept.digest)) {
            detail::RemoveKeptCopy(kept);
            return;
        }
        const std::optional<std::string> damage = ProjectFileFault(like, target);
        if (!damage) {
            detail::RemoveKeptCopy(kept);
            return;
        }
        // A copy that is damaged itself would not help; it stays with the file until that is whole.
        if (kept.intact && !ProjectFileFault(like, copy))
            found.push_back({modifiedNs(kept.copy), InterruptedSave{target, copy, *damage}});
    });
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<InterruptedSave> saves;
    for (auto& entry : found)
        saves.push_back(std::move(entry.second));
    return saves;
}

void RestoreInterruptedSave(const InterruptedSave& save)
{
    int error = 0;
    // Opened before the writer exists, so a copy that cannot be opened ends here with the file
    // untouched.
    const int fd = detail::openRegularFile(QFile::encodeName(save.copy).constData(), error);
    if (fd < 0)
        throw EOrvoError("Cannot open file \"" + save.copy.toStdString() + "\". "
                         + std::strerror(error == detail::kNotRegularFile ? EINVAL : error));
    try {
        // Written as any save is: the copy is removed with every other kept copy of the file
        // once the file is whole.
        AtomicFileWriter file(save.target);
        std::vector<std::uint8_t> buffer(8u << 20);
        for (std::uint64_t offset = 0;;) {
            // A short read just advances the offset by what came: a 20 MiB copy may arrive as 8, 8
            // and 4 MiB, and then 0 ends the loop.
            const ssize_t n = ::pread(fd, buffer.data(), buffer.size(), off_t(offset));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw EOrvoError("Cannot read file \"" + save.copy.toStdString() + "\". " + std::strerror(errno));
            if (n == 0)
                break;
            file.Write(buffer.data(), std::size_t(n));
            offset += std::uint64_t(n);
        }
        // Reached only after the whole copy was read; a read error throws past it.
        file.Commit();
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

} // namespace orvo
