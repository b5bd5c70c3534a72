/*
 * Lays out the annotation window as a constant table, one text box and three flat buttons, with
 * btnCancel given a place but starting invisible.
 */
#include "dialogs/enter_adnotation_design.h"

namespace orvo {

namespace {

// Custom rows: `tag` tells the window which kind to make.
constexpr ControlRow kDesign[] = {
    {.name = "memAdnotation", .kind = ControlKind::Custom, .rect = {9, 14, 196, 60}, .tag = kAnnotationTextBox,
     .font = {"Tahoma", 16, true}},
    {.name = "btnOk", .kind = ControlKind::Custom, .rect = {150, 86, 55, 17}, .tag = kAnnotationFlatButton,
     .caption = "OK"},
    {.name = "btnCancel", .kind = ControlKind::Custom, .rect = {70, 86, 55, 17}, .visible = false,
     .tag = kAnnotationFlatButton, .caption = "CANCEL"},
    {.name = "btnDelete", .kind = ControlKind::Custom, .rect = {9, 86, 55, 17}, .tag = kAnnotationFlatButton,
     .caption = "DELETE"},
};

} // namespace

// The table has static storage, so the returned view stays valid for the whole run.
std::span<const ControlRow> EnterAdnotationDesign() { return kDesign; }

} // namespace orvo
