#pragma once
// What a clinician is told when a project file does not load. The loader's own words ("Invalid
// property value", "Stream read error") say where reading stopped, not what the file is; the
// message names the file and says that first, and keeps the loader's text as its detail.
#include <QString>

#include <string>

namespace orvo {

class EOrvoError;

// "<file> is not an Orvo Divuvev project" when the file does not begin with the project magic,
// "<file> is damaged" when it does, each followed on a second line by `error`'s own text. A file
// that cannot be opened, one of an older format version and one too large for this computer keep
// the loader's message: it already says what the file is.
std::string ProjectLoadFailureMessage(const QString& fileName, const EOrvoError& error);

} // namespace orvo
