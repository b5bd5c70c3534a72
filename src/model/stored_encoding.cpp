/*
 * Vouches for a byte span of a file in two steps: the status of the open descriptor must match the
 * recorded identity, and the bytes read must match the recorded SHA-256. FileIdentityOf fills the
 * fields that SameFile later compares, and both take the time through modifiedNs so that equal
 * times compare equal. All reading goes through readAt. A Sha256Stream takes its add calls first
 * and then one finish, where a failure at any earlier step comes out.
 */
#include "model/stored_encoding.h"

#include "image/file_bytes.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orvo {

namespace {

std::int64_t modifiedNs(const struct stat& info)
{
    return std::int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

// Reads exactly `size` bytes or fails; pread may return fewer than asked, so the loop moves on by
// what came. It leaves the descriptor's own offset alone.
bool readAt(int fd, std::uint8_t* data, std::size_t size, std::uint64_t offset)
{
    while (size > 0) {
        const ssize_t n = ::pread(fd, data, size, off_t(offset));
        // A signal that interrupts the call is no error: the same piece is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the file ended before the span did, which counts as a failure.
        if (n <= 0)
            return false;
        data += n;
        size -= std::size_t(n);
        offset += std::uint64_t(n);
    }
    return true;
}

} // namespace

Sha256Stream::Sha256Stream() : m_ctx(EVP_MD_CTX_new())
{
    m_ok = m_ctx && EVP_DigestInit_ex(m_ctx, EVP_sha256(), nullptr) == 1;
}

Sha256Stream::~Sha256Stream()
{
    EVP_MD_CTX_free(m_ctx);
}

void Sha256Stream::add(const std::uint8_t* data, std::size_t size)
{
    // Once m_ok is false it stays false, so callers may add all pieces unchecked and test only
    // finish.
    m_ok = m_ok && EVP_DigestUpdate(m_ctx, data, size) == 1;
}

bool Sha256Stream::finish(Sha256Digest& digest)
{
    unsigned int length = 0;
    return m_ok && EVP_DigestFinal_ex(m_ctx, digest.data(), &length) == 1 && length == digest.size();
}

Sha256Digest Sha256(const std::uint8_t* data, std::size_t size)
{
    Sha256Digest digest{};
    Sha256Stream context;
    context.add(data, size);
    if (!context.finish(digest))
        throw std::bad_alloc(); // the library fails only when it cannot get memory
    return digest;
}

bool SameFile(const EncodingInFile& where, const struct stat& info)
{
    return where.device == std::uint64_t(info.st_dev) && where.inode == std::uint64_t(info.st_ino)
           && where.fileSize == std::uint64_t(info.st_size) && where.modifiedNs == modifiedNs(info);
}

EncodingInFile FileIdentityOf(const std::string& path, const struct stat& info)
{
    EncodingInFile where;
    where.path = path;
    where.device = std::uint64_t(info.st_dev);
    where.inode = std::uint64_t(info.st_ino);
    where.fileSize = std::uint64_t(info.st_size);
    where.modifiedNs = modifiedNs(info);
    return where;
}

bool SpanHasDigest(int fd, const EncodingInFile& where)
{
    // Holds at most 1 MiB at a time: a span of 2.5 MiB is hashed as pieces of 1, 1 and 0.5 MiB,
    // and a shorter span gets a buffer of its own length.
    constexpr std::size_t kChunk = 1u << 20;
    std::vector<std::uint8_t> buffer(std::min<std::uint64_t>(kChunk, where.length));
    Sha256Stream context;
    for (std::uint64_t done = 0; done < where.length;) {
        const std::size_t piece = std::size_t(std::min<std::uint64_t>(kChunk, where.length - done));
        if (!readAt(fd, buffer.data(), piece, where.offset + done))
            return false;
        context.add(buffer.data(), piece);
        done += piece;
    }
    Sha256Digest digest{};
    return context.finish(digest) && digest == where.sha256;
}

EncodedBytes ReadEncodingInFile(const EncodingInFile& where)
{
    int error = 0;
    const int fd = detail::openRegularFile(where.path.c_str(), error);
    if (fd < 0)
        return {};
    EncodedBytes result;
    struct stat info {};
    // The status is taken from the open descriptor, not the path, so the file checked is the one
    // read. The bounds are tested by subtraction because offset + length could wrap: with size
    // 100, offset 90 and length 20, 20 <= 10 fails.
    if (::fstat(fd, &info) == 0 && SameFile(where, info) && where.offset <= where.fileSize
        && where.length <= where.fileSize - where.offset) {
        try {
            // Both this allocation and Sha256 can throw, hence the handler that closes the
            // descriptor first.
            auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::size_t(where.length));
            if (readAt(fd, bytes->data(), bytes->size(), where.offset)
                && Sha256(bytes->data(), bytes->size()) == where.sha256)
                result = std::move(bytes);
        } catch (...) {
            ::close(fd);
            throw;
        }
    }
    ::close(fd);
    return result;
}

} // namespace orvo
