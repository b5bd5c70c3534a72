#include "app/form_designs.h"

namespace orvo {

namespace {

// Shown in set-up mode only; the window hides them in overlay mode.
constexpr ControlRow kDesign[] = {
    {.name = "btnHelp", .kind = ControlKind::SkinButton, .rect = {272, 550, 29, 29}, .hint = "Application Help",
     .visible = false},
    {.name = "btnInfo", .kind = ControlKind::SkinButton, .rect = {272, 519, 29, 28},
     .hint = "Application Information", .visible = false},
};

} // namespace

std::span<const ControlRow> MainWindowDesign() { return kDesign; }

} // namespace orvo
