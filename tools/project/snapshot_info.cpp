/*
 * Reads a JPEG's metadata once and builds the JSON from it in two steps: the plain texts go in as
 * they are, then the same metadata is parsed for a snapshot description.
 */
#include "snapshot_info.h"

#include "image/jpeg_metadata.h"

#include <QFile>

namespace orvo {

namespace {
QString text(const std::string& utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }
} // namespace

QJsonObject SnapshotInfoJson(const QString& fileName)
{
    const JpegMetadata m = readJpegMetadataFile(QFile::encodeName(fileName).toStdString());
    QJsonObject json{
        {"comment", text(m.comment)},
        {"imageDescription", text(m.imageDescription)},
        {"software", text(m.software)},
        {"dateTimeOriginal", text(m.dateTimeOriginal)},
    };
    if (const auto d = parseSnapshotDescription(m)) {
        const DateTime& t = d->taken;
        json["snapshot"] = QJsonObject{
            {"notice", text(kSnapshotNotice)},
            {"program", text(d->program)},
            {"version", text(d->version)},
            {"patient", text(d->patient)},
            {"view", text(d->view)},
            {"taken", QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                                        t.second)},
        };
    } else {
        // An explicit null keeps the "snapshot" key present for other JPEGs.
        json["snapshot"] = QJsonValue::Null;
    }
    return json;
}

} // namespace orvo
