#pragma once
// A photo's EXIF orientation as the turn that makes it upright: mirror (left to right) and flip
// (top to bottom) first, then a quarter turn clockwise. The eight EXIF values are the eight
// combinations.
#include <cstddef>
#include <cstdint>

namespace orvo {

struct Orientation {
    bool mirror = false;
    bool flip = false;
    bool quarterTurn = false;
    bool isUpright() const { return !mirror && !flip && !quarterTurn; }
};

namespace detail {

// Puts rows [firstRow, endRow) of a width × height picture of 32-bit pixels (`rows` points at
// row firstRow, rows `stride` bytes apart) where `orientation` takes them in the turned picture
// (`target`, rows `targetStride` bytes apart; width × height or, with a quarter turn,
// height × width). Bands of rows placed by different threads touch different target pixels.
void placeTurnedRows(const std::uint8_t* rows, std::size_t stride, int width, int height, int firstRow, int endRow,
                     Orientation orientation, std::uint8_t* target, std::size_t targetStride);

} // namespace detail
} // namespace orvo
