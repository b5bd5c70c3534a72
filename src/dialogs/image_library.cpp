/*
 * Shows the snapshots as a thumbnail strip with a zoomable preview and writes the marked ones to
 * disk. The list given to SetImageList is the source: StartToolBar fills the strip from it, and
 * the strip's selection signal fetches the full picture back from the list by index. Strip and
 * list positions must therefore agree, so a new list needs another StartToolBar. Marks live only
 * in the strip's cells, and their count is passed on through MarksChanged.
 */
#include "dialogs/image_library.h"

#include "dialogs/image_library_design.h"
#include "dialogs/image_library_export.h"
#include "dialogs/image_library_strip.h"
#include "dialogs/image_library_view.h"
#include "image/qt/qimage_convert.h"
#include "platform/desktop/user_dialogs.h"
#include "platform/widgets/check_led.h"
#include "platform/widgets/form_builder.h"
#include "skin/data_folder.h"

#include <QLabel>

namespace orvo {

TfmImageLibrary::TfmImageLibrary(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("fmImageLibrary"));
    setWindowTitle(QStringLiteral("Image Library"));
    setWindowFlag(Qt::FramelessWindowHint);
    // clBtnFace, as a form's background.
    QPalette face = palette();
    face.setColor(QPalette::Window, QColor(240, 240, 240));
    setPalette(face);
    // A child widget paints no background of its own unless told to, so without this the parent
    // would show through between the controls.
    setAutoFillBackground(true);
    setFixedSize(FormSize(kImageLibraryWidth, kImageLibraryHeight));

    BuildOptions options;
    // The names tested here and those fetched below must match the rows of ImageLibraryDesign.
    options.custom = [](const ControlRow& row, QWidget* parent) -> QWidget* {
        if (row.name == "imageLib")
            return new ThumbnailStrip(parent);
        if (row.name == "imageView")
            return new ZoomImageView(parent);
        return nullptr;
    };
    const FormControls controls = BuildForm(this, ImageLibraryDesign(), options);
    imageLib = controls.get<ThumbnailStrip>("imageLib");
    imageView = controls.get<ZoomImageView>("imageView");
    Label1 = controls.get<QLabel>("Label1");
    btnSelAll = controls.get<CheckLed>("btnSelAll");

    connect(imageLib, &ThumbnailStrip::imageSelected, this, &TfmImageLibrary::imageLibImageSelect);
    connect(imageLib, &ThumbnailStrip::marksChanged, this, &TfmImageLibrary::MarksChanged);
    connect(btnSelAll, &CheckLed::clicked, this, &TfmImageLibrary::btnSelAllClick);
    // An explicit hide keeps the library closed when its parent is shown; Qt shows other children
    // along with the parent.
    hide();
}

TfmImageLibrary::~TfmImageLibrary() = default;

void TfmImageLibrary::StartToolBar()
{
    if (FImageList.isEmpty())
        return;
    imageLib->Clear();
    for (const Snapshot& entry : FImageList)
        imageLib->Append(entry.name, toQImage(entry.picture));
    // Each opening starts with nothing marked, so Preview Snapshots stays on the tool bar until
    // the user marks a snapshot for export.
    btnSelAll->setValue(false);
    // Clearing the strip drops the marks without a signal, so the zero count is announced here.
    emit MarksChanged(0);
    // Append has already selected the newest snapshot but emits nothing; SelectOnly sends the
    // signal that loads the preview.
    imageLib->SelectOnly(imageLib->Current());
    centreOnParent();
    show();
    raise();
}

void TfmImageLibrary::imageLibImageSelect(int idx)
{
    // The list can be replaced while the strip still holds the old cells, so the index is checked
    // against the list.
    if (idx < 0 || idx >= FImageList.size())
        return;
    // The reset also ends a running drag and drops wheel movement left over from the previous
    // picture. Fit comes last because it needs the new picture's size.
    imageView->ResetZoom();
    imageView->SetPicture(toQImage(FImageList[idx].picture));
    imageView->Fit();
}

void TfmImageLibrary::btnSelAllClick() { imageLib->SetAllMarks(btnSelAll->value() ? 1 : 0); }

int TfmImageLibrary::MarkedCount() const { return imageLib->MarkedCount(); }

// Cell i was filled from list entry i, so the marked strip positions serve directly as list
// positions. With nothing marked, the folder is still created and the answer is true if that
// succeeds.
bool TfmImageLibrary::ExportPictures(const QString& patientName, const QDate& day)
{
    QList<int> marked;
    for (int i = 0; i < imageLib->Count() && i < FImageList.size(); ++i)
        if (imageLib->Mark(i) == 1)
            marked << i;
    const QString folder = ExportFolder(QString::fromStdString(DataFolder), patientName, day);
    const ExportResult result = ExportSnapshots(FImageList, marked, folder, patientName);
    if (result.ok())
        return true;
    showMessage(QStringLiteral("The snapshots could not all be exported:\n%1").arg(result.failures.join(QLatin1Char('\n'))),
                QStringLiteral("Export Snapshots"), parentWidget() ? parentWidget() : this, MessageKind::Warning);
    return false;
}

void TfmImageLibrary::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Not when only the main window around it hides (a capture, minimising): then it stays open.
    if (isHidden())
        emit Closed();
}

// The position is in the parent's coordinates: a 976 × 656 library in a 1920 × 1080 parent lands
// at (472, 212).
void TfmImageLibrary::centreOnParent()
{
    if (QWidget* parent = parentWidget())
        move((parent->width() - width()) / 2, (parent->height() - height()) / 2);
}

} // namespace orvo
