#include "app/form_designs.h"

namespace orvo {

namespace {

// Application-workspace grey on black, over the splash picture.
constexpr ControlRow kDesign[] = {
    {.name = "lbLoading", .kind = ControlKind::Label, .rect = {534, 27, 37, 13}, .caption = "Loading",
     .font = {"Tahoma", 11}, .textColor = 0xFFABABAB, .backColor = 0xFF000000},
};

} // namespace

std::span<const ControlRow> SplashWindowDesign() { return kDesign; }

} // namespace orvo
