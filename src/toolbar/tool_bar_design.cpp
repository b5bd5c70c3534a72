#include "toolbar/tool_bar_design.h"

namespace orvo::tool_bar_design {

namespace {

using K = ControlKind;

// Buttons are skinned under their name without "btn"; the four view buttons (tag 1) keep the
// pictures the wizard builds for them.
constexpr ControlRow kControls[] = {
    {.name = "btnLoad", .kind = K::SkinButton, .rect = {89, 169, 39, 38}, .hint = "Load Orvo Divuvev Project"},
    {.name = "btnSave", .kind = K::SkinButton, .rect = {58, 209, 38, 37}, .hint = "Save Orvo Divuvev Project",
     .enabled = false},
    {.name = "btnLock", .kind = K::SkinButton, .rect = {24, 881, 47, 46}, .hint = "Lock workplace", .enabled = false,
     .visible = false},
    {.name = "btnOk", .kind = K::SkinButton, .rect = {78, 758, 56, 56}, .hint = "Finalize preparation",
     .enabled = false, .visible = false},
    {.name = "btnUnLock", .kind = K::SkinButton, .rect = {84, 881, 46, 46}, .hint = "Unlock workplace",
     .enabled = false, .visible = false},
    {.name = "btnApply", .kind = K::SkinButton, .rect = {27, 706, 56, 56}, .hint = "Apply current modifications",
     .enabled = false, .visible = false},
    {.name = "btnNew", .kind = K::SkinButton, .rect = {30, 169, 38, 38}, .hint = "New Orvo Divuvev Project"},
    {.name = "btnColor", .kind = K::SkinButton, .rect = {25, 807, 34, 33}, .hint = "Select Contour Color",
     .enabled = false},
    {.name = "btnAnnotation", .kind = K::SkinButton, .rect = {60, 841, 33, 32}, .hint = "Add Marker To Image",
     .enabled = false, .groupIndex = 33, .allowAllUp = true},
    {.name = "btnPrint", .kind = K::SkinButton, .rect = {24, 276, 47, 47}, .hint = "Take Screen Snapshot"},
    {.name = "btnMinimize", .kind = K::SkinButton, .rect = {94, 7, 24, 24}, .hint = "Minimize Application"},
    {.name = "btnFrontal", .kind = K::SkinButton, .rect = {8, 343, 70, 70}, .hint = "Vestibular View",
     .enabled = false, .groupIndex = 2, .allowAllUp = true, .tag = 1},
    {.name = "btnProfile", .kind = K::SkinButton, .rect = {71, 387, 70, 70}, .hint = "Profile View",
     .enabled = false, .groupIndex = 2, .allowAllUp = true, .tag = 1},
    {.name = "btnOcclusal", .kind = K::SkinButton, .rect = {9, 440, 70, 70}, .hint = "Occlusal View",
     .enabled = false, .groupIndex = 2, .allowAllUp = true, .tag = 1},
    {.name = "btn12Hour", .kind = K::SkinButton, .rect = {71, 484, 70, 70}, .hint = "12 o'clock View",
     .enabled = false, .groupIndex = 2, .allowAllUp = true, .tag = 1},
    {.name = "btnClose", .kind = K::SkinButton, .rect = {119, 7, 24, 24}, .hint = "Close Application"},
    {.name = "btnShowPrint", .kind = K::SkinButton, .rect = {84, 276, 47, 47}, .hint = "Preview Snapshots",
     .enabled = false},
    {.name = "btnBack", .kind = K::SkinButton, .rect = {24, 559, 47, 47}, .hint = "Back from current wizard",
     .enabled = false},
    {.name = "btnNext", .kind = K::SkinButton, .rect = {84, 559, 47, 47}, .hint = "Next on current wizard",
     .enabled = false},
    {.name = "lbSlideCaption", .kind = K::Label, .rect = {18, 620, 73, 16}, .caption = "Transparency",
     .font = {"Century Gothic", 11}, .textColor = 0xFF1C3455},
    {.name = "lbThinckness", .kind = K::Label, .rect = {18, 661, 48, 16}, .caption = "Thickness",
     .font = {"Century Gothic", 11}, .textColor = 0xFF1C3455},
    {.name = "btnExport", .kind = K::SkinButton, .rect = {84, 276, 47, 47}, .hint = "Export Snapshots",
     .visible = false},
    {.name = "btnUnGroup", .kind = K::SkinButton, .rect = {27, 706, 56, 56}, .hint = "Ungroup all layers",
     .enabled = false},
    {.name = "btnGroup", .kind = K::SkinButton, .rect = {78, 758, 56, 56}, .hint = "Group all layers",
     .enabled = false},
    {.name = "slider", .kind = K::GaugeBar, .rect = {8, 639, 132, 13}, .rangeMin = 0, .rangeMax = 255,
     .position = 255},
    {.name = "slideThickness", .kind = K::GaugeBar, .rect = {9, 678, 132, 13}, .rangeMin = 0, .rangeMax = 40,
     .position = 40},
};

constexpr DesignRect kCollapsedMinimize = {28, 12, 24, 24};
constexpr DesignRect kCollapsedClose = {58, 12, 24, 24};

} // namespace

std::span<const ControlRow> Controls() { return kControls; }

const DesignRect* CollapsedPlace(std::string_view controlName)
{
    if (controlName == "btnMinimize")
        return &kCollapsedMinimize;
    if (controlName == "btnClose")
        return &kCollapsedClose;
    return nullptr;
}

} // namespace orvo::tool_bar_design
