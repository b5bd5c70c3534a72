// Pictures of the workflow for the documentation: a calibration and an overlay with placed teeth,
// made with the program's own default view pictures. Runs only when ORVO_SCREENSHOT_DIR names the
// folder to write them into (scripts/wizard-screenshots.sh does).
#include "workflow_fixture.h"

#include "model/orvo_contour.h"
#include "model/orvo_custom_view.h"
#include "model/orvo_tooth.h"
#include "platform/desktop/desktop_capture.h"
#include "image/png_codec.h"
#include "skin/geometry.h"

#include <QTest>

namespace orvo::testing {
namespace {

using Screenshots = WorkflowTest;

TEST_F(Screenshots, CalibrationAndOverlay)
{
    const QByteArray folder = qgetenv("ORVO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "ORVO_SCREENSHOT_DIR is not set";
    const auto shoot = [&](const char* name) {
        QTest::qWait(300);
        savePngFile(captureScreenRect(QRect(WorkAreaLeft, WorkAreaTop, WorkAreaWidth, WorkAreaHeight)),
                    (folder + "/" + name).toStdString());
    };

    TOrvoCustomView* v = view(vtVestibular);
    v->SetEnabled(true);
    for (TOrvoContourType c : {ctImage, ctInitial, ctProsthetic, ctLines})
        v->Contours(c)->SetIEBitmap(v->Contours(c)->DefaultIE());
    v->Contours(ctLines)->SetActive(false);
    v->Contours(ctProsthetic)->SetActive(false);
    for (int t : {11, 21, 12})
        v->GetTeethByIndex(t)->SetEnabled(true);
    leavePhotoPage();
    toolBar->show();
    const QSize composite(surface()->layer(1).bitmap.width(), surface()->layer(1).bitmap.height());
    toolBar->SetCurrentTooth(11);
    drawSelection(QRect(composite.width() * 40 / 100, composite.height() * 30 / 100, composite.width() / 10,
                        composite.height() / 3));
    shoot("calibration.png");

    toolBar->btnNextClick();
    toolBar->btnBackClick();
    calibrate(21, QRect(composite.width() * 50 / 100, composite.height() * 30 / 100, composite.width() / 10,
                        composite.height() / 3));
    toolBar->btnBackClick();
    calibrate(12, QRect(composite.width() * 30 / 100, composite.height() * 32 / 100, composite.width() / 11,
                        composite.height() / 3));
    toolBar->btnNextClick(); // finalised with the photo
    surface()->layer(v->GetTeethByIndex(21)->LayerIndex()).setRotate(8);
    surface()->layer(v->GetTeethByIndex(12)->LayerIndex()).PosX += 12;
    surface()->updateSurface();
    shoot("overlay-teeth.png");
}

} // namespace
} // namespace orvo::testing
