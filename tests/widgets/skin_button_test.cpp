/*
 * Checks how a skinned button turns mouse input and calls from code into clicks, a down state and
 * a picture. The fixture puts three buttons on a window that is really shown, and the tests drive
 * them with synthetic mouse events or direct calls. The group index and allowAllUp decide whether
 * a button can stay down and which others it releases. The enabled, down, pressed and mouse-over
 * states then select a picture slot, and an empty slot falls back to another picture.
 */
#include "platform/widgets/skin_button.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using orvo::SkinButton;

// At 10 by 10 the picture is smaller than the 40 by 40 buttons, which lets the painting test tell
// an unstretched picture from a stretched one.
QImage solid(QColor color)
{
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Buttons on a shown window, so that mouse events are real.
class SkinButtonTest : public testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<QWidget>();
        form->resize(200, 60);
        for (int i = 0; i < 3; ++i) {
            buttons[i] = new SkinButton(form.get());
            buttons[i]->setGeometry(10 + 50 * i, 10, 40, 40);
        }
        form->show();
        // A failed ASSERT in SetUp keeps the test body from running, so no test sends mouse events
        // to a window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), 15000));
    }

    void clickButton(int i) { QTest::mouseClick(buttons[i], Qt::LeftButton, {}, QPoint(5, 5)); }

    std::unique_ptr<QWidget> form;
    // The form owns the buttons as its children and deletes them, so these pointers must not be
    // used once the form is gone.
    SkinButton* buttons[3] = {};
};

TEST_F(SkinButtonTest, PlainButtonClicksButNeverStaysDown)
{
    int clicks = 0;
    QObject::connect(buttons[0], &SkinButton::clicked, [&] { ++clicks; });
    clickButton(0);
    clickButton(0);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(buttons[0]->isDown());
    // Without a group index, setDown(true) has no effect: a plain button has no lasting down
    // state.
    buttons[0]->setDown(true);
    EXPECT_FALSE(buttons[0]->isDown());
}

TEST_F(SkinButtonTest, GroupActsAsRadioAndReleasesOnlyItsOwnGroup)
{
    buttons[0]->setGroupIndex(4);
    buttons[1]->setGroupIndex(4);
    buttons[2]->setGroupIndex(5);
    // Button 2 is put down before the clicks, so that a release reaching beyond group 4 would be
    // noticed.
    buttons[2]->setDown(true);

    bool downInClick = false;
    QObject::connect(buttons[1], &SkinButton::clicked, [&] { downInClick = buttons[1]->isDown(); });
    clickButton(0);
    clickButton(1);
    EXPECT_TRUE(downInClick) << "the toggle happens before the click is reported";
    EXPECT_FALSE(buttons[0]->isDown());
    EXPECT_TRUE(buttons[1]->isDown());
    EXPECT_TRUE(buttons[2]->isDown()) << "another group is not touched";

    clickButton(1);
    EXPECT_TRUE(buttons[1]->isDown()) << "without allowAllUp a radio group keeps one button down";
    // Code is bound by the same rule as a click: the one button that is down can't be raised
    // directly. It goes up when another of its group goes down, as the next step shows.
    buttons[1]->setDown(false);
    EXPECT_TRUE(buttons[1]->isDown());
    buttons[0]->setDown(true);
    EXPECT_TRUE(buttons[0]->isDown());
    EXPECT_FALSE(buttons[1]->isDown()) << "setting down from code releases the group too";
}

// A group of one with allowAllUp toggles on each click, and setDown(false) works here, unlike in a
// radio group.
TEST_F(SkinButtonTest, AllowAllUpMakesAToggleOfItsOwn)
{
    buttons[0]->setGroupIndex(33);
    buttons[0]->setAllowAllUp(true);
    clickButton(0);
    EXPECT_TRUE(buttons[0]->isDown());
    clickButton(0);
    EXPECT_FALSE(buttons[0]->isDown());
    buttons[0]->setDown(true);
    buttons[0]->setDown(false);
    EXPECT_FALSE(buttons[0]->isDown());
}

TEST_F(SkinButtonTest, ReleaseOutsideIsNoClick)
{
    int clicks = 0;
    QObject::connect(buttons[0], &SkinButton::clicked, [&] { ++clicks; });
    QTest::mousePress(buttons[0], Qt::LeftButton, {}, QPoint(5, 5));
    // The button is 40 wide, so x = 100 is outside it. It still receives the release and has to
    // check the position itself.
    QTest::mouseRelease(buttons[0], Qt::LeftButton, {}, QPoint(100, 5));
    EXPECT_EQ(clicks, 0);
}

TEST_F(SkinButtonTest, DisabledButtonIgnoresClicks)
{
    int clicks = 0;
    QObject::connect(buttons[0], &SkinButton::clicked, [&] { ++clicks; });
    buttons[0]->setEnabled(false);
    clickButton(0);
    // click() is tried as well as the mouse, since a call from code does not pass through Qt's
    // filtering of mouse events for disabled widgets.
    buttons[0]->click();
    EXPECT_EQ(clicks, 0);
}

TEST_F(SkinButtonTest, EachStateShowsItsPictureOrItsFallBack)
{
    SkinButton* b = buttons[0];
    b->setGroupIndex(7);
    b->setAllowAllUp(true);
    const QImage normal = solid(Qt::red), over = solid(Qt::green), down = solid(Qt::blue),
                 disabled = solid(Qt::gray), downOver = solid(Qt::yellow);
    b->setPicture(SkinButton::PicNormal, normal);
    b->setPicture(SkinButton::PicMouseOver, over);
    b->setPicture(SkinButton::PicDown, down);
    b->setPicture(SkinButton::PicDisabled, disabled);

    // Parks the pointer on bare form, since the last button ends at 150, 50. A pointer left over
    // the button would select the mouse-over picture.
    QTest::mouseMove(form.get(), QPoint(180, 55));
    EXPECT_EQ(b->stateSlot(), SkinButton::PicNormal);
    EXPECT_EQ(b->shownPicture(), normal);

    QTest::mouseMove(b, QPoint(5, 5));
    // Mouse-over arrives through the event loop, so the test waits for it before it reads the
    // picture.
    ASSERT_TRUE(QTest::qWaitFor([&] { return b->isMouseOver(); }, 15000)) << "the button sees the mouse";
    EXPECT_EQ(b->shownPicture(), over);
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(b->stateSlot(), SkinButton::PicMouseDown);
    EXPECT_EQ(b->shownPicture(), normal) << "no mouse-down picture: the normal one";
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(5, 5));
    // Group 7 with allowAllUp makes the completed click a toggle, so the button is now both down
    // and under the mouse.
    EXPECT_TRUE(b->isDown());
    EXPECT_EQ(b->stateSlot(), SkinButton::PicDownMouseOver);
    EXPECT_EQ(b->shownPicture(), down) << "no down-over picture: the down one";
    b->setPicture(SkinButton::PicDownMouseOver, downOver);
    EXPECT_EQ(b->shownPicture(), downOver);

    // Disabled takes precedence: the button is still down at this point, and the disabled picture
    // is shown all the same.
    b->setEnabled(false);
    EXPECT_EQ(b->shownPicture(), disabled);
}

TEST_F(SkinButtonTest, PaintsItsPictureUnstretchedOrStretched)
{
    SkinButton* b = buttons[0];
    b->setPicture(SkinButton::PicNormal, solid(Qt::red));
    QImage shot = b->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(5, 5)), QColor(Qt::red));
    EXPECT_NE(QColor(shot.pixel(30, 30)), QColor(Qt::red)) << "drawn at its own size";
    b->setStretch(true);
    shot = b->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(30, 30)), QColor(Qt::red));
}

TEST_F(SkinButtonTest, TagIsAPropertyForTheSkinning)
{
    buttons[0]->setTag(1);
    EXPECT_EQ(buttons[0]->property("tag").toInt(), 1);
}

} // namespace
