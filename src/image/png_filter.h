#pragma once
// PNG row filters (the five of the PNG format and the usual adaptive choice among them).
#include <cstddef>
#include <cstdint>

namespace orvo::detail {

enum class PngFilter : std::uint8_t { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4, Adaptive = 5 };

// Writes the filter-type byte and the filtered row (rowBytes bytes) to out (rowBytes + 1 bytes).
// prev is the previous raw row, or null for the first row; bpp is bytes per pixel. Adaptive
// picks, per row, the filter with the smallest sum of absolute signed bytes; `scratch` must then
// hold 4 × (rowBytes + 1) bytes.
void filterPngRow(PngFilter filter, const std::uint8_t* row, const std::uint8_t* prev, std::size_t rowBytes,
                  int bpp, std::uint8_t* out, std::uint8_t* scratch);

} // namespace orvo::detail
