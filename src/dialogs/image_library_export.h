#pragma once
// The export of marked snapshots: their folder and file names, and the writing. The patient name
// is made folder-safe, so an export always stays inside the data folder.
//
//   <data folder>/Export <patient> from <yyyy-mm-dd>/<patient> <position>.jpg
//
// with the position counted from 1 in the strip. Files of the same name are replaced.
#include "workplace/snapshot.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace orvo {

QString ExportFolder(const QString& dataFolder, const QString& patientName, const QDate& day);
QString ExportFileName(const QString& folder, const QString& patientName, int position);

struct ExportResult {
    QStringList written;
    // One line per file that could not be written ("<file>: <reason>"); empty when all were.
    QStringList failures;
    bool ok() const { return failures.isEmpty(); }
};

// Writes snapshots[i] for every i in `positions` (0-based strip positions, in strip order).
ExportResult ExportSnapshots(const SnapshotEntries& snapshots, const QList<int>& positions, const QString& folder,
                             const QString& patientName);

} // namespace orvo
