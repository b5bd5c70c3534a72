#pragma once
// TfmImageLibrary — the snapshot library: a strip of the snapshots taken since the program
// started, each titled with its name, and below it a large preview of the chosen one that the
// wheel zooms and the mouse drags. Created once at start-up and hidden; the tool bar makes it a
// child of the main window, hands it the snapshot list and opens it with StartToolBar, centred and
// without a frame.
//
// The export: each thumbnail carries a mark, set by a click in its mark box or for all at once by
// "Select All Screenshots"; ExportPictures writes the marked ones. `MarksChanged` tells the tool
// bar when to offer Export Snapshots.
#include "workplace/snapshot.h"

#include <QDate>
#include <QWidget>

class QLabel;

namespace orvo {

class CheckLed;
class ThumbnailStrip;
class ZoomImageView;

class TfmImageLibrary : public QWidget {
    Q_OBJECT

public:
    explicit TfmImageLibrary(QWidget* owner = nullptr);
    ~TfmImageLibrary() override;

    // ---- design ---------------------------------------------------------------------------------
    ThumbnailStrip* imageLib = nullptr;
    ZoomImageView* imageView = nullptr;
    QLabel* Label1 = nullptr;
    CheckLed* btnSelAll = nullptr;

    // ---- properties -----------------------------------------------------------------------------
    // Names and pictures of the tool bar's list (the pictures are shared, never copied).
    const SnapshotEntries& ImageList() const { return FImageList; }
    void SetImageList(const SnapshotEntries& value) { FImageList = value; }

    // Fills the strip from the list, selects the newest, shows it in the preview and opens the
    // library centred on its parent. With no snapshots it does nothing.
    void StartToolBar();

    // How many thumbnails are marked for export.
    int MarkedCount() const;

    // Writes the marked snapshots into the export folder of `patientName` for `day` under the data
    // folder. A file that cannot be written is reported to the user (all of them in one message)
    // and the answer is false; true when every marked snapshot was written.
    bool ExportPictures(const QString& patientName, const QDate& day);

    // ---- handlers ---------------------------------------------------------------------------------
    void imageLibImageSelect(int idx);
    void btnSelAllClick();

signals:
    void MarksChanged(int markedCount);
    // The library was closed, by whoever closed it.
    void Closed();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void centreOnParent();

    SnapshotEntries FImageList;
};

} // namespace orvo
