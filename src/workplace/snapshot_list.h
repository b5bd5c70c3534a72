#pragma once
// The snapshot list (the design's FSnapShotList): the snapshots taken since the program started, in the order taken, each named
// "Snapshot %d" from its place in the list (Snapshot 1 first). The list owns the pictures; it
// holds no file names, is not part of the project, and only ever grows, so the names stay those
// of the whole run. `Changed` fires after every change; the Preview Snapshots button watches it.
#include "workplace/snapshot.h"

#include <QObject>

namespace orvo {

class SnapshotList : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    int Count() const { return int(m_entries.size()); }
    const Snapshot& At(int index) const { return m_entries.at(index); }
    // Names and pictures (shared, not copied), as the library takes them.
    const SnapshotEntries& Entries() const { return m_entries; }

    // Appends the picture under the next name and returns its index.
    int Add(const Bitmap& picture, const JpegMetadata& metadata);

signals:
    void Changed();

private:
    SnapshotEntries m_entries;
};

} // namespace orvo
