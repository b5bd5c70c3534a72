#pragma once
// Colours as the program stores them: a 32-bit value 0x00BBGGRR (red in the lowest byte), the
// layout the project file keeps. Bitmaps hold bytes in R, G, B, A order.
#include <cstdint>

namespace orvo {

using Color = std::uint32_t;

constexpr std::uint8_t colorRed(Color c) { return static_cast<std::uint8_t>(c & 0xFF); }
constexpr std::uint8_t colorGreen(Color c) { return static_cast<std::uint8_t>((c >> 8) & 0xFF); }
constexpr std::uint8_t colorBlue(Color c) { return static_cast<std::uint8_t>((c >> 16) & 0xFF); }
constexpr Color makeColor(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return Color(r) | (Color(g) << 8) | (Color(b) << 16);
}

// One pixel of a Bitmap, in memory order.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

} // namespace orvo
