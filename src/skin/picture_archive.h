#pragma once
// The built-in picture archive: a ZIP read in place from memory with libzip.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct zip;

namespace orvo {

class PictureArchive {
public:
    // An archive with no entries.
    PictureArchive() = default;
    // Opens the archive over bytes that must stay valid for the archive's life (the program's
    // resource memory); nothing is copied. Throws ImageError when the bytes are not a ZIP archive.
    PictureArchive(const void* data, std::size_t size);
    ~PictureArchive();
    PictureArchive(const PictureArchive&) = delete;
    PictureArchive& operator=(const PictureArchive&) = delete;

    bool isOpen() const { return m_zip != nullptr; }
    // Whether an entry has exactly this name (case-sensitive).
    bool contains(const std::string& entryName) const;
    // The uncompressed bytes of the entry. Throws ImageError when the entry is missing, too large
    // or damaged (a checksum or inflate error).
    std::vector<std::uint8_t> read(const std::string& entryName) const;

private:
    zip* m_zip = nullptr;
};

} // namespace orvo
