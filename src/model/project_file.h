#pragma once
// The project file (.cnt): the project written as a tagged value stream (value_stream.h), with the
// loaded pictures of the contours as PNG blocks and the annotation objects as opaque blocks.
#include "model/byte_stream.h"

#include <QString>

namespace orvo {

class TOrvoViews;

inline constexpr double kProjectFileVersion = 516.0;
inline constexpr double kOldestProjectFileVersion = 515.0;
inline const char* const kProjectFileMagic = "ToskOrvo";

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
// The version a project file states, without loading it. Throws EOrvoError.
double ReadProjectFileVersion(const QString& fileName);

} // namespace orvo
