/*
 * Builds an archive as a byte vector and can then spoil one entry in it. The two helpers work
 * together only if the archive was made without deflate, because the damage is placed by searching
 * for the payload's plain bytes.
 */
#pragma once
// Small ZIP archives made in memory with libzip, for the repository's archive tests.
#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace testzip {

inline std::vector<std::uint8_t> makeZip(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& entries,
                                         bool deflate)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("cannot make a test archive");
    // zip_close() releases the archive's hold on the source; this extra reference keeps the
    // written bytes readable until zip_source_free() below.
    zip_source_keep(buffer);
    for (const auto& [name, bytes] : entries) {
        // The final 0 leaves the bytes owned by the caller. libzip reads them only in zip_close(),
        // so `entries` must live until then.
        zip_source_t* data = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), data, 0);
        zip_set_file_compression(archive, zip_uint64_t(index), deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    if (zip_close(archive) < 0)
        throw std::runtime_error("cannot write a test archive");
    zip_source_open(buffer);
    // The size is found by seeking to the end, then the position is set back for reading.
    zip_source_seek(buffer, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size));
    zip_source_read(buffer, out.data(), zip_uint64_t(size));
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&error);
    return out;
}

// Changes one byte in the middle of the second stored copy of `payload` inside the archive.
inline void corruptSecondCopy(std::vector<std::uint8_t>& zip, const std::vector<std::uint8_t>& payload)
{
    auto first = std::search(zip.begin(), zip.end(), payload.begin(), payload.end());
    auto second = std::search(first + 1, zip.end(), payload.begin(), payload.end());
    if (second == zip.end())
        throw std::runtime_error("payload not stored twice");
    // XOR with a non-zero value is certain to change the byte, and the length stays the same, so
    // the archive's offsets remain valid.
    second[std::ptrdiff_t(payload.size() / 2)] ^= 0x5a;
}

} // namespace testzip
