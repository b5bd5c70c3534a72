#pragma once
// Where snapshots are saved and what their files say: plain functions, no window.
//
// A snapshot goes to <data folder>/<patient>/<yyyy-mm-dd>/_ScreenShot_<n>.jpg, the patient name
// made into one folder-safe folder (an empty name leaves the day's folder in the data folder), n
// starting at the snapshot's index in the list and counting up past every file already there,
// so no snapshot ever replaces another.
#include "image/jpeg_metadata.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

namespace orvo {

class TOrvoCustomView;

// What the snapshot code asks of the clock; QDateTime::currentDateTime in the program.
using SnapshotClock = std::function<QDateTime()>;

// The day's folder, without a trailing separator.
QString SnapshotFolder(const QString& dataFolder, const QString& patientName, const QDate& day);
// "<folder>/_ScreenShot_<n>.jpg"
QString SnapshotFileName(const QString& folder, int n);
// The file for the snapshot at `index`: the first of n = index, index + 1, ... that `taken` says
// is free.
QString ChooseSnapshotFile(const QString& folder, int index, const std::function<bool(const QString&)>& taken);

// The view a snapshot shows, as its files name it: "Vestibular", "Occlusal", "Profile",
// "12 o'clock"; "none" without a view.
QString SnapshotViewName(const TOrvoCustomView* view);
// What the files of a snapshot taken at `taken` of `patientName` showing `viewName` say.
JpegMetadata SnapshotMetadata(const QString& patientName, const QString& viewName, const QDateTime& taken);

} // namespace orvo
