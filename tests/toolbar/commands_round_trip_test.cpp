// The round trip a clinician makes: two views worked on (teeth cut, placed, moved and turned, a
// marker, a colour and a thickness), Save, New, Load — and the same project comes back, as the
// project tool reads it, and the same overlay on the screen.
#include "workflow_fixture.h"

#include "model/orvo_contour.h"
#include "model/orvo_custom_view.h"
#include "model/orvo_tooth.h"
#include "model/project_file.h"
#include "platform/surface/vector_object.h"
#include "platform/widgets/gauge_bar.h"
#include "platform/widgets/skin_button.h"
#include "project_work.h"

#include <QTemporaryDir>
#include <QTest>

namespace orvo::testing {
namespace {

class CommandsRoundTrip : public WorkflowTest {
protected:
    // Calibration of the current view to its finalised overlay: teeth 11 and 21 boxed and
    // applied, then Next.
    void calibrateBothTeeth()
    {
        calibrate(11, QRect(20, 30, 40, 50));
        toolBar->btnBack->click();
        calibrate(21, QRect(120, 30, 40, 50));
        ASSERT_TRUE(toolBar->CurrentView()->AllTheetsOk());
        toolBar->btnNext->click();
        ASSERT_TRUE(toolBar->TransparentForm());
    }
    QImage overlay()
    {
        syncWithServer(); // what the windows had queued is done
        return main->grab().toImage();
    }
    QTemporaryDir files;
};

TEST_F(CommandsRoundTrip, SaveNewLoadGivesTheSameProjectAndTheSameOverlay)
{
    ASSERT_TRUE(files.isValid());
    buildProject();
    leavePhotoPage();
    ASSERT_EQ(toolBar->CurrentView(), view(vtVestibular));

    // The vestibular view: the initial contour recoloured and thinner, both teeth placed, one
    // moved and turned a quarter, a marker.
    toolBar->SetContourColor(makeColor(255, 0, 0));
    toolBar->slideThickness->setPosition(25);
    calibrateBothTeeth();
    const int layer11 = view(vtVestibular)->GetTeethByIndex(11)->LayerIndex();
    surface()->setCurrentLayer(layer11);
    const QPoint grab = widgetPosOf(layer11, QPoint(20, 25));
    drag(grab, grab + QPoint(-30, 12));
    main->workAreaKeyUp(surface(), Qt::Key_R, {});
    VectorObject marker;
    marker.left = 300;
    marker.top = 200;
    marker.width = 24;
    marker.height = 24;
    marker.text = "check 11";
    surface()->addObject(marker);
    const QImage vestibularOverlay = overlay();

    // The occlusal view: tooth 11 placed.
    toolBar->btnBack->click();
    toolBar->btnBack->click();
    ASSERT_EQ(toolBar->CurrentView(), nullptr);
    toolBar->btnOcclusal->click();
    ASSERT_EQ(toolBar->CurrentView(), view(vtOcclusar));
    calibrate(11, QRect(60, 40, 30, 60));
    ASSERT_TRUE(toolBar->TransparentForm());

    // Save.
    const QString first = files.filePath(QStringLiteral("first.cnt"));
    dialogs.answerFile(first);
    toolBar->btnSave->click();
    ASSERT_TRUE(views()->IsSaved());
    const QByteArray savedInfo = projectInfo(first);
    ASSERT_FALSE(savedInfo.isEmpty());

    // New: a saved project, so no question; the patient page.
    toolBar->btnNew->click();
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
    EXPECT_TRUE(pages.patient);
    EXPECT_EQ(views()->PatientName(), QStringLiteral("New Patient"));
    EXPECT_EQ(surface()->layerCount(), 1) << "only the background";
    EXPECT_NE(overlay(), vestibularOverlay) << "the overlay shows the work";

    // Load: nothing was done on the new project's pages, so nothing is lost and Load asks nothing.
    dialogs.answerFile(first);
    toolBar->btnLoad->click();
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
    EXPECT_FALSE(pages.patient) << "the page is closed";
    EXPECT_TRUE(toolBar->btnSave->isEnabled());
    ASSERT_EQ(toolBar->CurrentView(), view(vtVestibular)) << "Calibration of the first enabled view";
    EXPECT_FALSE(toolBar->TransparentForm());

    // The same model: saved again, the project tool reads the same project.
    const QString second = files.filePath(QStringLiteral("second.cnt"));
    dialogs.answerFile(second);
    toolBar->btnSave->click();
    EXPECT_EQ(projectInfo(second), savedInfo);

    // The same screen: the vestibular overlay finalised again.
    ASSERT_TRUE(toolBar->btnNext->isEnabled());
    toolBar->btnNext->click();
    ASSERT_TRUE(toolBar->TransparentForm());
    EXPECT_EQ(overlay(), vestibularOverlay);
}

TEST_F(CommandsRoundTrip, AFailedLoadInTheOverlayLeavesTheOverlayTheViewAndTheWork)
{
    ASSERT_TRUE(files.isValid());
    buildProject();
    leavePhotoPage();
    calibrateBothTeeth();
    const QImage before = overlay();
    TOrvoCustomView* const current = toolBar->CurrentView();
    const int layers = surface()->layerCount();
    const QByteArray work = [&] {
        const QString path = files.filePath(QStringLiteral("work.cnt"));
        WriteProjectFile(*views(), path);
        return test::fileBytes(path);
    }();
    ASSERT_FALSE(views()->IsSaved());

    const QString damaged = files.filePath(QStringLiteral("damaged.cnt"));
    ASSERT_TRUE(test::writeBytes(damaged, work.left(work.size() - 3)));
    dialogs.answer(DialogButton::Yes);
    dialogs.answerFile(damaged);
    toolBar->btnLoad->click();
    ASSERT_EQ(dialogs.asked().size(), 3u) << "question, open dialog, error box";
    EXPECT_EQ(dialogs.asked()[2].message.text, QStringLiteral("damaged.cnt is damaged\nStream read error"));

    EXPECT_TRUE(toolBar->TransparentForm()) << "still in the overlay";
    EXPECT_EQ(toolBar->CurrentView(), current);
    EXPECT_EQ(surface()->layerCount(), layers);
    EXPECT_EQ(overlay(), before);
    EXPECT_FALSE(views()->IsSaved());
    const QString again = files.filePath(QStringLiteral("again.cnt"));
    WriteProjectFile(*views(), again);
    EXPECT_EQ(test::fileBytes(again), work) << "the project byte for byte";
}

} // namespace
} // namespace orvo::testing
