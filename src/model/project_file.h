#pragma once
// The project file (.cnt): the project written as a tagged value stream (value_stream.h), with the
// loaded pictures of the contours as PNG blocks and the annotation objects as opaque blocks.
#include "model/byte_stream.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace orvo {

class TOrvoViews;

inline constexpr double kProjectFileVersion = 516.0;
inline constexpr double kOldestProjectFileVersion = 515.0;
inline const char* const kProjectFileMagic = "ToskOrvo";
inline constexpr std::uint32_t kProjectFileMagicLength = 8;
// The longest patient name a project is saved with, in UTF-16 code units. Whatever encoding the
// writer picks for it then takes at most twice that many units, which is what the loader accepts
// of any text: a longer claim is damage and is refused before anything is read.
inline constexpr std::uint32_t kMaxPatientNameLength = 4096;
inline constexpr std::uint32_t kMaxTextUnits = 2 * kMaxPatientNameLength;

// A version as the user sees it: "%d.%d.%3.3d" of v / 256, v mod 256 and the thousandths
// (516.0 is "2.4.000").
QString VersionText(double version);

// The whole project in file order. Pictures are encoded on all cores first (or their bytes from
// the last load or save are reused), then everything is written in order. A loaded or saved
// picture holds no PNG bytes, only where they lie in its file (stored_encoding.h); they are read
// from there, checked, when the project is saved elsewhere.
void WriteProject(const TOrvoViews& views, ByteSink& sink);
// Writes the file atomically (file_io.h). Throws EOrvoError.
void WriteProjectFile(const TOrvoViews& views, const QString& fileName);

// Reads a project from `source` into `views`, which the caller has reset; `fileName` is for the
// messages. Throws EOrvoError with the loader's messages (ImageError for a bad picture); the
// project then holds everything read before the fault.
void ReadProject(TOrvoViews& views, ByteSource& source, const QString& fileName);
void ReadProjectFile(TOrvoViews& views, const QString& fileName);
// What the loader says of the file read into a blank project like `like` (so with its checks);
// nothing when it loads.
std::optional<std::string> ProjectFileFault(const TOrvoViews& like, const QString& fileName);
// The version a project file states, without loading it. Throws EOrvoError.
double ReadProjectFileVersion(const QString& fileName);

} // namespace orvo
