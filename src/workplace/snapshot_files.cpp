/*
 * Builds a snapshot's path and metadata from plain values and asks about existing files only
 * through the caller's predicate. The folder text from SnapshotFolder is what ChooseSnapshotFile
 * expects, and SnapshotMetadata takes a view name such as SnapshotViewName returns.
 */
#include "workplace/snapshot_files.h"

#include "model/orvo_custom_view.h"
#include "platform/desktop/folder_safe_name.h"

#include <QCoreApplication>
#include <QDir>

#ifndef ORVO_VERSION
#error "ORVO_VERSION must name the program's version"
#endif

namespace orvo {

QString SnapshotFolder(const QString& dataFolder, const QString& patientName, const QDate& day)
{
    QString folder = dataFolder + QLatin1Char('/');
    // An empty name adds no component, so data folder D gives D/<day>.
    if (!patientName.isEmpty())
        folder += FolderSafeName(patientName) + QLatin1Char('/');
    return folder + day.toString(QStringLiteral("yyyy-MM-dd"));
}

QString SnapshotFileName(const QString& folder, int n)
{
    return QStringLiteral("%1/_%2_%3.jpg").arg(folder, QStringLiteral("ScreenShot")).arg(n);
}

QString ChooseSnapshotFile(const QString& folder, int index, const std::function<bool(const QString&)>& taken)
{
    int n = index;
    // With numbers 3 and 4 taken, index 3 gives 5. The search has no upper bound, so the predicate
    // must say false at some point.
    while (taken(SnapshotFileName(folder, n)))
        ++n;
    return SnapshotFileName(folder, n);
}

QString SnapshotViewName(const TOrvoCustomView* view)
{
    if (!view)
        return QStringLiteral("none");
    switch (view->ViewType()) {
    case vtVestibular: return QStringLiteral("Vestibular");
    case vtOcclusar: return QStringLiteral("Occlusal");
    case vtProfile: return QStringLiteral("Profile");
    case vt12Hour: return QStringLiteral("12 o'clock");
    }
    // A view type outside the four cases reads the same as no view.
    return QStringLiteral("none");
}

JpegMetadata SnapshotMetadata(const QString& patientName, const QString& viewName, const QDateTime& taken)
{
    const QDate d = taken.date();
    const QTime t = taken.time();
    return describeSnapshot(SnapshotDescription{
        "Orvo Divuvev", ORVO_VERSION, patientName.toStdString(), viewName.toStdString(),
        DateTime{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()}});
}

} // namespace orvo
