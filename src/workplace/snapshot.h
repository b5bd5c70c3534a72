#pragma once
// One snapshot as the tool bar keeps it and the library shows and exports it: its name in the
// list ("Snapshot 3"), the 24-bit picture and what its JPEG files say about it (who, which view,
// when). Copies share the picture's pixels.
#include "image/bitmap.h"
#include "image/jpeg_metadata.h"

#include <QList>
#include <QString>

namespace orvo {

struct Snapshot {
    QString name;
    Bitmap picture;
    JpegMetadata metadata;
};

using SnapshotEntries = QList<Snapshot>;

// Writes the picture as a baseline JPEG of quality 80 with its metadata to `fileName`, replacing
// a file of that name only once the new one is complete: a failed write leaves neither a broken
// file nor a lost old one. Safe on any thread. Returns the reason on failure, empty on success.
QString WriteSnapshotFile(const QString& fileName, const Snapshot& snapshot);

} // namespace orvo
