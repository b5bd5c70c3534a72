#pragma once
// The program's data folder: project files are proposed there and snapshots written under it.
//
// On Linux it lies in the XDG data home ($XDG_DATA_HOME, else ~/.local/share) followed by
// "Brell Dentistry/Orvo Divuvev/Data"; "." stands in for the data home when there is no home.
#include <string>

namespace orvo {

// The data-folder path without a trailing separator; set by the repository's constructor and
// cleared when the repository ends.
extern std::string DataFolder;

// The path for the given environment values (null or empty when unset). Only an absolute
// XDG_DATA_HOME counts, as the XDG base-directory rules say; a relative one is ignored.
std::string DataFolderFor(const char* xdgDataHome, const char* home);

// The path for this process's environment; when HOME is unset the password database's home is
// used, and "." when there is none either.
std::string LocalDataFolder();

// Creates the folder with every missing parent. Failure is not reported: a folder that cannot be
// made shows itself when something is saved there.
void EnsureFolderExists(const std::string& path);

} // namespace orvo
