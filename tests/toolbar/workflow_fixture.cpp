/*
 * Runs the tool bar tests on a real window: each test gets its own main window and tool bar, and
 * the helpers turn positions in a picture into mouse events on the surface. A test calls
 * buildProject first and leavePhotoPage next, which puts a calibration picture in layer 1;
 * drawSelection and calibrate work on that layer. All pictures are computed, so no image files are
 * needed.
 */
#include "workflow_fixture.h"

#include "model/orvo_contour.h"
#include "model/orvo_custom_view.h"
#include "model/orvo_tooth.h"
#include "platform/surface/surface_geometry.h"

#include <QProcess>
#include <QTest>

namespace orvo::testing {

using namespace std::chrono_literals;

namespace {

// The seed shifts the pattern, so the eight pictures of a project, seeds 0 to 7, all differ and a
// change of picture can be seen by comparing bitmaps.
Bitmap picture(int seed, bool drawing)
{
    Bitmap b(kPictureWidth, kPictureHeight);
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) {
            // With seed 1 the upright strokes fall on x = 0, 29, 30, 59, 60 and so on: two pixels
            // in every 30.
            if (drawing) {
                // Dark strokes on white: a grid of tooth-like boxes.
                const bool stroke = (x + seed) % 30 < 2 || (y + seed) % 40 < 2;
                const std::uint8_t v = stroke ? 20 : 255;
                b.setPixel(x, y, Rgba{v, v, v, 255});
            } else {
                // The casts wrap at 256: y = 86 gives 258, stored as 2.
                b.setPixel(x, y, Rgba{std::uint8_t(x + seed), std::uint8_t(y * 3), std::uint8_t(seed * 40), 255});
            }
        }
    return b;
}

} // namespace

// The checks do not stop the function, since it has to return a value; after a failure the caller
// still gets whatever was printed.
QByteArray projectInfo(const QString& path)
{
    QProcess tool;
    tool.start(QStringLiteral(ORVO_BINARY_DIR "/bin/orvo-project"), {QStringLiteral("info"), path});
    EXPECT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    return tool.readAllStandardOutput();
}

void WorkflowTest::SetUp()
{
    TfmMainOptions options;
    options.captureWait = 30ms;
    options.startDelay = 5ms;
    options.arguments = QStringList();
    main = std::make_unique<TfmMain>(nullptr, options);
    toolBar = std::make_unique<TfmToolBar>(*main);
    main->SetToolBar(toolBar.get());
    toolBar->SetWizardPages(&pages);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get(), kPatientWaitMs));
    // The view list is null until the start timer has fired, and views() and view() depend on it.
    ASSERT_TRUE(waitUntil([&] { return toolBar->ViewList() != nullptr; })) << "the start timer";
    ASSERT_TRUE(syncWithServer()) << "the X server did not answer";
}

// The links between the objects are cut before either is destroyed. The tool bar was built on the
// main window, so it goes first.
void WorkflowTest::TearDown()
{
    toolBar->SetWizardPages(nullptr);
    main->SetToolBar(nullptr);
    toolBar.reset();
    main.reset();
}

void WorkflowTest::buildProject()
{
    int seed = 0;
    for (TOrvoViewType type : {vtVestibular, vtOcclusar}) {
        TOrvoCustomView* v = view(type);
        v->SetEnabled(true);
        v->Contours(ctImage)->SetIEBitmap(picture(seed++, false));
        v->Contours(ctInitial)->SetIEBitmap(picture(seed++, true));
        v->Contours(ctProsthetic)->SetIEBitmap(picture(seed++, true));
        v->Contours(ctLines)->SetIEBitmap(picture(seed++, true));
        for (TOrvoContourType c : {ctImage, ctInitial})
            v->Contours(c)->SetActive(true);
        for (TOrvoContourType c : {ctProsthetic, ctLines})
            v->Contours(c)->SetActive(false);
        for (int tooth : {11, 21})
            v->GetTeethByIndex(tooth)->SetEnabled(true);
    }
}

void WorkflowTest::leavePhotoPage()
{
    pages.photo = true;
    toolBar->btnNextClick();
}

QPoint WorkflowTest::widgetPosOf(int index, QPoint picturePixel) const
{
    const SurfaceLayer& l = surface()->layer(index);
    const QTransform toWidget = pictureToWidget(l, displayedSize(l, index == 0), surface()->margin());
    return toWidget.map(QPointF(picturePixel)).toPoint();
}

// The last move lands exactly on the target: (40, 20) in four steps gives (10, 5), (20, 10), (30,
// 15), (40, 20).
void WorkflowTest::drag(QPoint from, QPoint to, int steps)
{
    QTest::mousePress(surface(), Qt::LeftButton, {}, from);
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(surface(), from + (to - from) * i / steps);
    QTest::mouseRelease(surface(), Qt::LeftButton, {}, to);
}

void WorkflowTest::drawSelection(const QRect& r)
{
    // The size is added because QRect::bottomRight lies one pixel short: a 40 by 50 box at (20,
    // 30) must end at (60, 80), not (59, 79).
    drag(widgetPosOf(1, r.topLeft()), widgetPosOf(1, r.topLeft() + QPoint(r.width(), r.height())));
}

void WorkflowTest::calibrate(int tooth, const QRect& pictureRect)
{
    // The tooth comes first, because Next applies the selection to the current tooth.
    toolBar->SetCurrentTooth(tooth);
    drawSelection(pictureRect);
    toolBar->btnNextClick();
}

} // namespace orvo::testing
