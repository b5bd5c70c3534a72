#pragma once
// orvo::VectorObject — one vector object of the drawing surface. The program uses them as the
// annotation markers: a small picture with an 8-bit text whose label the main window draws.
//
// Positions and sizes are surface-picture pixels (the pixels of layer 0's picture), like the
// layers' PosX/PosY. This header needs no widgets, so the byte format can be fuzzed on its own.
#include "image/bitmap.h"
#include "image/color.h"

#include <cstdint>
#include <string>

namespace orvo {

// The object kinds the surface draws. The program only ever makes bitmap objects.
enum class ObjectKind : std::uint8_t { Bitmap = 0 };

// Where an object's label sits. The program uses it as the show-label flag: the main window
// draws a marker's label only while it is ielBegin.
enum class LabelPosition : std::uint8_t { ielBegin = 0, ielEnd = 1 };

// Style flags of an object (bit set in VectorObject::style).
namespace ObjectStyle {
inline constexpr std::uint32_t Selectable = 1u << 0;
inline constexpr std::uint32_t Moveable = 1u << 1;
inline constexpr std::uint32_t Sizeable = 1u << 2;
inline constexpr std::uint32_t Visible = 1u << 3;
inline constexpr std::uint32_t HideGrips = 1u << 4;
inline constexpr std::uint32_t All = Selectable | Moveable | Sizeable | Visible | HideGrips;
} // namespace ObjectStyle

// Font style flags (bit set in VectorObject::fontStyle).
namespace FontStyle {
inline constexpr std::uint32_t Bold = 1u << 0;
inline constexpr std::uint32_t Italic = 1u << 1;
inline constexpr std::uint32_t Underline = 1u << 2;
inline constexpr std::uint32_t StrikeOut = 1u << 3;
inline constexpr std::uint32_t All = Bold | Italic | Underline | StrikeOut;
} // namespace FontStyle

struct VectorObject {
    ObjectKind kind = ObjectKind::Bitmap;
    Bitmap bitmap; // what a bitmap object shows, stretched to width × height
    std::uint32_t style = ObjectStyle::Selectable | ObjectStyle::Moveable | ObjectStyle::Visible;
    bool memoHasBitmap = true;
    Color memoBorderColor = makeColor(0, 0, 128); // navy
    bool softShadow = false;

    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    // UTF-8; lines are separated by "\r\n".
    std::string text;
    LabelPosition labelPosition = LabelPosition::ielBegin;

    std::string fontName = "Arial"; // UTF-8
    std::uint32_t fontStyle = 0;
    int fontHeight = 12; // pixels

    bool isVisible() const { return (style & ObjectStyle::Visible) != 0; }

    friend bool operator==(const VectorObject&, const VectorObject&) = default;
};

} // namespace orvo
