/*
 * Checks the lookups behind the four view buttons and the pictures shown on the selectors. One
 * button serves two unrelated lookups, one by view and one by contour, and both lead to an index
 * into the same button table. The thumbnail test checks single pixels around the edges of the
 * pasted picture, and the colour test checks exact matches by value.
 */
#include "workplace/view_buttons.h"

#include "model/model_fixture.h"

#include <gtest/gtest.h>

namespace view_buttons {
namespace {

using namespace orvo;

// The two mappings do not follow each other: btnProfile selects the profile view but toggles
// ctInitial. A contour without a button, such as ctLines, gives an empty optional, so callers must
// test the result before using it as an index.
TEST(ViewButtons, EachButtonSelectsOneViewAndTogglesOneContour)
{
    EXPECT_EQ(buttonOfView(vtVestibular), btnFrontal);
    EXPECT_EQ(buttonOfView(vtOcclusar), btnOcclusal);
    EXPECT_EQ(buttonOfView(vtProfile), btnProfile);
    EXPECT_EQ(buttonOfView(vt12Hour), btn12Hour);
    EXPECT_EQ(buttonOfContour(ctImage), btnFrontal);
    EXPECT_EQ(buttonOfContour(ctInitial), btnProfile);
    EXPECT_EQ(buttonOfContour(ctOrdtodontic), btnOcclusal);
    EXPECT_EQ(buttonOfContour(ctProsthetic), btn12Hour);
    EXPECT_EQ(buttonOfContour(ctLines), std::nullopt);
    // Four separate groups, so each contour toggles on its own.
    EXPECT_EQ(kViewButtons[btnFrontal].contourGroup, 2);
    EXPECT_EQ(kViewButtons[btnOcclusal].contourGroup, 3);
    EXPECT_EQ(kViewButtons[btnProfile].contourGroup, 4);
    EXPECT_EQ(kViewButtons[btn12Hour].contourGroup, 5);
}

// The 50-pixel thumbnail starts at (side - 50) / 2, which is 10 for a side of 70 and, cut down, 9
// for 69. The pixels just before the offset and at offset + 50 must still be frame. An empty
// thumbnail leaves the frame as it was.
TEST(ViewButtons, ASelectorShowsThePhotoThumbnailCentredOverTheFrame)
{
    const Rgba frameColour{10, 20, 30, 255};
    const Rgba thumbColour{200, 100, 50, 255};
    for (int side : {70, 69}) {
        SCOPED_TRACE(side);
        const Bitmap frame = test::solidPicture(side, side, frameColour, true);
        Bitmap thumb = test::solidPicture(50, 50, thumbColour, true);
        thumb.setPixel(0, 0, Rgba{0, 0, 0, 0}); // transparent: the frame shows through
        const Bitmap picture = composeViewPicture(frame, thumb);
        const int offset = (side - 50) / 2;
        ASSERT_EQ(picture.width(), side);
        EXPECT_EQ(picture.pixel(offset - 1, offset), frameColour);
        EXPECT_EQ(picture.pixel(offset, offset), frameColour);
        EXPECT_EQ(picture.pixel(offset + 1, offset), thumbColour);
        EXPECT_EQ(picture.pixel(offset + 49, offset + 49), thumbColour);
        EXPECT_EQ(picture.pixel(offset + 50, offset + 49), frameColour);
        EXPECT_EQ(frame.pixel(35, 35), frameColour) << "the repository's picture is not drawn on";
    }
    EXPECT_TRUE(composeViewPicture(test::solidPicture(7, 7, frameColour), Bitmap()) ==
                test::solidPicture(7, 7, frameColour));
}

// The low byte of a colour is red: 0x0000FF is red and 0xFF0000 blue. Only exact values match, so
// grey and clNone get no picture name instead of the nearest one.
TEST(ViewButtons, SixColoursHaveAPictureAndAnyOtherHasNone)
{
    const struct {
        Color color;
        std::optional<std::string_view> picture;
    } cases[] = {
        {0x000000, "colorblack"},  {0x0000FF, "colorred"},  {0x00FF00, "colorgreen"}, {0x00FFFF, "coloryellow"},
        {0xFF0000, "colorblue"},   {0xFFFF00, "colorturqoise"}, {0x808080, std::nullopt}, {0xFF00FF, std::nullopt},
        {clNone, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.color);
        EXPECT_EQ(colorPictureName(c.color), c.picture);
    }
}

} // namespace
} // namespace view_buttons
