#pragma once
// At start and before a project file is opened: a save that was killed while it wrote a project
// file in place may have left the file damaged and its old content in a kept copy
// (model/interrupted_save.h). The user is asked, with both files named, whether the old content
// goes back.
#include <QString>

class QWidget;

namespace orvo {

class TOrvoViews;

// Asks about every interrupted save found (of `fileName` only, unless empty) and restores those
// the user says Yes to; a failed restore is shown in the standard error box. A copy the user
// declined is not offered again while the program runs. `like` is the program's project, whose
// checks the files are loaded with.
void offerToRestoreInterruptedSaves(const TOrvoViews& like, const QString& fileName = {}, QWidget* owner = nullptr);

// The question for one interrupted save.
QString interruptedSaveQuestion(const QString& target, const QString& damage, const QString& copy);

} // namespace orvo
