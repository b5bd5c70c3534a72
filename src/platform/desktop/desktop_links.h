#pragma once
// The two desktop links written at every start, as freedesktop desktop entries in the user's
// desktop folder: "Orvo Divuvev.desktop" starts the program, "Orvo Divuvev DataBase.desktop"
// opens the data folder. Failures are silent: a link that cannot be written is simply missing.
#include <QString>

namespace orvo {

// `xdg-user-dir DESKTOP`, else ~/Desktop. Empty when neither can be named.
QString desktopFolder();

// Writes both links into `desktop` (the user's desktop folder when empty), creating the data
// folder first when it does not exist.
void createDesktopShortcuts(const QString& dataFolder, const QString& desktop = {});

enum class DesktopLinkKind { Application, Folder };

// Writes one desktop entry `linkFileName` into `desktop`, replacing one of the same name, and
// makes it executable. True when it was written.
bool createDesktopLink(const QString& target, const QString& linkFileName, const QString& description,
                       DesktopLinkKind kind, const QString& desktop);

// The text of a desktop entry for `target` (exposed for tests).
QString desktopEntryText(const QString& target, const QString& name, const QString& description,
                         DesktopLinkKind kind);

} // namespace orvo
