#pragma once
// A loaded picture keeps no PNG bytes in memory, only where they lie in the project file
// (EncodingInFile, picture_place.h). These are the checks and reads that make that safe: bytes are taken
// from a file only while it is still the file they were read from or written to (same device,
// inode, size and modification time) and only when they still have their SHA-256, so a file
// changed, replaced or removed since never gives wrong bytes; the picture is encoded again instead.
#include "model/picture_place.h"

#include <array>
#include <cstddef>
#include <cstdint>

struct stat;
struct evp_md_ctx_st;

namespace orvo {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest Sha256(const std::uint8_t* data, std::size_t size);

// The digest of bytes that come in pieces.
class Sha256Stream {
public:
    Sha256Stream();
    ~Sha256Stream();
    Sha256Stream(const Sha256Stream&) = delete;
    Sha256Stream& operator=(const Sha256Stream&) = delete;

    void add(const std::uint8_t* data, std::size_t size);
    // False when the library failed (only for want of memory).
    bool finish(Sha256Digest& digest);

private:
    evp_md_ctx_st* m_ctx;
    bool m_ok = false;
};

// `where` describes the file whose status is `info`.
bool SameFile(const EncodingInFile& where, const struct stat& info);
// The file's identity, for an EncodingInFile of bytes in it (offset, length and digest unset).
EncodingInFile FileIdentityOf(const std::string& path, const struct stat& info);

// Whether the `where.length` bytes at `where.offset` of the open file `fd` have `where.sha256`.
// Reads only; false on any error.
bool SpanHasDigest(int fd, const EncodingInFile& where);

// The bytes `where` names, read and checked; null when the file is no longer that file, cannot be
// read or the bytes differ.
EncodedBytes ReadEncodingInFile(const EncodingInFile& where);

} // namespace orvo
