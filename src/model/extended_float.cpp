/*
 * Converts between double and a ten-byte extended float: eight bytes of significand, lowest first,
 * then the exponent with the sign in its top bit. Working on the bits needs no long double. Every
 * finite double is encoded exactly, while decoding rounds the 64-bit significand to what a double
 * holds.
 */
#include "model/extended_float.h"

#include <cmath>
#include <cstring>

namespace orvo {

namespace {
constexpr int kExtendedBias = 16383;
constexpr int kDoubleBias = 1023;
constexpr std::uint16_t kMaxExponent = 0x7FFF;
constexpr std::uint64_t kIntegerBit = std::uint64_t(1) << 63;

ExtendedBytes pack(bool negative, std::uint16_t exponent, std::uint64_t significand)
{
    ExtendedBytes bytes{};
    for (int i = 0; i < 8; ++i)
        bytes[std::size_t(i)] = std::uint8_t(significand >> (8 * i));
    const std::uint16_t top = std::uint16_t(exponent | (negative ? 0x8000 : 0));
    bytes[8] = std::uint8_t(top);
    bytes[9] = std::uint8_t(top >> 8);
    return bytes;
}
} // namespace

ExtendedBytes EncodeExtended(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int exponent = int((bits >> 52) & 0x7FF);
    std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);

    if (exponent == 0x7FF) // infinity keeps an empty fraction, a NaN a non-empty one
        return pack(negative, kMaxExponent, kIntegerBit | (fraction << 11));
    if (exponent == 0 && fraction == 0)
        return pack(negative, 0, 0);
    if (exponent == 0) { // subnormal double: normalise, the extended range holds it
        int shift = 0;
        // Moves the leading 1 up to bit 52, so the shift by 11 lands it on the integer bit. The
        // smallest double has fraction 1: 52 shifts, exponent -1074.
        while ((fraction & (std::uint64_t(1) << 52)) == 0) {
            fraction <<= 1;
            ++shift;
        }
        const int e = 1 - kDoubleBias - shift;
        return pack(negative, std::uint16_t(e + kExtendedBias), fraction << 11);
    }
    const int e = exponent - kDoubleBias;
    // The integer bit, implied in a double, is stored here. 1.0 becomes seven zero bytes, then 80
    // FF 3F.
    return pack(negative, std::uint16_t(e + kExtendedBias), kIntegerBit | (fraction << 11));
}

double DecodeExtended(const ExtendedBytes& bytes)
{
    std::uint64_t significand = 0;
    for (int i = 7; i >= 0; --i)
        significand = (significand << 8) | bytes[std::size_t(i)];
    const std::uint16_t top = std::uint16_t(bytes[8] | (bytes[9] << 8));
    const bool negative = (top & 0x8000) != 0;
    const int exponent = top & 0x7FFF;

    double magnitude = 0.0;
    if (exponent == kMaxExponent) {
        // The shift drops the integer bit, so the fraction alone tells infinity from NaN.
        magnitude = (significand << 1) == 0 ? HUGE_VAL : std::nan("");
    } else {
        // A zero exponent means the smallest one, without an implicit integer bit.
        const int e = (exponent == 0 ? 1 : exponent) - kExtendedBias - 63;
        // The significand is taken as a whole number, hence the extra 63 in the exponent: 1.0 is
        // 2^63 scaled by 2^-63. ldexp gives infinity for values too large for a double.
        magnitude = std::ldexp(static_cast<double>(significand), e);
    }
    // Negating the magnitude keeps the sign of a negative zero.
    return negative ? -magnitude : magnitude;
}

} // namespace orvo
