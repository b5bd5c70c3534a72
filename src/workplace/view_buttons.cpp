/*
 * Finds buttons and pictures by scanning small tables, with a row's position in kViewButtons
 * serving as its button value, so the enum and the table must keep the same order.
 */
#include "workplace/view_buttons.h"

#include "image/merge.h"

namespace view_buttons {

ViewButton buttonOfView(orvo::TOrvoViewType view)
{
    for (int i = 0; i < kViewButtonCount; ++i)
        if (kViewButtons[std::size_t(i)].view == view)
            return ViewButton(i);
    // A view without a row falls back to the frontal button, whereas an unmatched contour yields
    // none.
    return btnFrontal;
}

std::optional<ViewButton> buttonOfContour(orvo::TOrvoContourType contour)
{
    for (int i = 0; i < kViewButtonCount; ++i)
        if (kViewButtons[std::size_t(i)].contour == contour)
            return ViewButton(i);
    return std::nullopt;
}

orvo::Bitmap composeViewPicture(const orvo::Bitmap& frame, const orvo::Bitmap& thumbnail)
{
    orvo::Bitmap picture = frame;
    // A frame 100 wide and a thumbnail 61 wide give a left offset of 39 / 2 = 19. An empty
    // thumbnail leaves the plain frame.
    if (!thumbnail.isEmpty())
        orvo::mergeWithAlpha(picture, thumbnail, (picture.width() - thumbnail.width()) / 2,
                             (picture.height() - thumbnail.height()) / 2);
    return picture;
}

std::optional<std::string_view> colorPictureName(orvo::Color color)
{
    struct Entry {
        orvo::Color color;
        std::string_view picture;
    };
    // Red sits in the low byte: 0x0000FF is red and 0xFF0000 blue.
    static constexpr Entry kPictures[] = {
        {0x000000, "colorblack"}, {0x0000FF, "colorred"},  {0x00FF00, "colorgreen"},
        {0x00FFFF, "coloryellow"}, {0xFF0000, "colorblue"}, {0xFFFF00, "colorturqoise"},
    };
    for (const Entry& e : kPictures)
        if (e.color == color)
            return e.picture;
    return std::nullopt;
}

} // namespace view_buttons
