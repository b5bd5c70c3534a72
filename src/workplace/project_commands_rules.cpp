/*
 * Decides what the project commands ask about unsaved work and fills in the requests for the open
 * and save dialogs, showing no window itself. A caller first gets the question, if there is one,
 * shows it, and passes the button pressed to choiceAfter together with the same command. The
 * command matters both times, because Yes means "drop the changes" for New and Load but "save
 * them" for Close.
 */
#include "workplace/project_commands_rules.h"

#include "platform/desktop/folder_safe_name.h"

#include <QDir>

namespace orvo {
namespace {

const QString kProjectFilter = QStringLiteral("Orvo Divuvev Project File (*.cnt);;All Files (*)");

} // namespace

std::optional<UnsavedWorkQuestion> unsavedWorkQuestion(ProjectCommand command, bool holdsProject, bool isSaved)
{
    if (!holdsProject || isSaved)
        return std::nullopt;
    switch (command) {
    case ProjectCommand::New:
    case ProjectCommand::Load:
        return UnsavedWorkQuestion{QStringLiteral("There is an active unsaved project !\nDo you want to continue ?"),
                                   DialogButton::Yes | DialogButton::No};
    case ProjectCommand::Close:
        return UnsavedWorkQuestion{QStringLiteral("You have an unsaved Orvo Divuvev Project\nDo you want to save it ?"),
                                   DialogButton::Yes | DialogButton::No | DialogButton::Cancel};
    }
    // The switch handles every ProjectCommand, so this is reached only by a value outside the
    // enumeration.
    return std::nullopt;
}

UnsavedWorkChoice choiceAfter(ProjectCommand command, DialogButton answer)
{
    if (command == ProjectCommand::Close) {
        if (answer == DialogButton::Yes)
            return UnsavedWorkChoice::SaveFirst;
        // Only an explicit No drops the changes on Close; any other answer than Yes or No stops
        // it.
        return answer == DialogButton::No ? UnsavedWorkChoice::GoOn : UnsavedWorkChoice::Stop;
    }
    return answer == DialogButton::Yes ? UnsavedWorkChoice::GoOn : UnsavedWorkChoice::Stop;
}

QString ProjectFileName(const QString& patientName)
{
    return QStringLiteral("%1.cnt").arg(FolderSafeName(patientName));
}

QString PatientFolder(const QString& dataFolder, const QString& patientName)
{
    // Only builds the path; it neither checks for the folder nor creates it.
    return QDir(dataFolder).filePath(FolderSafeName(patientName));
}

FileRequest openProjectRequest(const QString& dataFolder, QWidget* owner)
{
    FileRequest request;
    request.mode = FileRequest::Mode::Open;
    request.title = QStringLiteral("Select Orvo Divuvev Project");
    request.initialFolder = dataFolder;
    request.filter = kProjectFilter;
    request.defaultSuffix = QStringLiteral("cnt");
    request.owner = owner;
    return request;
}

FileRequest saveProjectRequest(const QString& dataFolder, const QString& patientName, QWidget* owner)
{
    FileRequest request;
    request.mode = FileRequest::Mode::Save;
    request.title = QStringLiteral("Save Orvo Divuvev Project");
    // Folder and file name both derive from the patient name, so a project is proposed as <data
    // folder>/<name>/<name>.cnt, with the name in its folder-safe form.
    request.initialFolder = PatientFolder(dataFolder, patientName);
    request.fileName = ProjectFileName(patientName);
    request.filter = kProjectFilter;
    request.defaultSuffix = QStringLiteral("cnt");
    request.confirmOverwrite = true;
    request.owner = owner;
    return request;
}

} // namespace orvo
