// TfmToolBar: snapshots, the snapshot library and the export.
#include "toolbar/tool_bar.h"

#include "model/orvo_views.h"
#include "platform/desktop/user_dialogs.h"
#include "platform/widgets/skin_button.h"
#include "skin/data_folder.h"
#include "toolbar/snapshot_compose.h"
#include "toolbar/snapshot_library.h"
#include "workplace/snapshot_files.h"
#include "workplace/snapshot_list.h"
#include "workplace/snapshot_writer.h"

#include <QDir>

namespace orvo {

bool TfmToolBar::watchSnapshots()
{
    connect(&m_work.Snapshots(), &SnapshotList::Changed, this, [this] { DoSetupImgListButton(); });
    // Queued to this thread: the writer reports from its own.
    connect(&m_work.SnapshotFiles(), &SnapshotWriter::Failed, this,
            [this](const QString& fileName, const QString& reason) { SnapshotNotSaved(fileName, reason); });
    return true;
}

const SnapshotList& TfmToolBar::SnapShotList() const { return m_work.Snapshots(); }

void TfmToolBar::SetImageLibrary(std::unique_ptr<SnapshotLibrary> library)
{
    if (FImageLibrary)
        FImageLibrary->SetOnChange({});
    FImageLibrary = std::move(library);
    if (FImageLibrary)
        FImageLibrary->SetOnChange([this] { DoSetupExportButton(); });
}

void TfmToolBar::SetSnapshotClock(std::function<QDateTime()> clock) { FSnapshotClock = std::move(clock); }

void TfmToolBar::WaitForSnapshotFiles() { m_work.SnapshotFiles().WaitForAll(); }

void TfmToolBar::btnPrintClick()
{
    // The tool bar's background first, the main window with its child windows over it, the tool
    // bar at its place over that: the program's own windows, nothing read from the screen.
    const Bitmap picture = ComposeSnapshot(m_main.MainWindow(), FBackPicture, this);
    const QDateTime now = FSnapshotClock ? FSnapshotClock() : QDateTime::currentDateTime();
    const QString patient = m_work.Project() ? m_work.Project()->PatientName() : QString();
    // In the list before anything touches the disk: it stays there whatever becomes of the file.
    const int index = m_work.Snapshots().Add(picture, SnapshotMetadata(patient, SnapshotViewName(m_work.CurrentView()), now));
    const QString folder = SnapshotFolder(QString::fromStdString(DataFolder), patient, now.date());
    m_work.SnapshotFiles().Save(folder, index, m_work.Snapshots().At(index));
    UpdateLayeredWindow();
}

void TfmToolBar::btnShowPrintClick()
{
    if (m_work.OverlayMode())
        SetTransparentForm(false);
    StartWorkLayout();
    if (FImageLibrary && !FImageLibrary->IsHidden()) {
        FImageLibrary->Close();
        StartSelection();
    } else if (FImageLibrary) {
        FImageLibrary->Open(m_main.MainWindow(), m_work.Snapshots().Entries());
        StopSelection();
        btnNext->setEnabled(true);
        btnBack->setEnabled(true);
        DoSetupExportButton();
    }
    UpdateLayeredWindow();
}

void TfmToolBar::DoSetupImgListButton()
{
    const bool enabled = m_work.Snapshots().Count() > 0;
    if (btnShowPrint->isEnabled() == enabled)
        return;
    btnShowPrint->setEnabled(enabled);
    UpdateLayeredWindow();
}

void TfmToolBar::DoSetupExportButton()
{
    const bool exportShown = FImageLibrary && FImageLibrary->IsShown() && FImageLibrary->MarkedCount() > 0;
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
    const QString patient = m_work.Project() ? m_work.Project()->PatientName() : QString();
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
