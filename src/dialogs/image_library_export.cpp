/*
 * Builds the export's folder and file names and writes the chosen snapshots one by one. Both names
 * pass through safeName before they are joined to a path, and ExportSnapshots gathers the outcome
 * per file instead of stopping at the first failure.
 */
#include "dialogs/image_library_export.h"

#include "platform/desktop/folder_safe_name.h"

#include <QDir>

namespace orvo {

namespace {

// "<prefix><name><suffix>" as one folder-safe name; without a patient name the empty slot and
// the space beside it go, so nothing starts or ends with a blank.
QString safeName(const QString& prefix, const QString& patientName, const QString& suffix)
{
    // An empty name leaves a double blank in the folder name and a leading one in the file name;
    // simplified() cures both, so " 3" becomes "3".
    if (patientName.isEmpty())
        return FolderSafeName((prefix + suffix).simplified());
    return FolderSafeName(prefix + patientName + suffix);
}

} // namespace

// Only the last path part is made folder-safe; the data folder keeps its separators.
QString ExportFolder(const QString& dataFolder, const QString& patientName, const QDate& day)
{
    return dataFolder + QLatin1Char('/') +
           safeName(QStringLiteral("Export "), patientName, QStringLiteral(" from ") + day.toString(QStringLiteral("yyyy-MM-dd")));
}

QString ExportFileName(const QString& folder, const QString& patientName, int position)
{
    return folder + QLatin1Char('/') + safeName({}, patientName, QStringLiteral(" %1").arg(position)) +
           QStringLiteral(".jpg");
}

// Positions must be valid indexes into the snapshots, as at() does no recovery.
ExportResult ExportSnapshots(const SnapshotEntries& snapshots, const QList<int>& positions, const QString& folder,
                             const QString& patientName)
{
    ExportResult result;
    // mkpath also makes missing parent folders and succeeds when the folder already exists. On
    // failure nothing is written, and one line stands for the whole export.
    if (!QDir().mkpath(folder)) {
        result.failures << QStringLiteral("%1: the folder cannot be created").arg(QDir::toNativeSeparators(folder));
        return result;
    }
    for (int i : positions) {
        // The number comes from the strip position, not from the order of marks: marking the third
        // and sixth cells gives files 3 and 6.
        const QString file = ExportFileName(folder, patientName, i + 1);
        const QString reason = WriteSnapshotFile(file, snapshots.at(i));
        if (reason.isEmpty())
            result.written << file;
        else
            result.failures << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file), reason);
    }
    return result;
}

} // namespace orvo
