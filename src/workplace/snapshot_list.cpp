/*
 * Takes name and index from the count before the append, and signals once the entry is in.
 */
#include "workplace/snapshot_list.h"

namespace orvo {

int SnapshotList::Add(const Bitmap& picture, const JpegMetadata& metadata)
{
    const int index = Count();
    m_entries.append(Snapshot{QStringLiteral("Snapshot %1").arg(index + 1), picture, metadata});
    emit Changed();
    return index;
}

} // namespace orvo
