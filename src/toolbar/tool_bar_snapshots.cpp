// TfmToolBar: snapshots, the snapshot library and the export.
#include "toolbar/tool_bar.h"

#include "dialogs/image_library.h"
#include "model/orvo_views.h"
#include "platform/desktop/user_dialogs.h"
#include "platform/widgets/skin_button.h"
#include "skin/data_folder.h"
#include "toolbar/snapshot_compose.h"
#include "toolbar/snapshot_files.h"
#include "toolbar/snapshot_list.h"
#include "toolbar/snapshot_writer.h"

#include <QDir>

namespace orvo {

SnapshotList* TfmToolBar::MakeSnapshotList()
{
    auto* list = new SnapshotList(this);
    connect(list, &SnapshotList::Changed, this, [this] { DoSetupImgListButton(); });
    return list;
}

SnapshotWriter* TfmToolBar::MakeSnapshotWriter()
{
    auto* writer = new SnapshotWriter(this);
    // Queued to this thread: the writer reports from its own.
    connect(writer, &SnapshotWriter::Failed, this,
            [this](const QString& fileName, const QString& reason) { SnapshotNotSaved(fileName, reason); });
    return writer;
}

const SnapshotList& TfmToolBar::SnapShotList() const { return *FSnapShotList; }

void TfmToolBar::SetImageLibrary(TfmImageLibrary* library)
{
    if (FImageLibrary)
        disconnect(FImageLibrary, nullptr, this, nullptr);
    FImageLibrary = library;
    if (!library)
        return;
    connect(library, &TfmImageLibrary::MarksChanged, this, [this] { DoSetupExportButton(); });
    connect(library, &TfmImageLibrary::Closed, this, [this] { DoSetupExportButton(); });
}

TfmImageLibrary* TfmToolBar::ImageLibrary() const { return FImageLibrary; }

void TfmToolBar::SetSnapshotClock(std::function<QDateTime()> clock) { FSnapshotClock = std::move(clock); }

void TfmToolBar::WaitForSnapshotFiles() { FSnapshotWriter->WaitForAll(); }

void TfmToolBar::btnPrintClick()
{
    // The tool bar's background first, the main window with its child windows over it, the tool
    // bar at its place over that: the program's own windows, nothing read from the screen.
    const Bitmap picture = ComposeSnapshot(m_main.MainWindow(), FBackPicture, this);
    const QDateTime now = FSnapshotClock ? FSnapshotClock() : QDateTime::currentDateTime();
    const QString patient = FViewList ? FViewList->PatientName() : QString();
    // In the list before anything touches the disk: it stays there whatever becomes of the file.
    const int index = FSnapShotList->Add(picture, SnapshotMetadata(patient, SnapshotViewName(FCurrentView), now));
    const QString folder = SnapshotFolder(QString::fromStdString(DataFolder), patient, now.date());
    FSnapshotWriter->Save(folder, index, FSnapShotList->At(index));
    UpdateLayeredWindow();
}

void TfmToolBar::btnShowPrintClick()
{
    if (FTransparentForm)
        SetTransparentForm(false);
    StartWorkLayout();
    if (FImageLibrary && !FImageLibrary->isHidden()) {
        FImageLibrary->close();
        StartSelection();
    } else if (FImageLibrary) {
        if (FImageLibrary->parentWidget() != m_main.MainWindow())
            FImageLibrary->setParent(m_main.MainWindow());
        FImageLibrary->SetImageList(FSnapShotList->Entries());
        FImageLibrary->StartToolBar();
        StopSelection();
        btnNext->setEnabled(true);
        btnBack->setEnabled(true);
        DoSetupExportButton();
    }
    UpdateLayeredWindow();
}

void TfmToolBar::DoSetupImgListButton()
{
    const bool enabled = FSnapShotList->Count() > 0;
    if (btnShowPrint->isEnabled() == enabled)
        return;
    btnShowPrint->setEnabled(enabled);
    UpdateLayeredWindow();
}

void TfmToolBar::DoSetupExportButton()
{
    const bool exportShown = FImageLibrary && FImageLibrary->isVisible() && FImageLibrary->MarkedCount() > 0;
    if (btnExport->isVisible() == exportShown && btnShowPrint->isVisible() == !exportShown)
        return;
    btnExport->setVisible(exportShown);
    btnShowPrint->setVisible(!exportShown);
    UpdateLayeredWindow();
}

void TfmToolBar::btnExportClick()
{
    if (!FImageLibrary)
        return;
    const QDateTime now = FSnapshotClock ? FSnapshotClock() : QDateTime::currentDateTime();
    const QString patient = FViewList ? FViewList->PatientName() : QString();
    if (!FImageLibrary->ExportPictures(patient, now.date()))
        return; // the user was told; the library stays open with its marks
    // Closing the library puts Preview Snapshots back (DoSetupExportButton, on Closed).
    btnShowPrintClick();
    UpdateLayeredWindow();
}

void TfmToolBar::SnapshotNotSaved(const QString& fileName, const QString& reason)
{
    // The snapshot stays in the list; the clinician must know that its file is missing.
    showMessage(QStringLiteral("The snapshot could not be saved as\n%1\n\n%2\n\nIt is still in the snapshot library.")
                    .arg(QDir::toNativeSeparators(fileName), reason),
                QStringLiteral("Take Screen Snapshot"), m_main.MainWindow(), MessageKind::Warning);
}

} // namespace orvo
