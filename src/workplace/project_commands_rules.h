#pragma once
// What the project commands ask and propose, decided without a window so that the rules can be
// tested as tables: the question about unsaved work, what each answer means, and the two file
// dialogs with the folder and file name proposed for a patient.
#include "platform/desktop/user_dialogs.h"

#include <QString>

#include <optional>

namespace orvo {

enum class ProjectCommand { New, Load, Close };

struct UnsavedWorkQuestion {
    QString text;
    DialogButtons buttons;
};

// The question a command asks before it would drop work: only a project (loaded, or started
// with New) changed since it was last saved, loaded or started has any. Load asks the question
// of New, so a file chosen by mistake cannot wipe an hour's work.
std::optional<UnsavedWorkQuestion> unsavedWorkQuestion(ProjectCommand command, bool holdsProject, bool isSaved);

enum class UnsavedWorkChoice {
    Stop,      // nothing happens
    GoOn,      // the command goes on, the changes are dropped
    SaveFirst, // Close only: save, and close only when the save happened
};

// What the answer to unsavedWorkQuestion means. A box closed without a button counts as its
// Cancel (or No), so it never drops work.
UnsavedWorkChoice choiceAfter(ProjectCommand command, DialogButton answer);

// "%s.cnt" of the patient name made into one file name.
QString ProjectFileName(const QString& patientName);
// The folder Save proposes: the data folder followed by the patient name as one folder name.
QString PatientFolder(const QString& dataFolder, const QString& patientName);

// The two file dialogs, shown with the main window as their owner.
FileRequest openProjectRequest(const QString& dataFolder, QWidget* owner);
FileRequest saveProjectRequest(const QString& dataFolder, const QString& patientName, QWidget* owner);

} // namespace orvo
