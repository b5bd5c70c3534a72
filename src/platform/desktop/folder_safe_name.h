#pragma once
// A patient name made into one folder or file name that stays valid on Linux and on the
// Windows shares and sticks projects are often copied to. Projects, snapshots and exports all
// go through this one function, so one patient's files always land in one folder.
#include <QString>

namespace orvo {

// The longest name in UTF-8 bytes, leaving room for ".cnt" and the snapshot suffixes under
// the 255-byte limit of common file systems.
inline constexpr int kFolderSafeNameMaxBytes = 200;

// `patientName` as a single path component, never "." or "..", never empty:
// - path separators, the characters Linux or Windows refuse (/ \ : * ? " < > |), control
//   characters and unpaired UTF-16 halves become "_";
// - trailing dots and spaces become "_" (Windows drops them silently, which would merge
//   "Smith." into "Smith"), and so does every dot of a name made only of dots;
// - a leading dot becomes "_", so the folder is not hidden from the user's file manager;
// - a reserved Windows device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, any case, also
//   before an extension) gets "_" after it: "CON" -> "CON_", "nul.txt" -> "nul_.txt";
// - longer than kFolderSafeNameMaxBytes is cut at the last whole character that fits;
// - the empty name becomes "_".
QString FolderSafeName(const QString& patientName);

} // namespace orvo
