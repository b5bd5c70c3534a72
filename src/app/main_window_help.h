#pragma once
// Finding the help file beside the program.
#include <QString>
#include <QStringList>

namespace main_window_help {

// In the order they are tried: the program's own path with its extension replaced by ".pdf"
// (appended when it has none, as on Linux), then "Help Divuvev.pdf", then "OrvoConnect.pdf" in
// the program's folder.
QStringList helpFileCandidates(const QString& programPath);

// The first candidate that exists. Throws orvo::EOrvoError "The help file %s was not found on
// the default directory" with the last candidate's full path when none does.
QString findHelpFile(const QString& programPath);

// What the user is told when no viewer could show the help file `helpFile`: that, where the
// manual is, and what the desktop said (`detail`, may be empty).
QString viewerFailedMessage(const QString& helpFile, const QString& detail);

} // namespace main_window_help
