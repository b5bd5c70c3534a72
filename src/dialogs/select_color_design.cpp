/*
 * Lays out the colour buttons in a compile-time table, handed out as a span over static storage.
 */
#include "dialogs/select_color_design.h"

namespace orvo {

namespace {

// One radio group: pressing a colour releases the others.
constexpr int kColorGroup = 4;

// helpContext must be the colour's index in kSelectColorTable, because the click handler looks the
// colour up by it. Rows may change places freely, but renumbering one changes the colour it picks.
constexpr ControlRow colorButton(std::string_view name, int top, std::string_view hint, int helpContext)
{
    return {.name = name, .kind = ControlKind::SkinButton, .rect = {8, top, 34, 33}, .hint = hint,
            .groupIndex = kColorGroup, .helpContext = helpContext};
}

constexpr ControlRow kDesign[] = {
    colorButton("btncolorblack", 8, "Select black color", 0),
    colorButton("btncolorblue", 47, "Select blue color", 1),
    colorButton("btncolorred", 84, "Select red color", 2),
    colorButton("btncoloryellow", 120, "Select yellow color", 3),
    colorButton("btncolorgreen", 157, "Select green color", 4),
    colorButton("btncolorturqoise", 194, "Select aqua color", 5),
};

} // namespace

std::span<const ControlRow> SelectColorDesign() { return kDesign; }

} // namespace orvo
