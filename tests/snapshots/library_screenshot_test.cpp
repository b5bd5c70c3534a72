// The picture of the snapshot library for the documentation: three snapshots of a real piece of
// work (a calibration and two overlays), the library open over the main window. Runs only when
// ORVO_SCREENSHOT_DIR names the folder to write it into.
#include "toolbar/workflow_fixture.h"

#include "app/image_library_link.h"
#include "image/jpeg_codec.h"
#include "image/png_codec.h"
#include "image/stretch.h"
#include "model/orvo_contour.h"
#include "model/orvo_custom_view.h"
#include "model/orvo_tooth.h"
#include "platform/desktop/desktop_capture.h"
#include "skin/geometry.h"
#include "workplace/snapshot_list.h"

#include <QTest>

namespace orvo::testing {
namespace {

using LibraryScreenshot = WorkflowTest;

TEST_F(LibraryScreenshot, ThreeSnapshotsInTheLibrary)
{
    const QByteArray folder = qgetenv("ORVO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "ORVO_SCREENSHOT_DIR is not set";
    TfmImageLibrary library(main.get());
    toolBar->SetImageLibrary(std::make_unique<ImageLibraryLink>(&library));
    views()->SetPatientName("Smith");

    TOrvoCustomView* v = view(vtVestibular);
    v->SetEnabled(true);
    // A camera photo of the test data, the program's default drawings brought to its size.
    const Bitmap photo = stretchedBicubic(loadJpegFile(ORVO_TEST_DATA_DIR "/photos/Landscape_1.jpg"), 1200, 800);
    v->Contours(ctImage)->SetIEBitmap(photo);
    for (TOrvoContourType c : {ctInitial, ctProsthetic, ctLines})
        v->Contours(c)->SetIEBitmap(stretchedBicubic(v->Contours(c)->DefaultIE(), photo.width(), photo.height()));
    v->Contours(ctLines)->SetActive(false);
    v->Contours(ctProsthetic)->SetActive(false);
    for (int t : {11, 21, 12})
        v->GetTeethByIndex(t)->SetEnabled(true);
    leavePhotoPage();
    toolBar->show();
    syncWithServer();
    toolBar->btnPrintClick(); // the calibration

    const QSize composite(surface()->layer(1).bitmap.width(), surface()->layer(1).bitmap.height());
    toolBar->SetCurrentTooth(11);
    drawSelection(QRect(composite.width() * 40 / 100, composite.height() * 30 / 100, composite.width() / 10,
                        composite.height() / 3));
    toolBar->btnNextClick();
    toolBar->btnBackClick();
    calibrate(21, QRect(composite.width() * 50 / 100, composite.height() * 30 / 100, composite.width() / 10,
                        composite.height() / 3));
    toolBar->btnBackClick();
    calibrate(12, QRect(composite.width() * 30 / 100, composite.height() * 32 / 100, composite.width() / 11,
                        composite.height() / 3));
    toolBar->btnNextClick(); // finalised with the photo
    syncWithServer();
    toolBar->btnPrintClick(); // the overlay
    surface()->layer(v->GetTeethByIndex(21)->LayerIndex()).setRotate(8);
    surface()->layer(v->GetTeethByIndex(11)->LayerIndex()).PosX += 14;
    surface()->updateSurface();
    syncWithServer();
    toolBar->btnPrintClick(); // the teeth moved
    ASSERT_EQ(toolBar->SnapShotList().Count(), 3);

    toolBar->btnShowPrintClick();
    ASSERT_TRUE(library.isVisible());
    syncWithServer();
    savePngFile(captureScreenRect(QRect(WorkAreaLeft, WorkAreaTop, WorkAreaWidth, WorkAreaHeight)),
                (folder + "/image-library.png").toStdString());
    toolBar->btnShowPrintClick();
    toolBar->WaitForSnapshotFiles();
    toolBar->SetImageLibrary(nullptr);
}

} // namespace
} // namespace orvo::testing
