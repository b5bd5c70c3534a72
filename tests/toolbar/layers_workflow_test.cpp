// The tooth layers of the real tool bar over the real main window: calibration, the overlay stack,
// the axes by key, the quarter turn, grouping through a lock and an unlock, and re-rendering.
#include "workflow_fixture.h"

#include "app/main_window_picker_host.h"
#include "dialogs/select_color.h"
#include "model/orvo_contour.h"
#include "model/orvo_custom_view.h"
#include "model/orvo_tooth.h"
#include "image/crop.h"
#include "skin/geometry.h"

#include <QTest>

#include <cmath>

namespace orvo::testing {
namespace {

// Works on the vestibular view with teeth 11 and 21. Tests call buildProject first and then go on
// to calibration or to the finished overlay. Layer 0 is the background, and the view and its teeth
// keep the indices of their own layers, which have to follow when layers are inserted or removed.
class Layers : public WorkflowTest {
protected:
    TOrvoTooth* tooth(int n) const { return view(vtVestibular)->GetTeethByIndex(n); }
    // The position in surface coordinates, without the margin; surfaceToWidget turns it into a
    // place on screen.
    QPoint posOf(int index) const { return {surface()->layer(index).PosX, surface()->layer(index).PosY}; }
    // Sends the release alone, which is enough because the keys tested here act on release.
    void release(int key) { QTest::keyRelease(surface(), Qt::Key(key)); }
    // Both teeth placed and the view finalised with the photo.
    void finaliseBothTeeth()
    {
        leavePhotoPage();
        calibrate(11, QRect(10, 20, 30, 40));
        // Placing the first tooth already switches to the overlay, so the way to the second one
        // leads back through calibration.
        toolBar->btnBackClick();
        calibrate(21, QRect(60, 20, 30, 40));
        ASSERT_TRUE(toolBar->btnNext->isEnabled()) << "every tooth is calibrated";
        toolBar->btnNextClick();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(toolBar->TransparentForm());
    }
};

TEST_F(Layers, TheCalibrationLayerIsTheCompositeCentredInTheSurface)
{
    buildProject();
    leavePhotoPage();
    ASSERT_EQ(surface()->layerCount(), 2);
    ASSERT_NE(toolBar->Work().CurrentLayer(), nullptr);
    const SurfaceLayer& layer = surface()->layer(1);
    EXPECT_TRUE(layer.bitmap == view(vtVestibular)->ContoursImages(true, true));
    // Centred in the widget: the background picture's own centring (its margin) is taken off.
    const QPoint margin = surface()->margin();
    // Layer positions count from the margin, so the centred widget position has the margin taken
    // off: without that the layer would sit too far right and down by one margin.
    EXPECT_EQ(posOf(1), QPoint((surface()->width() - layer.bitmap.width()) / 2 - margin.x(),
                               (surface()->height() - layer.bitmap.height()) / 2 - margin.y()));
    EXPECT_EQ(margin.x(), MarginX);
    EXPECT_EQ(surface()->mouseInteraction(), MouseInteraction::MoveResizeLayers);
    EXPECT_EQ(surface()->currentLayer(), 1);
}

TEST_F(Layers, TheFirstToothLiesWhereItsBoxWasPlusTheMarginAndTheBoxIsItsInitialRect)
{
    buildProject();
    leavePhotoPage();
    // Position and margin are read before calibrating, because placing the tooth replaces both the
    // calibration layer and the background.
    const QPoint calibrationPos = posOf(1);
    const QPoint margin = surface()->margin(); // of the set-up background
    const QPoint onScreen = surface()->surfaceToWidget(calibrationPos + QPoint(10, 20));
    calibrate(11, QRect(10, 20, 30, 40));

    // Rect holds edges, not a size: the box at (10, 20) of 30 x 40 ends at 10 + 30 and 20 + 40.
    EXPECT_EQ(tooth(11)->InitialRect(), (Rect{10, 20, 40, 60}));
    EXPECT_TRUE(tooth(11)->Active());
    ASSERT_TRUE(toolBar->TransparentForm());
    ASSERT_EQ(surface()->layerCount(), 2) << "the tooth alone over the desktop capture";
    EXPECT_EQ(tooth(11)->LayerIndex(), 1);
    EXPECT_EQ(view(vtVestibular)->ImageLayerIndex(), -1);
    // The new background has no margin, so the old one moves into the layer's own position.
    // Without this the tooth would jump on screen by the margin.
    EXPECT_EQ(posOf(1), calibrationPos + QPoint(10, 20) + margin);
    EXPECT_EQ(surface()->margin(), QPoint(0, 0)) << "the desktop capture fills the surface";
    EXPECT_EQ(surface()->surfaceToWidget(posOf(1)), onScreen) << "the same place on screen";
    EXPECT_TRUE(surface()->layer(1).bitmap ==
                cropped(view(vtVestibular)->ContoursImages(false, false), Rect{10, 20, 40, 60}))
        << "the outlines alone";
    EXPECT_FALSE(toolBar->btnNext->isEnabled()) << "tooth 21 is still to do";
    EXPECT_EQ(toolBar->CurrentTooth(), -1);
}

TEST_F(Layers, PickingAToothAfterAClickOnEmptySurfaceStillSelectsOnTheCalibrationLayer)
{
    buildProject();
    leavePhotoPage();
    // The click makes the background current. A selection belongs to a layer, so picking a tooth
    // has to make layer 1 current again or the box would be measured on the wrong picture.
    QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(2, 2)); // empty surface: layer 0 current
    ASSERT_EQ(surface()->currentLayer(), 0);
    toolBar->SetCurrentTooth(11);
    EXPECT_EQ(surface()->mouseInteraction(), MouseInteraction::Select);
    EXPECT_EQ(surface()->currentLayer(), 1);
    drawSelection(QRect(10, 20, 30, 40));
    EXPECT_EQ(surface()->selectionLayer(), 1);
    EXPECT_EQ(surface()->selection(), QRect(10, 20, 30, 40));
    EXPECT_EQ(toolBar->Work().LastSelection(), QRect(10, 20, 30, 40));
    EXPECT_TRUE(toolBar->btnNext->isEnabled());

    toolBar->SetCurrentTooth(-1); // no tooth: layers again
    EXPECT_EQ(surface()->mouseInteraction(), MouseInteraction::MoveResizeLayers);
}

TEST_F(Layers, FinalisingWithThePhotoPutsItAtIndexOneAndTooth11OnTop)
{
    buildProject();
    finaliseBothTeeth();
    TOrvoCustomView* v = view(vtVestibular);
    // From the bottom up: background, photo, tooth 21, tooth 11.
    ASSERT_EQ(surface()->layerCount(), 4);
    EXPECT_EQ(v->ImageLayerIndex(), 1);
    EXPECT_EQ(tooth(21)->LayerIndex(), 2);
    EXPECT_EQ(tooth(11)->LayerIndex(), 3);
    EXPECT_FALSE(toolBar->btnNext->isEnabled());
    EXPECT_TRUE(toolBar->btnGroup->isEnabled());
    // The photo is shown at the composite's size and place, so the teeth lie over it where they
    // were marked.
    const SurfaceLayer& photo = surface()->layer(1);
    EXPECT_EQ(photo.displayWidth(), kPictureWidth);
    // Positions are compared with the photo's and not as absolute values, so the differences are
    // exactly the corners of the two boxes drawn in calibration.
    EXPECT_EQ(posOf(3) - posOf(1), QPoint(10, 20));
    EXPECT_EQ(posOf(2) - posOf(1), QPoint(60, 20));
}

TEST_F(Layers, AnAxesOnlyViewFinalisesToTheBackgroundAndTheAxes)
{
    buildProject();
    // With the photo and the initial contour off, only the axes are left. There is no tooth to
    // box, so Next is available at once.
    for (TOrvoContourType c : {ctImage, ctInitial})
        view(vtVestibular)->Contours(c)->SetActive(false);
    leavePhotoPage();
    ASSERT_TRUE(view(vtVestibular)->IsAxesSelected());
    EXPECT_TRUE(toolBar->btnNext->isEnabled());
    toolBar->btnNextClick();
    ASSERT_EQ(surface()->layerCount(), 2);
    EXPECT_EQ(view(vtVestibular)->AxesLayerIndex(), 1);
    EXPECT_TRUE(surface()->layer(1).bitmap == view(vtVestibular)->Contours(ctLines)->IEBitmap());
    EXPECT_FALSE(toolBar->btnGroup->isEnabled()) << "nothing to group in an axes-only view";
}

TEST_F(Layers, KeyAInsertsTheAxesAboveThePhotoAndAgainRemovesThem)
{
    buildProject();
    finaliseBothTeeth();
    TOrvoCustomView* v = view(vtVestibular);
    surface()->setFocus();
    // The axes go in at index 2, directly above the photo, so the teeth move up from 2 and 3 to 3
    // and 4. An index left unchanged would make later work hit the wrong layer.
    release(Qt::Key_A);
    ASSERT_EQ(surface()->layerCount(), 5);
    EXPECT_EQ(v->AxesLayerIndex(), 2);
    EXPECT_EQ(v->ImageLayerIndex(), 1);
    EXPECT_EQ(tooth(21)->LayerIndex(), 3);
    EXPECT_EQ(tooth(11)->LayerIndex(), 4);
    EXPECT_TRUE(toolBar->IsAxesLayerActive());
    release(Qt::Key_A);
    ASSERT_EQ(surface()->layerCount(), 4);
    EXPECT_EQ(v->AxesLayerIndex(), -1);
    EXPECT_EQ(tooth(21)->LayerIndex(), 2);
    EXPECT_EQ(tooth(11)->LayerIndex(), 3);
    // After the removal the top layer, tooth 11, is current.
    EXPECT_EQ(surface()->currentLayer(), 3);
}

TEST_F(Layers, FourPressesOfRRestoreWholeDegreesAndTheFixedAngle)
{
    buildProject();
    finaliseBothTeeth();
    TOrvoCustomView* v = view(vtVestibular);
    // One tooth gets a fraction and the other a whole angle, to show that a turn leaves whole
    // degrees: 12.5 - 90 is -77.5 but -77 is expected, while 30 has nothing to lose and comes back
    // after four turns.
    surface()->layer(2).setRotate(12.5);
    surface()->layer(3).setRotate(30);
    const int fixed = v->FixedAngle();
    release(Qt::Key_R);
    EXPECT_EQ(surface()->layer(2).Rotate, -77.0);
    EXPECT_EQ(surface()->layer(1).Rotate, -90.0);
    // Reads the layer state kept by the tooth, not the one on the surface, so the turn has to be
    // stored in both places.
    EXPECT_EQ(tooth(21)->Layer().Rotate, -77.0) << "saved into the view";
    for (int i = 0; i < 3; ++i)
        release(Qt::Key_R);
    EXPECT_EQ(v->FixedAngle(), fixed);
    // Four turns may leave the angle a full circle away, such as -330 for 30, so only the
    // remainder by 360 is compared.
    EXPECT_EQ(std::fmod(surface()->layer(3).Rotate - 30, 360.0), 0.0);
    EXPECT_EQ(std::fmod(surface()->layer(1).Rotate, 360.0), 0.0);
    // 30 is the width of the box. A picture redrawn at an angle would change its size and lose
    // quality with each turn.
    EXPECT_EQ(surface()->layer(2).bitmap.width(), 30) << "the rotation is never baked into the picture";
}

TEST_F(Layers, GroupingFlagsTheTeethAndADragOfOneMovesThemAllButNotThePhoto)
{
    buildProject();
    finaliseBothTeeth();
    toolBar->btnGroup->click();
    EXPECT_FALSE(toolBar->btnGroup->isEnabled());
    EXPECT_TRUE(toolBar->btnUnGroup->isEnabled());
    EXPECT_EQ(surface()->mouseInteraction(), MouseInteraction::MoveLayers);
    // The photo stays out of the group, so dragging the teeth moves them over it.
    EXPECT_FALSE(surface()->layer(1).Grouped);
    EXPECT_TRUE(surface()->layer(2).Grouped);
    EXPECT_TRUE(surface()->layer(3).Grouped);

    const QPoint photo = posOf(1), t21 = posOf(2), t11 = posOf(3);
    // (15, 20) is the middle of tooth 11's 30 x 40 picture, so the press lands on the top layer.
    const QPoint grab = widgetPosOf(3, QPoint(15, 20));
    drag(grab, grab + QPoint(25, 15));
    EXPECT_EQ(posOf(3), t11 + QPoint(25, 15));
    EXPECT_EQ(posOf(2), t21 + QPoint(25, 15));
    EXPECT_EQ(posOf(1), photo);

    // Set while the teeth are grouped: the group keeps its own mouse mode, and ungrouping has to
    // take up the main window's state.
    main->SetLayerState(2);
    toolBar->btnUnGroup->click();
    EXPECT_EQ(surface()->mouseInteraction(), MouseInteraction::MoveRotateLayers) << "the main window's layer state";
    EXPECT_FALSE(surface()->layer(2).Grouped);
}

TEST_F(Layers, LockingAndUnlockingGivesGroupAndUngroupBackAsTheLayersLeftThem)
{
    buildProject();
    finaliseBothTeeth();
    const struct {
        const char* state;
        SkinButton* click; // before the lock, or none
        bool group, unGroup;
    } cases[] = {
        {"as finalised", nullptr, true, false},
        {"grouped", toolBar->btnGroup, false, true},
        {"ungrouped again", toolBar->btnUnGroup, true, false},
    };
    // The cases build on each other: the second groups what the first left and the third ungroups
    // it again, so their order must not change.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        if (c.click)
            c.click->click();
        // Collapsing the tool bar locks the overlay and expanding it unlocks it. The button states
        // have to survive the round, and not fall back to those right after finalising.
        toolBar->SetCollapsed(true);
        ASSERT_TRUE(main->TransparentWnd());
        toolBar->SetCollapsed(false);
        ASSERT_FALSE(main->TransparentWnd());
        EXPECT_TRUE(toolBar->btnGroup->isVisible());
        EXPECT_EQ(toolBar->btnGroup->isEnabled(), c.group);
        EXPECT_EQ(toolBar->btnUnGroup->isEnabled(), c.unGroup);
    }
}

TEST_F(Layers, TheColourButtonKeepsTheChosenColourThroughLockAndUnlock)
{
    buildProject();
    finaliseBothTeeth();
    CreatePickers(*main, *toolBar, *toolBar);
    auto* picker = qobject_cast<TfmSelectColor*>(main->ColorPicker());
    ASSERT_TRUE(picker);
    SkinButton* blue = picker->ColorButton("btncolorblue");
    ASSERT_TRUE(toolBar->btnColor->isEnabled());
    // Makes sure the two pictures differ at first; otherwise the equalities below would hold even
    // if the choice had no effect.
    ASSERT_FALSE(blue->picture(SkinButton::PicNormal) == toolBar->btnColor->picture(SkinButton::PicNormal));
    // The handler takes the clicked button as its argument, and the colour comes from that button,
    // not from the handler's name.
    picker->btncolorblackClick(blue);
    ASSERT_TRUE(toolBar->btnColor->picture(SkinButton::PicNormal) == blue->picture(SkinButton::PicNormal));
    // A second round catches a state that survives one lock but is lost when it is saved and
    // restored again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        toolBar->SetCollapsed(true);
        toolBar->SetCollapsed(false);
        ASSERT_TRUE(toolBar->btnColor->isVisible());
        EXPECT_TRUE(toolBar->btnColor->picture(SkinButton::PicNormal) == blue->picture(SkinButton::PicNormal));
        EXPECT_TRUE(toolBar->btnColor->picture(SkinButton::PicDown) == blue->picture(SkinButton::PicDown));
        EXPECT_TRUE(toolBar->btnColor->shownPicture() == blue->picture(SkinButton::PicNormal));
    }
}

TEST_F(Layers, AColourChangeInOverlayReRendersEveryToothWithoutMovingIt)
{
    buildProject();
    // Without the photo there is no layer for it, so the teeth lie at 1 and 2 here, not at 2 and
    // 3.
    view(vtVestibular)->Contours(ctImage)->SetActive(false);
    finaliseBothTeeth();
    const QPoint p21 = posOf(1), p11 = posOf(2);
    // Stretches tooth 11 from 30 to 45 wide, to show that new pictures leave the size set by hand
    // alone.
    surface()->layer(2).ResizedWidth = 45;
    toolBar->SetContourColor(0xFF0000); // blue
    // Taken after the colour change, so the comparisons fail if a layer still holds its old
    // picture.
    const Bitmap outlines = view(vtVestibular)->ContoursImages(false, false);
    EXPECT_TRUE(surface()->layer(1).bitmap == cropped(outlines, tooth(21)->InitialRect()));
    EXPECT_TRUE(surface()->layer(2).bitmap == cropped(outlines, tooth(11)->InitialRect()));
    // The crops above would also match if the colour had reached neither side, so at least one
    // opaque blue pixel has to be found. In the colour value the high byte is blue.
    bool blue = false;
    const Bitmap& picture = surface()->layer(2).bitmap;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            blue = blue || picture.pixel(x, y) == Rgba{0, 0, 255, 255};
    EXPECT_TRUE(blue);
    EXPECT_EQ(posOf(1), p21);
    EXPECT_EQ(posOf(2), p11);
    EXPECT_EQ(surface()->layer(2).ResizedWidth, 45);
}

} // namespace
} // namespace orvo::testing
