/*
 * Places the information picture's click areas: three side by side at y 310 and a large one above.
 * Their names are the keys by which the window fetches them.
 */
#include "app/form_designs.h"

namespace orvo {

namespace {

// Click areas over the picture; they draw nothing.
constexpr ControlRow kDesign[] = {
    {.name = "brellAddr", .kind = ControlKind::Custom, .rect = {269, 310, 113, 19}, .hint = "Brell Dentistry products"},
    {.name = "orvoAddr", .kind = ControlKind::Custom, .rect = {0, 52, 369, 141}, .hint = "Official Orvo Web Site"},
    {.name = "brellWeb", .kind = ControlKind::Custom, .rect = {46, 310, 182, 19}, .hint = "Brell Dentistry web site"},
    {.name = "orvoWeb", .kind = ControlKind::Custom, .rect = {424, 310, 145, 19}, .hint = "Orvo Divuvev web site"},
};

} // namespace

// The span stays valid throughout, as the table is static.
std::span<const ControlRow> InformationWindowDesign() { return kDesign; }

} // namespace orvo
