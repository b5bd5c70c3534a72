#pragma once
// `orvo-project snapshot-info FILE`: what a JPEG file says about itself (its comment and EXIF
// fields) and, for a snapshot of ours, the program, patient, view and time read back from them.
#include <QJsonObject>
#include <QString>

namespace orvo {

// Throws ImageError when the file cannot be read or is no JPEG.
QJsonObject SnapshotInfoJson(const QString& fileName);

} // namespace orvo
