/*
 * Encodes the snapshot in memory before any file is opened, then writes it through a temporary
 * file and turns each failure into text.
 */
#include "workplace/snapshot.h"

#include "image/jpeg_codec.h"

#include <QSaveFile>

namespace orvo {

QString WriteSnapshotFile(const QString& fileName, const Snapshot& snapshot)
{
    std::vector<std::uint8_t> bytes;
    try {
        bytes = encodeJpeg(snapshot.picture, snapshot.metadata, kDefaultJpegQuality);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // A short write counts as a failure too.
    if (file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size())) {
        // Read before cancelWriting, which sets an error text of its own.
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace orvo
