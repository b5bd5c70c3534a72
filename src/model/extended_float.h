#pragma once
// The 80-bit extended-precision float of the project file: a 64-bit significand with an explicit
// integer bit, then a 15-bit biased exponent and the sign, little-endian.
#include <array>
#include <cstdint>

namespace orvo {

using ExtendedBytes = std::array<std::uint8_t, 10>;

// Exact: every double is an extended value.
ExtendedBytes EncodeExtended(double value);
// Rounded to the nearest double; infinities and NaNs stay what they are.
double DecodeExtended(const ExtendedBytes& bytes);

} // namespace orvo
