// The tooth picker on the real main window, driven by real clicks.
#include "pickers_fixture.h"

#include "dialogs/tooth_selection_tint.h"
#include "model/orvo_tooth.h"
#include "platform/surface/drawing_surface.h"
#include "skin/geometry.h"

#include <QLabel>

namespace orvo::testing {
namespace {

// Tens 1 to 4 with units 1 to 5, twenty teeth in all. The picker must have a button and a label
// for each, as the loop below dereferences both without a null check.
constexpr int kAllTeeth[] = {11, 12, 13, 14, 15, 21, 22, 23, 24, 25, 31, 32, 33, 34, 35, 41, 42, 43, 44, 45};

class ToothPicker : public PickersTest {
protected:
    void SetUp() override
    {
        PickersTest::SetUp();
        showMain();
    }
    SkinButton* button(int n) const { return toothPicker()->ToothButton(n); }
    // The expected picture is worked out from the button's untinted normal picture. Tints are in
    // blue, green, red order, so 0x0000FF is red and 0x00FF00 green.
    QImage tinted(int n, Color tint) const { return TintedPicture(button(n)->picture(SkinButton::PicNormal), tint); }
};

TEST_F(ToothPicker, ShowsExactlyTheTeethOfTheViewCentredAboveTheBottom)
{
    viewWithTeeth({11, 21});
    main->SelectTooth();
    TfmToothSelection* picker = toothPicker();
    ASSERT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->parentWidget(), main->workArea);
    EXPECT_EQ(picker->size(), QSize(ScaleValue(377), ScaleValue(164)));
    // The gap of 50 below the picker is not scaled, unlike its size. With a surface of 1920 by
    // 1000 and an unscaled picker of 377 by 164, this gives x = 1543 / 2 = 771 and y = 1000 - 164
    // - 50 = 786.
    EXPECT_EQ(picker->pos(), QPoint((main->workArea->width() - picker->width()) / 2,
                                    main->workArea->height() - picker->height() - 50));
    for (int n : kAllTeeth) {
        SCOPED_TRACE(n);
        const bool shown = n == 11 || n == 21;
        EXPECT_EQ(button(n)->isVisible(), shown);
        EXPECT_EQ(toothPicker()->ToothLabel(n)->isVisible(), shown);
    }
    EXPECT_EQ(qobject_cast<QLabel*>(toothPicker()->ToothLabel(21))->text(), QString("21"));
    EXPECT_EQ(button(21)->pos(), QPoint(ScaleValue(187), ScaleValue(30)));
    EXPECT_TRUE(button(21)->picture(SkinButton::PicMouseOver).isNull()) << "no picture under the mouse";
}

TEST_F(ToothPicker, PickingAnotherToothMakesThePreviousOneInactiveAndReleasesIt)
{
    TOrvoCustomView* view = viewWithTeeth({11, 12, 21});
    main->SelectTooth();
    click(button(11));
    EXPECT_TRUE(button(11)->isDown());
    EXPECT_EQ(pickerHost.currentTooth, 11);
    // The exact list fixes the order: the host learns the tooth before Next is enabled.
    EXPECT_EQ(pickerHost.calls, (QStringList{"SetCurrentTooth(11)", "EnableNext"}));

    // Stands in for calibrating tooth 11, so that picking 12 has an active tooth to switch off.
    // The selection set next is there to be cleared by the same click.
    view->GetTeethByIndex(11)->SetActive(true);
    main->workArea->setSelection(QRect(5, 5, 40, 40));
    click(button(12));
    EXPECT_FALSE(view->GetTeethByIndex(11)->Active());
    EXPECT_FALSE(button(11)->isDown());
    EXPECT_TRUE(button(12)->isDown());
    EXPECT_EQ(button(12)->picture(SkinButton::PicDown), tinted(12, 0x0000FF)) << "red while worked on";
    // The picture stored for the down state and the one the button currently displays are separate
    // checks: the tint must also be in use.
    EXPECT_EQ(button(12)->shownPicture(), tinted(12, 0x0000FF));
    EXPECT_EQ(pickerHost.currentTooth, 12);
    EXPECT_FALSE(main->workArea->hasSelection());
}

TEST_F(ToothPicker, AnUpdateShowsAPlacedToothPressedAndGreen)
{
    TOrvoCustomView* view = viewWithTeeth({11, 12});
    main->SelectTooth();
    click(button(12));
    view->GetTeethByIndex(12)->SetActive(true); // the tool bar calibrated it
    // The update reads the teeth's state again: 12 is active now, so its red changes to green.
    main->UpdateTooth();
    EXPECT_TRUE(button(12)->isDown());
    EXPECT_EQ(button(12)->picture(SkinButton::PicDown), tinted(12, 0x00FF00));
    EXPECT_FALSE(button(11)->isDown());
    EXPECT_TRUE(button(11)->isVisible());
    EXPECT_FALSE(button(21)->isVisible());

    // The host now reports no current view, which the update must take as an empty set of teeth.
    pickerHost.view = nullptr;
    main->UpdateTooth();
    EXPECT_FALSE(button(12)->isVisible()) << "no view: no teeth";
    EXPECT_FALSE(toothPicker()->ToothLabel(12)->isVisible());
}

TEST_F(ToothPicker, ReleasingAToothMakesItInactiveAndLeavesNoCurrentTooth)
{
    TOrvoCustomView* view = viewWithTeeth({12});
    main->SelectTooth();
    click(button(12));
    view->GetTeethByIndex(12)->SetActive(true);
    main->workArea->setSelection(QRect(5, 5, 40, 40));
    // A second click on a pressed button releases it, which undoes the placing and drops the
    // selection.
    click(button(12));
    EXPECT_FALSE(button(12)->isDown());
    EXPECT_FALSE(view->GetTeethByIndex(12)->Active());
    EXPECT_EQ(pickerHost.currentTooth, -1);
    EXPECT_FALSE(main->workArea->hasSelection());
    // Just the last call is compared, because the first click has already recorded its own.
    EXPECT_EQ(pickerHost.calls.last(), QString("SetCurrentTooth(-1)"));
}

// An update releases the current tooth while it is not placed yet; picking it again keeps it
// pressed (it is not "the previous tooth" to be released).
TEST_F(ToothPicker, PickingTheCurrentToothAgainKeepsItPressed)
{
    viewWithTeeth({11, 12});
    main->SelectTooth();
    click(button(11));
    main->UpdateTooth();
    ASSERT_FALSE(button(11)->isDown()) << "not active yet";
    // The host still holds 11 as current, so the old and the new tooth are the same. Releasing the
    // old one without comparing them would let go of the button just pressed.
    click(button(11));
    EXPECT_TRUE(button(11)->isDown());
    EXPECT_EQ(pickerHost.currentTooth, 11);
}

TEST_F(ToothPicker, ClosedByTheMainWindow)
{
    viewWithTeeth({11});
    main->SelectTooth();
    main->CloseSelectTooth();
    // Closing hides the picker and does not destroy it, so it can still be asked here.
    EXPECT_FALSE(toothPicker()->isVisible());
}

} // namespace
} // namespace orvo::testing
