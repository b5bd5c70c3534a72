#include "image/file_bytes.h"

#include "image/errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace orvo::detail {

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string reason() { return std::strerror(errno); }
} // namespace

std::vector<std::uint8_t> readFileBytes(const std::string& path, std::uint64_t maxBytes)
{
    File f(std::fopen(path.c_str(), "rb"));
    if (!f)
        throw ImageError("Cannot open " + path + ": " + reason());
    if (std::fseek(f.get(), 0, SEEK_END) != 0)
        throw ImageError("Cannot read " + path + ": " + reason());
    const long size = std::ftell(f.get());
    if (size < 0)
        throw ImageError("Cannot read " + path + ": " + reason());
    if (std::uint64_t(size) > maxBytes)
        throw ImageError("The file " + path + " is too large to be a picture (" + std::to_string(size) + " bytes)");
    std::rewind(f.get());
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
        throw ImageError("Cannot read " + path + ": " + reason());
    return bytes;
}

void writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    File f(std::fopen(path.c_str(), "wb"));
    if (!f)
        throw ImageError("Cannot create " + path + ": " + reason());
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
        throw ImageError("Cannot write " + path + ": " + reason());
    if (std::fclose(f.release()) != 0)
        throw ImageError("Cannot write " + path + ": " + reason());
}

} // namespace orvo::detail
