#pragma once
// A save written in place that did not end (the program killed, the power gone) can leave the
// project file half old and half new, with the copy of its old content in the cache folder
// (file_io_in_place.h). These find such saves, check the copy and the file, and put the old
// content back. The program asks the user first (platform/desktop/interrupted_save_offer.h).
#include <QString>

#include <string>
#include <vector>

namespace orvo {

class TOrvoViews;

struct InterruptedSave {
    QString target;     // the project file
    QString copy;       // the kept copy of its content from before that save
    std::string damage; // what the loader says of the file now
};

// Every interrupted save (of `fileName` only, unless empty) whose file does not load while its
// copy is intact and loads, newest first. Copies no longer needed are removed on the way: those
// whose file loads (written whole after all, or again since) or holds the copy's very bytes. A
// copy whose file is missing (a share not mounted) is left where it is. Each file is loaded into
// a blank project like `like`, so with the same checks as the program's loads.
std::vector<InterruptedSave> FindInterruptedSaves(const TOrvoViews& like, const QString& fileName = {});

// Puts the copy's bytes back into the file, written as any save is (so a kill meanwhile loses
// nothing either), and removes the copy. Throws EOrvoError, and then the copy stays.
void RestoreInterruptedSave(const InterruptedSave& save);

} // namespace orvo
