// The photo page as designed: the background picture, and per view one photo tile (233 × 113)
// above four drawing tiles (105 × 73) for the initial, orthodontic and final contours and the
// reference lines.
#include "dialogs/load_patient_image_design.h"

#include <array>

namespace orvo::load_patient_image_design {

namespace {

// A rectangle is left, top, width and height, so the tile at 48 ends at 153, 20 pixels before its
// neighbour at 173. The lower two views repeat the upper two 342 pixels further down: 23 becomes
// 365 and 167 becomes 509. When a tile is renamed, kTileNames must change with it, since the page
// finds its tiles by those names. The designated initializers have to follow the order in which
// ControlRow declares its members.
constexpr ControlRow kControls[] = {
    {.name = "imgUploadBackGround", .kind = ControlKind::Image, .rect = {0, 0, kWidth, kHeight}},

    {.name = "imgFrontal", .kind = ControlKind::Custom, .rect = {173, 23, 233, 113}, .hint = "Vestibular"},
    {.name = "imgFrontal1", .kind = ControlKind::Custom, .rect = {48, 167, 105, 73}, .hint = "Initial",
     .showHint = false},
    {.name = "imgFrontal2", .kind = ControlKind::Custom, .rect = {173, 167, 105, 73}, .hint = "orthodontics",
     .showHint = false},
    {.name = "imgFrontal3", .kind = ControlKind::Custom, .rect = {298, 167, 105, 73}},
    {.name = "imgFrontal4", .kind = ControlKind::Custom, .rect = {424, 167, 105, 73}},

    {.name = "imgOcclusal", .kind = ControlKind::Custom, .rect = {736, 23, 233, 113}, .hint = "Occlusal"},
    {.name = "imgOcclusal1", .kind = ControlKind::Custom, .rect = {606, 167, 105, 73}},
    {.name = "imgOcclusal2", .kind = ControlKind::Custom, .rect = {736, 167, 105, 73}},
    {.name = "imgOcclusal3", .kind = ControlKind::Custom, .rect = {866, 167, 105, 73}},
    {.name = "imgOcclusal4", .kind = ControlKind::Custom, .rect = {996, 167, 105, 73}},

    {.name = "imgProfile", .kind = ControlKind::Custom, .rect = {173, 365, 233, 113}, .hint = "Profile"},
    {.name = "imgProfile1", .kind = ControlKind::Custom, .rect = {48, 509, 105, 73}},
    {.name = "imgProfile2", .kind = ControlKind::Custom, .rect = {173, 509, 105, 73}},
    {.name = "imgProfile3", .kind = ControlKind::Custom, .rect = {298, 509, 105, 73}},
    {.name = "imgProfile4", .kind = ControlKind::Custom, .rect = {424, 509, 105, 73}},

    {.name = "img12Hour", .kind = ControlKind::Custom, .rect = {736, 365, 233, 113}, .hint = "12 o'clock"},
    {.name = "img12Hour1", .kind = ControlKind::Custom, .rect = {606, 509, 105, 73}},
    {.name = "img12Hour2", .kind = ControlKind::Custom, .rect = {736, 509, 105, 73}},
    {.name = "img12Hour3", .kind = ControlKind::Custom, .rect = {866, 509, 105, 73}},
    {.name = "img12Hour4", .kind = ControlKind::Custom, .rect = {996, 509, 105, 73}},
};

using ContourTiles = std::array<const char*, kContourTypeCount>;
// Indexed by the numeric values of the view and the contour, so rows and columns must stay in the
// order of the two enums; otherwise pictures would land on the wrong tiles. A row or name left out
// still compiles and leaves null pointers in the table.
constexpr std::array<ContourTiles, kViewTypeCount> kTileNames{{
    {"imgFrontal", "imgFrontal1", "imgFrontal2", "imgFrontal3", "imgFrontal4"},
    {"imgOcclusal", "imgOcclusal1", "imgOcclusal2", "imgOcclusal3", "imgOcclusal4"},
    {"imgProfile", "imgProfile1", "imgProfile2", "imgProfile3", "imgProfile4"},
    {"img12Hour", "img12Hour1", "img12Hour2", "img12Hour3", "img12Hour4"},
}};

} // namespace

// The span refers to a table with static storage, so it stays valid for the whole run and needs no
// copy.
std::span<const ControlRow> Controls() { return kControls; }

const char* TileName(TOrvoViewType view, TOrvoContourType contour)
{
    // View index 1 and contour index 3 give "imgOcclusal3". An index outside the table makes at()
    // throw std::out_of_range instead of reading past the end.
    return kTileNames.at(std::size_t(view)).at(std::size_t(contour));
}

} // namespace orvo::load_patient_image_design
