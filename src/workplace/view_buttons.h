#pragma once
// The four view buttons of the tool bar and their two roles. Without a current view each selects
// a view and shows the thumbnail of that view's photo; with one, each toggles a contour of it and
// shows that contour's picture. Also the pictures btnColor takes for the six contour colours.
#include "model/orvo_types.h"
#include "image/bitmap.h"

#include <array>
#include <optional>
#include <string_view>

namespace view_buttons {

enum ViewButton { btnFrontal, btnProfile, btnOcclusal, btn12Hour };
inline constexpr int kViewButtonCount = 4;

struct ViewButtonRoles {
    std::string_view name;          // the control's name
    orvo::TOrvoViewType view;       // the view it selects
    std::string_view viewHint;
    orvo::TOrvoContourType contour; // the contour it toggles
    std::string_view contourHint;
    std::string_view contourPicture; // empty: the view frame with the photo thumbnail
    int contourGroup;               // group index as a contour toggle (0 as a view selector)
};

inline constexpr std::array<ViewButtonRoles, kViewButtonCount> kViewButtons{{
    {"btnFrontal", orvo::vtVestibular, "Vestibular View", orvo::ctImage, "Image", "", 2},
    {"btnProfile", orvo::vtProfile, "Profile View", orvo::ctInitial, "Initial Contour", "i-view", 4},
    {"btnOcclusal", orvo::vtOcclusar, "Occlusal View", orvo::ctOrdtodontic, "Orthodontics Contour", "o-view", 3},
    {"btn12Hour", orvo::vt12Hour, "12 o'clock View", orvo::ctProsthetic, "Final Contour", "f-view", 5},
}};

// The order in which the first enabled view is chosen after the pages: vestibular, occlusal,
// profile, 12 o'clock.
inline constexpr std::array<ViewButton, kViewButtonCount> kStartOrder{btnFrontal, btnOcclusal, btnProfile, btn12Hour};

// The button that selects `view`, and the one that toggles `contour` (none for the lines).
ViewButton buttonOfView(orvo::TOrvoViewType view);
std::optional<ViewButton> buttonOfContour(orvo::TOrvoContourType contour);

// The view frames: the repository pictures of a selector in its normal, disabled, mouse-over and
// down states.
inline constexpr std::array<std::string_view, 4> kViewFramePictures{"view", "view-disabled", "view-move", "view-down"};

// A selector's picture: `frame` with `thumbnail` drawn over it at its own size, centred (integer
// division), blended by its alpha.
orvo::Bitmap composeViewPicture(const orvo::Bitmap& frame, const orvo::Bitmap& thumbnail);

// The picture btnColor shows for a contour colour; none for a colour outside the six, which
// leaves the button's pictures as they were.
std::optional<std::string_view> colorPictureName(orvo::Color color);

} // namespace view_buttons
