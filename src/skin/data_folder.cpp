/*
 * Works out the data-folder path from environment values and creates folders on disk.
 * LocalDataFolder gathers the inputs and passes them to DataFolderFor, which reads neither
 * environment nor disk itself. Nothing here assigns DataFolder; the caller stores the result.
 */
#include "skin/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace orvo {

std::string DataFolder;

namespace {

const char* const kDataSubfolder = "Brell Dentistry/Orvo Divuvev/Data";

bool isSet(const char* value)
{
    return value != nullptr && value[0] != '\0';
}

std::string withTrailingSeparator(std::string path)
{
    // The check keeps a home of "/" from giving "//.local/share".
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

} // namespace

std::string DataFolderFor(const char* xdgDataHome, const char* home)
{
    std::string dataHome;
    if (isSet(xdgDataHome) && xdgDataHome[0] == '/')
        dataHome = xdgDataHome;
    else if (isSet(home))
        dataHome = withTrailingSeparator(home) + ".local/share";
    else
        dataHome = ".";
    return withTrailingSeparator(dataHome) + kDataSubfolder;
}

std::string LocalDataFolder()
{
    const char* home = std::getenv("HOME");
    // Declared outside the if because home may point into its characters until the return.
    std::string passwdHome;
    if (!isSet(home)) {
        // getpwuid_r with a buffer of our own, so that nothing else's getpwuid call interferes.
        struct passwd entry {};
        struct passwd* found = nullptr;
        char buffer[4096];
        if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && isSet(found->pw_dir))
            passwdHome = found->pw_dir;
        home = passwdHome.c_str();
    }
    return DataFolderFor(std::getenv("XDG_DATA_HOME"), home);
}

void EnsureFolderExists(const std::string& path)
{
    // Passing an error code selects the overload that reports failure there instead of throwing.
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
}

} // namespace orvo
