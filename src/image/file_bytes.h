#pragma once
// Whole-file reading and writing for the codecs, with ImageError on failure.
#include <cstdint>
#include <string>
#include <vector>

namespace orvo::detail {

// Opens a file for reading only when it is a regular file. A FIFO, a device, a socket or a folder
// is refused at once: the open itself does not wait (O_NONBLOCK, cleared again once the file is
// known to be regular), so a FIFO with no writer cannot hang the program. Returns the descriptor,
// or -1 with `error` set (errno, or kNotRegularFile for a file of another kind).
inline constexpr int kNotRegularFile = -1;
int openRegularFile(const char* path, int& error);
// "<path> is not a regular file", the one message for it wherever a file is read.
std::string notRegularFileMessage(const std::string& path);

// Refuses files over `maxBytes` instead of reading them.
std::vector<std::uint8_t> readFileBytes(const std::string& path, std::uint64_t maxBytes);
void writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace orvo::detail
