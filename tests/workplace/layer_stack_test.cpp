/*
 * Checks how a view's photo, axes and teeth are numbered as layers, and the angle, position and
 * crop arithmetic applied to them. The fixture tests share one view, set its stored layer indexes
 * by hand and call the functions on it, so no screen takes part. Inserting the axes follows a
 * fixed order: choose the index, raise the layer count, shift the stored indexes, then store the
 * axes' own index; removal lowers the count, shifts back and resets that index to -1. The
 * remaining tests feed plain numbers to functions that need no view.
 */
#include "workplace/layer_stack.h"

#include "model/model_fixture.h"
#include "image/crop.h"

#include <gtest/gtest.h>

#include <cmath>

namespace layer_stack {
namespace {

using namespace orvo;

// Each test gets a fresh project with its vestibular view switched on. The view is a plain pointer
// into the project held by views, so it is valid only as long as that project lives.
class LayerStack : public ::testing::Test {
protected:
    void SetUp() override
    {
        views = test::makeProject();
        view = views->Views(vtVestibular);
        view->SetEnabled(true);
    }
    TOrvoTooth* tooth(int number) { return view->GetTeethByIndex(number); }
    // Sets both flags, because being enabled only means chosen; a tooth needs to be active as well
    // before it takes part in the stacking.
    void activate(std::initializer_list<int> numbers)
    {
        for (int n : numbers) {
            tooth(n)->SetEnabled(true);
            tooth(n)->SetActive(true);
        }
    }
    // Comparing numbers instead of pointers makes a failed order readable, and shows which tooth
    // is out of place.
    std::vector<int> numbers(const std::vector<TOrvoTooth*>& teeth)
    {
        std::vector<int> out;
        for (const TOrvoTooth* t : teeth)
            out.push_back(t->ToothIndex());
        return out;
    }

    std::unique_ptr<TOrvoViews> views;
    TOrvoCustomView* view = nullptr;
};

// The order runs from the lowest layer to the highest. A tooth put on top is taken out of its
// normal place and appended while the others keep their order: with 21 on top, 45, 31, 25, 21, 12,
// 11 becomes 45, 31, 25, 12, 11, 21. For 11, which is already last, nothing changes.
TEST_F(LayerStack, ToothLayersGoFrom45LowestTo11HighestWithTheToothJustCalibratedOnTop)
{
    activate({11, 12, 21, 25, 31, 45});
    tooth(13)->SetEnabled(true); // chosen but not placed: no layer
    // An onTop of 0 stands for no tooth and is passed as nullptr by the loop below.
    const struct {
        const char* name;
        int onTop;
        std::vector<int> order;
    } cases[] = {
        {"finalised", 0, {45, 31, 25, 21, 12, 11}},
        {"21 just calibrated", 21, {45, 31, 25, 12, 11, 21}},
        {"45 just calibrated", 45, {31, 25, 21, 12, 11, 45}},
        {"11 just calibrated", 11, {45, 31, 25, 21, 12, 11}},
        {"an inactive tooth is never stacked", 13, {45, 31, 25, 21, 12, 11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(numbers(toothLayerOrder(*view, c.onTop ? tooth(c.onTop) : nullptr)), c.order);
    }
}

// The photo at index 1 lies below the insertion index 2 and stays, while teeth 21 and 11 move from
// 2 and 3 to 3 and 4 and later back. Tooth 12 holds 3 throughout, although 3 is above the
// insertion point, because only active teeth are shifted.
TEST_F(LayerStack, KeyAInsertsTheAxesAboveThePhotoAndShiftsTheTeethThenRemovingShiftsThemBack)
{
    // Finalised with the photo: background, photo, tooth 21, tooth 11.
    activate({11, 21});
    view->SetImageLayerIndex(1);
    tooth(21)->SetLayerIndex(2);
    tooth(11)->SetLayerIndex(3);
    tooth(12)->SetLayerIndex(3); // a stale index of a tooth not placed is left alone
    int count = 4;
    ASSERT_FALSE(axesGoOnTop(false, count));

    const int at = axesInsertIndex(isOnSurface(view->ImageLayerIndex(), count));
    EXPECT_EQ(at, 2);
    // The shift is given the count that already includes the new layer, so the count goes up
    // first.
    ++count;
    shiftAfterInsert(*view, at, count);
    // Stored after the shift, so that the axes' own new index is not among those being moved.
    view->SetAxesLayerIndex(at);
    EXPECT_EQ(view->ImageLayerIndex(), 1);
    EXPECT_EQ(tooth(21)->LayerIndex(), 3);
    EXPECT_EQ(tooth(11)->LayerIndex(), 4);
    EXPECT_EQ(tooth(12)->LayerIndex(), 3);
    EXPECT_EQ(currentAfterInsert(4, at, count), 5) << "the current tooth layer stays current";
    // Layers under the insertion index keep their number, here the photo at 1 and the background
    // at 0.
    EXPECT_EQ(currentAfterInsert(1, at, count), 1) << "the photo stays current";
    EXPECT_EQ(currentAfterInsert(0, at, count), 0);

    --count;
    // The axes' index says where the gap is, so it must be read here before the next line resets
    // it to -1. The count passed is the one after the removal.
    shiftAfterRemove(*view, view->AxesLayerIndex(), count);
    view->SetAxesLayerIndex(-1);
    EXPECT_EQ(view->ImageLayerIndex(), 1);
    EXPECT_EQ(tooth(21)->LayerIndex(), 2);
    EXPECT_EQ(tooth(11)->LayerIndex(), 3);
    EXPECT_EQ(tooth(12)->LayerIndex(), 3);
}

// An index of -1 means the photo is not on the surface, so the axes go to 1, directly over the
// background. The shift must leave that -1 alone, or the photo would seem to own a layer; the
// teeth at 1, 2 and 3 become 2, 3 and 4.
TEST_F(LayerStack, WithoutThePhotoTheAxesGoRightAboveTheBackgroundAndEverythingShifts)
{
    activate({11, 12, 13});
    view->SetImageLayerIndex(-1);
    tooth(13)->SetLayerIndex(1);
    tooth(12)->SetLayerIndex(2);
    tooth(11)->SetLayerIndex(3);
    const int at = axesInsertIndex(isOnSurface(view->ImageLayerIndex(), 4));
    EXPECT_EQ(at, 1);
    shiftAfterInsert(*view, at, 5);
    EXPECT_EQ(view->ImageLayerIndex(), -1);
    EXPECT_EQ(tooth(13)->LayerIndex(), 2);
    EXPECT_EQ(tooth(11)->LayerIndex(), 4);
}

// The limit lies between two and three layers: with one or two the axes go on top, from three on
// they are inserted lower. An axes-only view ignores the count, as the row with five layers shows.
TEST_F(LayerStack, AxesGoOnTopForAnAxesOnlyViewOrASmallStack)
{
    const struct {
        bool axesOnly;
        int count;
        bool onTop;
    } cases[] = {{true, 5, true}, {false, 1, true}, {false, 2, true}, {false, 3, false}, {false, 7, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(axesGoOnTop(c.axesOnly, c.count), c.onTop);
    }
}

// A layer's owner is found by comparing its index with the stored ones. Layer 4 has no owner even
// though tooth 12 stores a 4, because that tooth is not active.
TEST_F(LayerStack, EveryLayerIsOwnedByThePhotoTheAxesAnActiveToothOrNothing)
{
    activate({11});
    view->SetImageLayerIndex(1);
    view->SetAxesLayerIndex(2);
    tooth(11)->SetLayerIndex(3);
    tooth(12)->SetLayerIndex(4); // not placed: not its layer
    EXPECT_EQ(ownerOfLayer(*view, 1).kind, LayerOwner::Image);
    EXPECT_EQ(ownerOfLayer(*view, 2).kind, LayerOwner::Axes);
    EXPECT_EQ(ownerOfLayer(*view, 3).kind, LayerOwner::Tooth);
    EXPECT_EQ(ownerOfLayer(*view, 3).tooth, tooth(11));
    EXPECT_EQ(ownerOfLayer(*view, 4).kind, LayerOwner::None);
    // Clearing reaches the inactive teeth too, so the leftover 4 of tooth 12 also becomes -1.
    // Layer 1, the photo's until now, then belongs to nothing.
    clearIndexes(*view);
    EXPECT_EQ(view->ImageLayerIndex(), -1);
    EXPECT_EQ(view->AxesLayerIndex(), -1);
    for (int i = 0; i < view->ToothCount(); ++i)
        EXPECT_EQ(view->Teeth(i)->LayerIndex(), -1);
    EXPECT_EQ(ownerOfLayer(*view, 1).kind, LayerOwner::None) << "the calibration layer is nobody's";
}

// A full turn wraps to 0 instead of reaching -360, so the sequence is 0, -90, -180, -270, 0. A
// positive angle steps down in the same way, from 90 to 0.
TEST(LayerStackTurn, FixedAngleStepsByMinusNinetyKeepingTheSign)
{
    int angle = 0;
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i)
        seen.push_back(angle = nextFixedAngle(angle));
    EXPECT_EQ(seen, (std::vector<int>{-90, -180, -270, 0, -90}));
    EXPECT_EQ(nextFixedAngle(90), 0);
}

TEST(LayerStackTurn, LayerRotationLosesItsFractionAndReturnsAfterFourTurns)
{
    const struct {
        double from, first;
    } cases[] = {{0, -90}, {-300, -30}, {12.5, -77}, {-12.5, -102}, {90, 0}, {359, 269}, {45, -45}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(nextLayerRotation(c.from), c.first);
        // Only whole angles can come back to their start, since the first turn drops a fraction
        // for good. The end may differ by a full circle, hence the fmod: 359 goes through 269, 179
        // and 89 to -1, which is 360 less.
        if (c.from == std::trunc(c.from)) {
            double r = c.from;
            for (int i = 0; i < 4; ++i)
                r = nextLayerRotation(r);
            EXPECT_EQ(std::fmod(r - c.from, 360.0), 0.0) << r;
        }
    }
}

// Half the difference in size, less the margin: (1920 - 301) / 2 is 809.5, less 36 is 773.5, cut
// to 773. A layer larger than the surface gets a negative position, where cutting toward zero
// differs from rounding down.
TEST(LayerStackPlacement, CentringTakesTheMarginOffAndTruncatesTowardZero)
{
    const struct {
        QSize surface, layer;
        QPoint margin, pos;
    } cases[] = {
        {{1920, 1080}, {300, 200}, {0, 0}, {810, 440}},
        {{1920, 1040}, {301, 201}, {36, 0}, {773, 419}},
        {{100, 100}, {301, 301}, {0, 0}, {-100, -100}}, // −100.5 truncates to −100
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.margin.x());
        EXPECT_EQ(centredPosition(c.surface, c.layer, c.margin), c.pos);
    }
}

// The selection is given as position and size, the crop as four edges: 10, 20 with size 30 by 40
// becomes 10, 20, 40, 60. An earlier crop adds its left and top, 5 and 6, so the result refers to
// the uncropped picture.
TEST(LayerStackPlacement, ASelectionBecomesTheCropRectMovedByTheCropAlreadyApplied)
{
    EXPECT_EQ(cropRectFor({10, 20, 30, 40}, Rect{}), (Rect{10, 20, 40, 60}));
    EXPECT_EQ(cropRectFor({10, 20, 30, 40}, Rect{5, 6, 100, 100}), (Rect{15, 26, 45, 66}));
}

// Uncropped, the displayed centre is 100 + 301 / 2 = 250.5 across; taking off half the picture's
// width of 200 gives 150.5, cut to 150. Cropped, sizes do not matter: 700 + 10 + 36 = 746 and 300
// + 20 + 0 = 320.
TEST(LayerStackPlacement, TheCalibrationLayerKeepsItsCentreOrGoesWhereItsCropLayPlusTheMargin)
{
    // Uncropped: back to the picture's own size around the displayed centre.
    EXPECT_EQ(calibrationPosition(false, Rect{}, {200, 100}, {100, 50}, {301, 201}, {36, 0}), QPoint(150, 100));
    // Cropped to (10, 20, 40, 60): the tooth lies where its box lay, shifted by the margin; odd
    // sizes lose nothing to the halving.
    for (QSize picture : {QSize(30, 40), QSize(31, 41)}) {
        SCOPED_TRACE(picture.width());
        EXPECT_EQ(calibrationPosition(true, Rect{10, 20, 40, 60}, picture, {700, 300}, {500, 400}, {36, 0}),
                  QPoint(746, 320));
    }
}

// Each picture must match what cropping a fresh composite to that tooth's box gives, and
// pictures[i] belongs to teeth[i]. The boxes cover an inner part, the whole 400 by 300 picture and
// one reaching past its edge, of which 50 by 50 pixels remain.
TEST_F(LayerStack, ToothPicturesCutFromOneCompositeEqualComposingForEachTooth)
{
    view->Contours(ctInitial)->SetIEBitmap(test::patternPicture(400, 300, false, 3));
    view->Contours(ctProsthetic)->SetIEBitmap(test::patternPicture(400, 300, false, 9));
    view->Contours(ctInitial)->SetActive(true);
    view->Contours(ctProsthetic)->SetActive(true);
    activate({11, 21, 45});
    tooth(11)->SetInitialRect(Rect{10, 20, 40, 60});
    tooth(21)->SetInitialRect(Rect{0, 0, 400, 300});
    tooth(45)->SetInitialRect(Rect{350, 250, 420, 320}); // reaches outside: only the inside is kept
    const std::vector<TOrvoTooth*> teeth = toothLayerOrder(*view, nullptr);

    const std::vector<Bitmap> pictures = toothPictures(*view, teeth);
    ASSERT_EQ(pictures.size(), teeth.size());
    for (std::size_t i = 0; i < teeth.size(); ++i) {
        SCOPED_TRACE(teeth[i]->ToothIndex());
        const Bitmap alone = cropped(view->ContoursImages(false, false), teeth[i]->InitialRect());
        // Without this check two empty bitmaps could compare equal and the test would prove
        // nothing.
        EXPECT_FALSE(alone.isEmpty());
        EXPECT_TRUE(pictures[i] == alone);
    }
    EXPECT_TRUE(toothPictures(*view, {}).empty());
}

} // namespace
} // namespace layer_stack
