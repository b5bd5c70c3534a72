#pragma once
// Whole-file reading and writing for the codecs, with ImageError on failure.
#include <cstdint>
#include <string>
#include <vector>

namespace orvo::detail {

// Refuses files over `maxBytes` instead of reading them.
std::vector<std::uint8_t> readFileBytes(const std::string& path, std::uint64_t maxBytes);
void writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace orvo::detail
