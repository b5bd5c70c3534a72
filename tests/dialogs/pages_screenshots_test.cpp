// Pictures of both pages for docs/screenshots, with the camera photos of tests/data in the photo
// tiles. Runs only when ORVO_SCREENSHOT_DIR names the folder to write them into:
//   ORVO_SCREENSHOT_DIR=$PWD/docs/screenshots build/bin/dialogs_pages_test --gtest_filter='PagesScreenshots.*'
#include "pages_fixture.h"

#include "platform/desktop/testing/x11_session.h"
#include "platform/widgets/check_led.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>

namespace orvo::testing {
namespace {

class PagesScreenshots : public PagesTest {
protected:
    void SetUp() override
    {
        folder = qEnvironmentVariable("ORVO_SCREENSHOT_DIR");
        if (folder.isEmpty())
            GTEST_SKIP() << "ORVO_SCREENSHOT_DIR is not set";
        PagesTest::SetUp();
        newProject();
    }
    void save(const char* name)
    {
        ASSERT_TRUE(syncWithServer()) << "the X server did not answer";
        EXPECT_TRUE(main->grab().save(QDir(folder).filePath(QString::fromLatin1(name)), "PNG")) << name;
    }
    QString folder;
};

TEST_F(PagesScreenshots, BothPagesWithCameraPhotos)
{
    newPatient->StartToolBar();
    QTest::keyClicks(newPatient->edPatientName, QStringLiteral("Maria Popescu"));
    for (const char* control : {"chkVestibular", "chkOcclusal", "chkProfile", "chk12Hour", "tooth11", "tooth12",
                                "tooth13", "tooth21", "tooth22", "tooth23", "btntooth41", "btntooth31"})
        clickAt(middleOf(newPatient->FindComponent(QString::fromLatin1(control))));
    moveMouseTo(main->mapToGlobal(QPoint(10, 10)));
    save("new-patient.png");

    newPatient->close();
    loadImages->StartToolBar();
    const int orientations[kViewTypeCount] = {1, 6, 3, 8};
    for (TOrvoViewType v : kAllViewTypes) {
        dialogs.answerFile(QString::fromUtf8(ORVO_TEST_DATA_DIR "/photos/Landscape_%1.jpg").arg(orientations[v]));
        clickAt(middleOf(loadImages->Tile(v, ctImage)));
    }
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
    moveMouseTo(middleOf(loadImages->Tile(vtProfile, ctImage))); // one tile lifted under the mouse
    save("load-patient-images.png");
}

} // namespace
} // namespace orvo::testing
