// The data folder: where it lies on Linux, and that the repository creates it.
#include "skin/data_folder.h"
#include "skin/image_provider.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace orvo {
namespace {

// Checks how the data folder is chosen, then how it is created on disk. The choice is tested on
// plain strings, with null for an unset variable, so the environment stays out of it. The disk
// tests point XDG_DATA_HOME into the working directory through ScopedEnv before they construct a
// RepositoryScope, then read the global DataFolder it has set.
struct Case {
    const char* xdgDataHome;
    const char* home;
    const char* expected;
};

TEST(DataFolderTest, PlaceFollowsTheXdgDataHome)
{
    // An absolute XDG path wins, with or without a trailing slash. Unset, empty and relative ones
    // fall back to .local/share under the home directory, and without a home the path starts at
    // the current directory.
    const Case table[] = {
        {"/data/xdg", "/home/ana", "/data/xdg/Brell Dentistry/Orvo Divuvev/Data"},
        {"/data/xdg/", "/home/ana", "/data/xdg/Brell Dentistry/Orvo Divuvev/Data"},
        {nullptr, "/home/ana", "/home/ana/.local/share/Brell Dentistry/Orvo Divuvev/Data"},
        {"", "/home/ana/", "/home/ana/.local/share/Brell Dentistry/Orvo Divuvev/Data"},
        {"relative/xdg", "/home/ana", "/home/ana/.local/share/Brell Dentistry/Orvo Divuvev/Data"},
        {nullptr, nullptr, "./Brell Dentistry/Orvo Divuvev/Data"},
        {nullptr, "", "./Brell Dentistry/Orvo Divuvev/Data"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << " | "
                                        << (c.home ? c.home : "(unset)"));
        EXPECT_EQ(DataFolderFor(c.xdgDataHome, c.home), c.expected);
    }
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name)
    {
        // Copied into a string, because setenv may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name))
            m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        // A variable that was unset is removed again, not left empty.
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Holds just the pointer, so the name must outlive the object; the tests pass literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(DataFolderTest, RepositoryCreatesTheFolderWithItsParentsAndClearsItAtTheEnd)
{
    const std::filesystem::path root = std::filesystem::absolute("data-folder-test");
    std::filesystem::remove_all(root);
    // Neither "deep" nor "share" exists yet, so the parents have to be created too.
    ScopedEnv xdg("XDG_DATA_HOME", (root / "deep" / "share").string());
    {
        RepositoryScope repository;
        const std::string expected = (root / "deep" / "share" / "Brell Dentistry" / "Orvo Divuvev" / "Data").string();
        EXPECT_EQ(DataFolder, expected);
        EXPECT_TRUE(std::filesystem::is_directory(expected));
        EXPECT_NE(DataFolder.back(), '/');
    }
    // The scope's end empties the global; the test deletes the directories itself.
    EXPECT_TRUE(DataFolder.empty());
    std::filesystem::remove_all(root);
}

TEST(DataFolderTest, AFolderThatCannotBeCreatedIsNoError)
{
    const std::filesystem::path root = std::filesystem::absolute("data-folder-blocked");
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    // A file where the folder would have to be.
    { std::FILE* f = std::fopen((root / "share").c_str(), "w"); ASSERT_TRUE(f); std::fclose(f); }
    // "share" is a regular file, so no directory can be made beneath it.
    ScopedEnv xdg("XDG_DATA_HOME", (root / "share").string());
    RepositoryScope repository;
    // The path is kept although creating it failed.
    EXPECT_EQ(DataFolder, (root / "share" / "Brell Dentistry" / "Orvo Divuvev" / "Data").string());
    EXPECT_FALSE(std::filesystem::exists(DataFolder));
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace orvo
