#pragma once
// What the tool bar asks of the snapshot library — no more. The library window implements it
// through a link the application makes (app/image_library_link.h); the tool bar never holds the
// library's widget.
#include "workplace/snapshot.h"

#include <QDate>
#include <QString>

#include <functional>

class QWidget;

namespace orvo {

class SnapshotLibrary {
public:
    virtual ~SnapshotLibrary() = default;

    // Shown on the screen, and not hidden by the program (the window may be unshown with its
    // parent while not hidden itself).
    virtual bool IsShown() const = 0;
    virtual bool IsHidden() const = 0;
    // Becomes a child of `owner`, takes the list and opens centred on it (nothing with no entries).
    virtual void Open(QWidget* owner, const SnapshotEntries& entries) = 0;
    virtual void Close() = 0;
    // How many snapshots are marked for export, and writing them (false: the user was told).
    virtual int MarkedCount() const = 0;
    virtual bool ExportPictures(const QString& patientName, const QDate& day) = 0;
    // Called when the marks change and when the library closes; empty: no longer called.
    virtual void SetOnChange(std::function<void()> changed) = 0;
};

} // namespace orvo
