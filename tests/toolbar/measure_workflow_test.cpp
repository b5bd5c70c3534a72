// Millimetres on the plan with the real main window and tool bar under Xvfb: key M and a measuring
// line drawn with real clicks, Shift+M on a tooth, key P showing and hiding the readout on screen
// and in snapshots, locked and unlocked, and the scale kept per view through save and load.
#include "workflow_fixture.h"

#include "image/qt/qimage_convert.h"
#include "model/orvo_custom_view.h"
#include "model/orvo_tooth.h"
#include "platform/desktop/testing/x11_session.h"
#include "platform/surface/surface_readout.h"
#include "platform/surface/vector_object_format.h"
#include "workplace/snapshot_list.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <X11/keysym.h>

namespace orvo::testing {
namespace {

class Measure : public WorkflowTest {
protected:
    TOrvoTooth* tooth(int n) const { return view(vtVestibular)->GetTeethByIndex(n); }

    // Teeth 11, 12 and 21 placed over the desktop capture, overlay mode, unlocked.
    void placeThreeTeeth()
    {
        buildProject();
        tooth(12)->SetEnabled(true);
        leavePhotoPage();
        calibrate(11, QRect(100, 20, 40, 52));
        toolBar->btnBackClick();
        calibrate(12, QRect(60, 24, 30, 48));
        toolBar->btnBackClick();
        calibrate(21, QRect(150, 20, 40, 52));
        ASSERT_TRUE(toolBar->btnNext->isEnabled()) << "every tooth is calibrated";
        toolBar->btnNextClick();
        ASSERT_TRUE(toolBar->TransparentForm());
        focusSurface();
    }
    void focusSurface()
    {
        main->activateWindow();
        surface()->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == surface(); })) << "the keys go to the surface";
    }
    QPoint screenPos(QPoint widgetPos) const { return surface()->mapToGlobal(widgetPos); }
    // The screen once what the windows painted so far has reached it.
    QImage screen() const
    {
        syncWithServer();
        return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Whether the label text shows in `box` on the screen, waiting for the repaint to reach it.
    bool showsLabelTextSoon(const QRect& box, QRgb colour) const
    {
        return waitUntil([&] { return showsLabelText(screen(), box, colour); });
    }
    // The boxes of the labels shown, in widget pixels.
    std::vector<QRect> labelBoxes() const
    {
        const QFont font = readoutFont(surface()->font(), surface()->readoutStyle);
        return readoutLabelBoxes(surface()->readoutLabels(), font, surface()->margin(), surface()->rect());
    }
    QStringList labelTexts() const
    {
        QStringList texts;
        for (const ReadoutLabel& l : surface()->readoutLabels())
            texts << l.text;
        return texts;
    }
    // The text colour (or the warning colour) shows somewhere inside `box` of `picture`.
    bool showsLabelText(const QImage& picture, const QRect& box, QRgb colour) const
    {
        int hits = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (picture.rect().contains(x, y) && (picture.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                    ++hits;
        return hits >= 5;
    }
};

TEST_F(Measure, KeyMAndTwoClicksGiveTheViewItsScaleAndTheReadoutShowsIt)
{
    placeThreeTeeth();
    ASSERT_FALSE(toolBar->Work().Scale());
    views()->SetIsSaved(true);

    tapKey(XK_m);
    ASSERT_TRUE(surface()->isMeasuring());
    dialogs.answerNumber(25.0);
    const QPoint from(400, 300), to(400 + 150, 300 + 200); // 250 pixels long
    clickAt(screenPos(from));
    ASSERT_TRUE(surface()->measureLine()) << "the line follows the mouse after the first click";
    clickAt(screenPos(to));

    ASSERT_FALSE(surface()->isMeasuring());
    ASSERT_EQ(dialogs.asked().size(), 1u);
    const NumberRequest& asked = dialogs.asked()[0].number;
    EXPECT_EQ(asked.label, QStringLiteral("Length of the line in millimetres:"));
    EXPECT_EQ(asked.caption, QStringLiteral("Scale"));
    ASSERT_TRUE(toolBar->Work().Scale());
    EXPECT_NEAR(*toolBar->Work().Scale(), 25.0 / 250.0, 1e-9);
    EXPECT_FALSE(views()->IsSaved()) << "a new scale is unsaved work";

    // The readout came on with the scale: three teeth and the pair 11→12 (21→22 lacks 22).
    EXPECT_TRUE(toolBar->Work().ReadoutShown());
    EXPECT_EQ(labelTexts(), (QStringList{QString::fromUtf8("21: 4.0 \u00d7 5.2 mm\nw/h 77 %"),
                                         QString::fromUtf8("12: 3.0 \u00d7 4.8 mm\nw/h 63 %"),
                                         QString::fromUtf8("11: 4.0 \u00d7 5.2 mm\nw/h 77 %"), QStringLiteral("12/11 75 %")}));
    ASSERT_TRUE(showsLabelTextSoon(labelBoxes()[1], surface()->readoutStyle.warn.rgb())) << "the labels reach the screen";
    const QImage shown = screen();
    for (const QRect& box : labelBoxes())
        EXPECT_TRUE(showsLabelText(shown, box, surface()->readoutStyle.text.rgb()) ||
                    showsLabelText(shown, box, surface()->readoutStyle.warn.rgb()))
            << "a label on screen at " << box.x() << "," << box.y();
    EXPECT_TRUE(showsLabelText(shown, labelBoxes()[1], surface()->readoutStyle.warn.rgb())) << "63 % is outside 70–85 %";

    // Setting the scale is one undo step; undone, the view has no scale again, and redone it has.
    toolBar->Undo();
    EXPECT_FALSE(toolBar->Work().Scale()) << "undone";
    toolBar->Redo();
    ASSERT_TRUE(toolBar->Work().Scale()) << "redone";
    EXPECT_NEAR(*toolBar->Work().Scale(), 25.0 / 250.0, 1e-9);
}

TEST_F(Measure, ShiftMTellsTheWidthOfTheCurrentTooth)
{
    placeThreeTeeth();
    const int layer = tooth(12)->LayerIndex();
    surface()->setCurrentLayer(layer);
    surface()->layer(layer).ResizedWidth = 45; // resized by the user: the width shown counts
    surface()->layer(layer).ResizedHeight = 72;
    surface()->layer(layer).setRotate(-12);
    dialogs.answerNumber(6.75);
    tapKey(XK_M, true);

    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].number.label, QStringLiteral("Width of tooth 12 in millimetres:"));
    EXPECT_DOUBLE_EQ(dialogs.asked()[0].number.value, 8.5) << "without a scale, a usual incisor";
    ASSERT_TRUE(toolBar->Work().Scale());
    EXPECT_NEAR(*toolBar->Work().Scale(), 6.75 / 45, 1e-12);
    EXPECT_TRUE(labelTexts().contains(QString::fromUtf8("12: 6.8 \u00d7 10.8 mm\nw/h 63 %")));

    // Asked again, the input proposes what the tooth now measures.
    dialogs.cancelNumber();
    tapKey(XK_M, true);
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_NEAR(dialogs.asked()[1].number.value, 6.75, 1e-9);
    EXPECT_NEAR(*toolBar->Work().Scale(), 6.75 / 45, 1e-12) << "cancelled: the scale stays";

    // The photo layer or the background is no tooth.
    dialogs.clear();
    surface()->setCurrentLayer(0);
    tapKey(XK_M, true);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("Click a tooth first, then press Shift+M to give its width.")});
}

TEST_F(Measure, KeyPShowsAndHidesTheReadoutLockedAndUnlockedAndInSnapshots)
{
    placeThreeTeeth();
    toolBar->Work().SetScale(0.1);
    ASSERT_FALSE(toolBar->Work().ReadoutShown());
    const QImage before = screen();
    EXPECT_TRUE(surface()->readoutLabels().empty());

    tapKey(XK_p);
    ASSERT_TRUE(toolBar->Work().ReadoutShown());
    ASSERT_EQ(surface()->readoutLabels().size(), 4u);
    const std::vector<QRect> boxes = labelBoxes();
    EXPECT_TRUE(showsLabelTextSoon(boxes[0], surface()->readoutStyle.text.rgb()));
    const QImage shown = screen();
    EXPECT_NE(shown.copy(boxes[0]), before.copy(boxes[0]));

    // A snapshot holds the labels as the screen shows them.
    toolBar->btnPrintClick();
    ASSERT_EQ(toolBar->SnapShotList().Count(), 1);
    const QImage snapshot = toQImage(toolBar->SnapShotList().At(0).picture).convertToFormat(QImage::Format_RGB32);
    for (const QRect& box : boxes)
        EXPECT_EQ(snapshot.copy(box), shown.copy(box)) << "label at " << box.x() << "," << box.y();

    // Locked, the labels stay over the program beneath.
    toolBar->btnLockClick();
    ASSERT_TRUE(main->TransparentWnd());
    EXPECT_TRUE(showsLabelTextSoon(boxes[0], surface()->readoutStyle.text.rgb()));
    toolBar->btnUnLockClick();
    focusSurface();
    EXPECT_TRUE(showsLabelTextSoon(boxes[0], surface()->readoutStyle.text.rgb()));

    tapKey(XK_p);
    EXPECT_FALSE(toolBar->Work().ReadoutShown());
    EXPECT_TRUE(surface()->readoutLabels().empty());
    EXPECT_FALSE(showsLabelText(screen(), boxes[0], surface()->readoutStyle.text.rgb()));

    toolBar->btnPrintClick();
    ASSERT_EQ(toolBar->SnapShotList().Count(), 2);
    const QImage hidden = toQImage(toolBar->SnapShotList().At(1).picture).convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(showsLabelText(hidden, boxes[0], surface()->readoutStyle.text.rgb())) << "hidden, not in snapshots";
    toolBar->WaitForSnapshotFiles();
}

TEST_F(Measure, TheLabelsFollowAToothBeingDragged)
{
    placeThreeTeeth();
    toolBar->Work().SetScale(0.1);
    toolBar->Work().SetReadoutShown(true);
    const int layer = tooth(21)->LayerIndex();
    surface()->setCurrentLayer(layer);
    const QRect before = labelBoxes()[0];
    const QPoint grab = widgetPosOf(layer, QPoint(20, 26));
    drag(grab, grab + QPoint(80, 40));
    const QRect after = labelBoxes()[0];
    EXPECT_EQ(after.topLeft(), before.topLeft() + QPoint(80, 40));
    EXPECT_TRUE(showsLabelTextSoon(after, surface()->readoutStyle.text.rgb()));
}

TEST_F(Measure, KeyMInCalibrationAndEscapeCancels)
{
    buildProject();
    leavePhotoPage();
    ASSERT_FALSE(toolBar->TransparentForm());
    ASSERT_NE(toolBar->Work().CurrentLayer(), nullptr) << "Calibration";
    focusSurface();

    tapKey(XK_m);
    ASSERT_TRUE(surface()->isMeasuring());
    clickAt(screenPos(QPoint(700, 400)));
    tapKey(XK_Escape);
    EXPECT_FALSE(surface()->isMeasuring());
    EXPECT_TRUE(dialogs.asked().empty());
    const QPoint calibrationPos(surface()->layer(1).PosX, surface()->layer(1).PosY);

    tapKey(XK_m);
    dialogs.answerNumber(12);
    clickAt(screenPos(QPoint(700, 400)));
    clickAt(screenPos(QPoint(700, 520)));
    ASSERT_TRUE(toolBar->Work().Scale());
    EXPECT_NEAR(*toolBar->Work().Scale(), 0.1, 1e-9);
    EXPECT_EQ(QPoint(surface()->layer(1).PosX, surface()->layer(1).PosY), calibrationPos)
        << "the clicks of the line moved nothing";

    // A line too short to mean anything is refused with a word.
    tapKey(XK_m);
    clickAt(screenPos(QPoint(700, 400)));
    clickAt(screenPos(QPoint(701, 401)));
    EXPECT_EQ(dialogs.messageTexts(),
              QStringList{QStringLiteral("The line is too short to measure. Press M again and click its two ends.")});
    EXPECT_NEAR(*toolBar->Work().Scale(), 0.1, 1e-9);
}

TEST_F(Measure, LockedMDoesNothingAndSetUpWithoutCalibrationNeither)
{
    buildProject();
    toolBar->StartMeasureLine();
    EXPECT_FALSE(surface()->isMeasuring()) << "no view";
    placeThreeTeeth();
    toolBar->btnLockClick();
    toolBar->StartMeasureLine();
    EXPECT_FALSE(surface()->isMeasuring()) << "locked: the clicks belong to the program beneath";
    toolBar->btnUnLockClick();
}

TEST_F(Measure, TheScaleIsKeptPerViewThroughSaveAndLoad)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    placeThreeTeeth();
    toolBar->Work().SetScale(0.0625);

    // The occlusal view has none of its own.
    for (int i = 0; i < 6 && toolBar->CurrentView(); ++i)
        toolBar->btnBack->click();
    ASSERT_EQ(toolBar->CurrentView(), nullptr);
    const auto vestibular = readAnnotationContent(view(vtVestibular)->ObjectStream());
    ASSERT_TRUE(vestibular.mmPerPixel);
    EXPECT_DOUBLE_EQ(*vestibular.mmPerPixel, 0.0625);
    EXPECT_EQ(vectorObjectStreamVersion(view(vtVestibular)->ObjectStream()), 3);
    toolBar->btnOcclusal->click();
    ASSERT_EQ(toolBar->CurrentView(), view(vtOcclusar));
    EXPECT_FALSE(toolBar->Work().Scale()) << "the occlusal view was never measured";
    EXPECT_TRUE(view(vtOcclusar)->ObjectStream().empty());

    const QString path = files.filePath(QStringLiteral("scaled.cnt"));
    dialogs.answerFile(path);
    toolBar->btnSave->click();
    ASSERT_TRUE(views()->IsSaved());

    toolBar->btnNew->click();
    EXPECT_FALSE(toolBar->Work().Scale());
    // The blank new project holds nothing to lose: Load asks nothing.
    dialogs.answerFile(path);
    toolBar->btnLoad->click();
    ASSERT_EQ(toolBar->CurrentView(), view(vtVestibular));
    ASSERT_TRUE(toolBar->Work().Scale()) << "loaded with the view";
    EXPECT_DOUBLE_EQ(*toolBar->Work().Scale(), 0.0625);
    EXPECT_TRUE(view(vtOcclusar)->ObjectStream().empty()) << "still none for the other view";
}

} // namespace
} // namespace orvo::testing
