#pragma once
// Locating the committed test files; a missing file fails the test, it never skips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace orvo::test {

inline std::filesystem::path dataPath(const std::string& relative)
{
    return std::filesystem::path(ORVO_TEST_DATA_DIR) / relative;
}

// The files of a test-data folder with the extension, sorted; fails when there are none.
inline std::vector<std::filesystem::path> dataFiles(const std::string& folder, const std::string& extension)
{
    std::vector<std::filesystem::path> files;
    const auto dir = dataPath(folder);
    if (std::filesystem::is_directory(dir))
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().extension() == extension)
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    EXPECT_FALSE(files.empty()) << "no " << extension << " test files in " << dir;
    return files;
}

inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "missing test file " << path;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace orvo::test
