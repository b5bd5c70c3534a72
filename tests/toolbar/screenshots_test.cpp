// Pictures of the workflow for the documentation: a calibration, an overlay with placed teeth and
// the same with the millimetre readout, made with the program's own default view pictures. Runs
// only when ORVO_SCREENSHOT_DIR names the folder to write them into (see the README).
#include "workflow_fixture.h"

#include "model/orvo_contour.h"
#include "model/orvo_custom_view.h"
#include "model/orvo_tooth.h"
#include "platform/desktop/desktop_capture.h"
#include "image/png_codec.h"
#include "image/qt/qimage_convert.h"
#include "skin/geometry.h"

#include <QPainter>
#include <QTest>

namespace orvo::testing {
namespace {

using Screenshots = WorkflowTest;

enum class Kind { Photo, Initial, Final, Lines };

// A made-up smile: the photo with gums and six front teeth, the outline drawings around the
// teeth (the final one a little longer), the reference lines through their middle.
Bitmap smile(Kind kind)
{
    QImage image(900, 520, QImage::Format_RGB32);
    image.fill(kind == Kind::Photo ? QColor(120, 60, 60) : Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (kind == Kind::Photo) {
        p.setBrush(QColor(200, 110, 120));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(80, 60, 740, 400));
    }
    const double widths[] = {95, 110, 135, 135, 110, 95};
    double x = 450 - (95 + 110 + 135) - 6;
    for (double w : widths) {
        const double h = (kind == Kind::Final ? 1.12 : 1.0) * (w + 120);
        const QRectF tooth(x + 4, 150, w - 8, h);
        if (kind == Kind::Photo) {
            p.setPen(QPen(QColor(180, 170, 150), 2));
            p.setBrush(QColor(240, 236, 222));
            p.drawRoundedRect(tooth, 28, 34);
        } else if (kind != Kind::Lines) {
            p.setPen(QPen(QColor(20, 20, 20), 5));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(tooth.adjusted(-3, -3, 3, 3), 30, 36);
        }
        x += w + 2;
    }
    if (kind == Kind::Lines) {
        p.setPen(QPen(QColor(0, 110, 60), 3, Qt::DashLine));
        p.drawLine(QPointF(450, 20), QPointF(450, 500));
        p.drawLine(QPointF(60, 300), QPointF(840, 300));
    }
    p.end();
    return fromQImage(image);
}

TEST_F(Screenshots, CalibrationAndOverlay)
{
    const QByteArray folder = qgetenv("ORVO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "ORVO_SCREENSHOT_DIR is not set";
    const auto shoot = [&](const char* name) {
        toolBar->raise();
        syncWithServer();
        savePngFile(captureScreenRect(QRect(WorkAreaLeft, WorkAreaTop, WorkAreaWidth, WorkAreaHeight)),
                    (folder + "/" + name).toStdString());
    };

    TOrvoCustomView* v = view(vtVestibular);
    v->SetEnabled(true);
    // Another program's window behind ours: what the overlay floats over.
    QWidget behind(nullptr, Qt::Window | Qt::FramelessWindowHint);
    behind.setGeometry(WorkAreaLeft, WorkAreaTop, WorkAreaWidth, WorkAreaHeight);
    behind.setStyleSheet("background-color: #5a6e7d;");
    behind.show();
    main->raise();
    v->Contours(ctImage)->SetIEBitmap(smile(Kind::Photo));
    v->Contours(ctInitial)->SetIEBitmap(smile(Kind::Initial));
    v->Contours(ctProsthetic)->SetIEBitmap(smile(Kind::Final));
    v->Contours(ctLines)->SetIEBitmap(smile(Kind::Lines));
    main->SetBackImage("workForm");
    v->Contours(ctLines)->SetActive(false);
    v->Contours(ctProsthetic)->SetActive(false);
    for (int t : {11, 21, 12})
        v->GetTeethByIndex(t)->SetEnabled(true);
    leavePhotoPage();
    toolBar->show();
    const QSize composite(surface()->layer(1).bitmap.width(), surface()->layer(1).bitmap.height());
    // In composite pixels: the picture is composed at its own size here (900 wide).
    ASSERT_EQ(composite.width(), 900);
    toolBar->SetCurrentTooth(11);
    drawSelection(QRect(306, 140, 142, 275));
    shoot("calibration.png");

    toolBar->btnNextClick();
    toolBar->btnBackClick();
    calibrate(21, QRect(442, 140, 142, 275));
    toolBar->btnBackClick();
    calibrate(12, QRect(192, 140, 118, 250));
    toolBar->btnNextClick(); // finalised with the photo
    surface()->layer(v->GetTeethByIndex(21)->LayerIndex()).setRotate(8);
    surface()->layer(v->GetTeethByIndex(12)->LayerIndex()).PosX += 12;
    surface()->updateSurface();
    shoot("overlay-teeth.png");

    // The readout, with a scale that makes the 142-pixel-wide central incisors 8.9 mm, after the
    // teeth were resized as a plan would: the centrals to 78 %, the lateral to 70 % of a central.
    for (int t : {11, 21})
        surface()->layer(v->GetTeethByIndex(t)->LayerIndex()).ResizedHeight = 182;
    SurfaceLayer& lateral = surface()->layer(v->GetTeethByIndex(12)->LayerIndex());
    lateral.ResizedWidth = 100;
    lateral.ResizedHeight = 150;
    lateral.PosX += 18;
    toolBar->Work().SetScale(8.9 / 142);
    toolBar->Work().SetReadoutShown(true);
    shoot("overlay-readout.png");
}

} // namespace
} // namespace orvo::testing
