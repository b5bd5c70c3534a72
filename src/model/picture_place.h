#pragma once
// Where a picture's PNG bytes lie in a project file, and what the file was when they were read or
// written there, so that they can be found and trusted again without being held in memory: they
// are used only while the file is still that file and the bytes still have their SHA-256.
// A Bitmap carries one along (its encodingInFile) without looking inside.
#include "image/bitmap.h"

#include <array>
#include <cstdint>
#include <string>

namespace orvo {

struct EncodingInFile {
    std::string path; // absolute, as the file was opened
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t fileSize = 0;
    std::int64_t modifiedNs = 0;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    std::array<std::uint8_t, 32> sha256{};
};

} // namespace orvo
