#pragma once
// The PNG encoder's knobs, for the encoder itself and for measuring alternatives.
#include "image/bitmap.h"
#include "image/png_filter.h"

#include <cstdint>
#include <vector>

namespace orvo::detail {

struct PngEncodeSettings {
    int zlibLevel = 6;
    int zlibStrategy = 0; // Z_DEFAULT_STRATEGY
    PngFilter filter = PngFilter::None;
};

// What encodePng uses for this picture: photos (no alpha) fast, drawings (alpha) compact.
PngEncodeSettings pngSettingsFor(const Bitmap& bitmap);

std::vector<std::uint8_t> encodePngWith(const Bitmap& bitmap, const PngEncodeSettings& settings);

} // namespace orvo::detail
