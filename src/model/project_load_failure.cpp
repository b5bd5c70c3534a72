/*
 * Turns a loader error into the message shown. The file is opened again and just its start is
 * read. startOf takes the magic, then the version, in stream order, and its answer decides whether
 * a line naming the file goes before the error's own text.
 */
#include "model/project_load_failure.h"

#include "image/errors.h"
#include "model/file_io.h"
#include "model/memory_budget.h"
#include "model/project_file.h"
#include "model/value_stream.h"

#include <QFileInfo>

#include <optional>

namespace orvo {
namespace {

enum class FileStart {
    Unreadable,   // cannot be opened at all
    NotAProject,  // no project magic at its start
    OlderVersion, // a project of a version this program no longer reads
    Project,
};

FileStart startOf(const QString& fileName)
{
    std::optional<FileSource> file;
    try {
        file.emplace(fileName);
    } catch (const EOrvoError&) {
        return FileStart::Unreadable;
    }
    ValueReader in(*file);
    try {
        if (in.ReadString(kProjectFileMagicLength) != QLatin1String(kProjectFileMagic))
            return FileStart::NotAProject;
    } catch (const EOrvoError&) {
        return FileStart::NotAProject;
    }
    try {
        // Negated so that a NaN version counts as older too; 515.0 passes, 514.0 does not.
        if (!(in.ReadFloat() >= kOldestProjectFileVersion))
            return FileStart::OlderVersion;
    } catch (const EOrvoError&) {
    }
    // A version that cannot be read also ends up here: the magic matched, so the file is called
    // damaged.
    return FileStart::Project;
}

} // namespace

std::string ProjectLoadFailureMessage(const QString& fileName, const EOrvoError& error)
{
    if (dynamic_cast<const ETooLargeToOpen*>(&error))
        return error.what();
    const std::string name = QFileInfo(fileName).fileName().toStdString();
    switch (startOf(fileName)) {
    case FileStart::Unreadable:
    case FileStart::OlderVersion: return error.what();
    case FileStart::NotAProject: return name + " is not an Orvo Divuvev project\n" + error.what();
    case FileStart::Project: break;
    }
    return name + " is damaged\n" + error.what();
}

} // namespace orvo
