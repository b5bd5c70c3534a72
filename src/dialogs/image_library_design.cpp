#include "dialogs/image_library_design.h"

namespace orvo {

namespace {

// The mark pictures are drawn by the strip itself at kThumbnailDesign.markBox, so they need no
// controls; the "Select All Screenshots" LED and its label are shown, as the export is offered.
constexpr ControlRow kDesign[] = {
    {.name = "imageLib", .kind = ControlKind::Custom, .rect = {8, 27, 949, 117}},
    {.name = "imageView", .kind = ControlKind::Custom, .rect = {8, 149, 950, 499}},
    {.name = "Label1", .kind = ControlKind::Label, .rect = {29, 5, 240, 16}, .caption = "Select All Screenshots",
     .font = {"Tahoma", 13}},
    {.name = "btnSelAll", .kind = ControlKind::CheckLed, .rect = {8, 5, 16, 16}, .hint = "Select All Screenshots"},
};

} // namespace

std::span<const ControlRow> ImageLibraryDesign() { return kDesign; }

} // namespace orvo
