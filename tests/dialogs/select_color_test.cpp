// The colour picker on the real main window, driven by real clicks.
#include "pickers_fixture.h"

#include "dialogs/select_color_design.h"
#include "skin/geometry.h"
#include "platform/widgets/skinning.h"

namespace orvo::testing {
namespace {

// As the buttons show it: in the screen's device pixels.
QImage repositoryPicture(const QString& name)
{
    QImage picture;
    LoadScreenPicture(picture, name);
    return picture;
}

class ColorPicker : public PickersTest {
protected:
    void SetUp() override
    {
        PickersTest::SetUp();
        showMain();
    }
};

TEST_F(ColorPicker, PickingYellowRecoloursTheContourAndGivesBtnColorTheYellowPictures)
{
    main->SelectColor();
    TfmSelectColor* picker = colorPicker();
    ASSERT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->parentWidget(), main->workArea);
    // Design coordinates run through ScaleValue, so the expectation holds at other screen scales.
    // The position is relative to the surface, which is the picker's parent.
    EXPECT_EQ(picker->pos(), QPoint(ScaleValue(19), ScaleValue(777)));
    EXPECT_EQ(picker->size(), QSize(ScaleValue(49), ScaleValue(235)));

    click(picker->ColorButton("btncoloryellow"));
    // Colours are written blue, green, red from the high byte down: 0x00FFFF is no blue with full
    // green and red, so yellow, while 0xFF0000 is blue.
    EXPECT_EQ(pickerHost.contourColor, 0x00FFFFu);
    // The whole list is compared, so the order counts: the colour is set first, and the refresh
    // then redraws with it. The button pictures do not appear because the fake host does not
    // record that call.
    EXPECT_EQ(pickerHost.calls, (QStringList{"SetContourColor(0x00ffff)", "RefreshCurrentLayer"}));
    const QImage yellow = repositoryPicture("coloryellow");
    EXPECT_EQ(pickerHost.btnColor.picture(SkinButton::PicNormal), yellow);
    EXPECT_EQ(pickerHost.btnColor.picture(SkinButton::PicMouseOver), yellow);
    EXPECT_EQ(pickerHost.btnColor.picture(SkinButton::PicDown),
              picker->ColorButton("btncoloryellow")->picture(SkinButton::PicDown));
    EXPECT_FALSE(picker->isVisible()) << "the picker closes after a pick";
}

TEST_F(ColorPicker, EachButtonPicksItsColour)
{
    const struct {
        const char* button;
        Color color;
        const char* hint;
    } cases[] = {
        {"btncolorblack", 0x000000, "Select black color"}, {"btncolorblue", 0xFF0000, "Select blue color"},
        {"btncolorred", 0x0000FF, "Select red color"},     {"btncoloryellow", 0x00FFFF, "Select yellow color"},
        {"btncolorgreen", 0x00FF00, "Select green color"}, {"btncolorturqoise", 0xFFFF00, "Select aqua color"},
    };
    // A pick closes the picker, so each round has to open it again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        main->SelectColor();
        SkinButton* button = colorPicker()->ColorButton(c.button);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), QString(c.hint));
        click(button);
        EXPECT_EQ(pickerHost.contourColor, c.color);
        EXPECT_TRUE(button->isDown()) << "one radio group";
        // Dropping the three letters of "btn" gives the picture's name: "btncolorred" becomes
        // "colorred". The spelling "turqoise" must therefore stay the same in the button and the
        // picture.
        EXPECT_EQ(pickerHost.btnColor.picture(SkinButton::PicNormal), repositoryPicture(QString(c.button).mid(3)));
        EXPECT_FALSE(colorPicker()->isVisible());
    }
    // Black was down after the first round. Finding it up after the later picks shows that the
    // group releases the earlier choice.
    EXPECT_FALSE(colorPicker()->ColorButton("btncolorblack")->isDown());
}

TEST_F(ColorPicker, AClickOnTheSurfaceClosesIt)
{
    main->SelectColor();
    // Half way across and near the top, clear of the picker, which stands low at the left edge.
    click(main->workArea, QPoint(main->workArea->width() / 2, 200));
    EXPECT_FALSE(colorPicker()->isVisible());
    // Closing this way is not a pick: the host hears nothing and the contour keeps its colour.
    EXPECT_TRUE(pickerHost.calls.isEmpty());
}

} // namespace
} // namespace orvo::testing
