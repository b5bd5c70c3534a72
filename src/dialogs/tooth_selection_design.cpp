#include "dialogs/tooth_selection_design.h"

namespace orvo {

namespace {

// Each tooth button is a toggle of its own (its group is its tooth number) that may be released
// again; all are hidden until a view shows its teeth. Sizes are those of the tooth pictures.
constexpr ControlRow tooth(std::string_view name, int group, int x, int y, int width, int height)
{
    return {.name = name, .kind = ControlKind::SkinButton, .rect = {x, y, width, height}, .visible = false,
            .groupIndex = group, .allowAllUp = true};
}

constexpr DesignFont kNumberFont{"Myriad Pro", 19, true};

constexpr ControlRow number(std::string_view name, std::string_view caption, int x, int y)
{
    return {.name = name, .kind = ControlKind::Label, .rect = {x, y, 30, 24}, .visible = false, .caption = caption,
            .font = kNumberFont};
}

constexpr ControlRow kDesign[] = {
    // Upper jaw, the patient's right (15) to left (25).
    tooth("btntooth15", 15, 9, 35, 29, 38),
    tooth("btntooth14", 14, 42, 33, 30, 40),
    tooth("btnTooth13", 13, 79, 30, 30, 46),
    tooth("btnTooth12", 12, 116, 32, 28, 42),
    tooth("btnTooth11", 11, 148, 30, 35, 46),
    tooth("btntooth21", 21, 187, 30, 35, 46),
    tooth("btntooth22", 22, 225, 32, 28, 42),
    tooth("btntooth23", 23, 257, 30, 30, 46),
    tooth("btntooth24", 24, 294, 33, 30, 40),
    tooth("btntooth25", 25, 332, 35, 29, 38),
    // Lower jaw, 45 to 35.
    tooth("btntooth45", 45, 8, 88, 29, 38),
    tooth("btntooth44", 44, 46, 86, 30, 40),
    tooth("btntooth43", 43, 84, 84, 28, 44),
    tooth("btntooth42", 42, 121, 87, 26, 41),
    tooth("btntooth41", 41, 155, 87, 24, 40),
    tooth("btntooth31", 31, 190, 87, 24, 40),
    tooth("btntooth32", 32, 224, 86, 26, 41),
    tooth("btntooth33", 33, 261, 84, 28, 44),
    tooth("btntooth34", 34, 297, 86, 30, 40),
    tooth("btntooth35", 35, 335, 88, 29, 38),
    // The numbers above the upper teeth and below the lower ones.
    number("lbTooth15", "15", 8, 4),
    number("lbTooth14", "14", 46, 4),
    number("lbTooth13", "13", 82, 4),
    number("lbTooth12", "12", 117, 4),
    number("lbTooth11", "11", 154, 4),
    number("lbTooth21", "21", 193, 4),
    number("lbTooth22", "22", 227, 4),
    number("lbTooth23", "23", 263, 4),
    number("lbTooth24", "24", 300, 4),
    number("lbTooth25", "25", 335, 4),
    number("lbTooth45", "45", 8, 134),
    number("lbTooth44", "44", 50, 134),
    number("lbTooth43", "43", 87, 134),
    number("lbTooth42", "42", 123, 134),
    number("lbTooth41", "41", 155, 134),
    number("lbTooth31", "31", 190, 134),
    number("lbTooth32", "32", 225, 134),
    number("lbTooth33", "33", 264, 134),
    number("lbTooth34", "34", 301, 134),
    number("lbTooth35", "35", 336, 134),
};

} // namespace

std::span<const ControlRow> ToothSelectionDesign() { return kDesign; }

} // namespace orvo
