#pragma once
// PNG the way a plain libpng program does it: the baselines of the project-file benchmarks.
#include "image/bitmap.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace orvo::bench {

// libpng's default settings (compression level, adaptive filters), one thread.
std::vector<std::uint8_t> encodeWithLibpngDefaults(const Bitmap& bitmap);
// Decodes 8-bit RGB or RGBA into a new buffer of 4 bytes per pixel.
std::unique_ptr<std::uint8_t[]> decodeWithLibpng(const std::vector<std::uint8_t>& png);

} // namespace orvo::bench
