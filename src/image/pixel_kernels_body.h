#pragma once
// The bodies of the pixel kernels, written once over a vector type V and compiled once per
// instruction set (pixel_kernels_sse2.cpp, pixel_kernels_avx2.cpp). Everything here has
// internal linkage, so each instruction set's copy stays its own: no AVX2 code can be picked by
// the linker for a caller on a CPU without it. The scalar parts are shared by all copies and
// decide the bytes wherever the vectors step aside, so every copy gives the same result.
//
// V provides: Reg, kPixels, load, store, stream, fence, set1, zero, and_, or_, xor_, andNot,
// min8, max8, eq8, eq32, allSet (every 32-bit lane all ones), lanes (a bit for each 32-bit lane
// whose top bit is set), reduceAnd, gather, shl32<N>,
// shr32<N>, shr16<N>, add16, mul16, alphaWords (each 16-bit alpha word spread over its pixel),
// widenLow8, widenHigh8, narrow16.
#include "image/pixel_kernels.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace orvo::detail {
namespace {

constexpr std::uint32_t kAlphaWord = 0xFF000000u;

// ---- scalar parts ----

inline bool inBox(std::uint32_t px, std::uint32_t low, std::uint32_t high)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t c = (px >> shift) & 0xFFu;
        if (c < ((low >> shift) & 0xFFu) || c > ((high >> shift) & 0xFFu))
            return false;
    }
    return true;
}

inline std::uint32_t recolorOne(std::uint32_t px, const RecolorRule& rule)
{
    const std::uint32_t select = (inBox(px, rule.lowA, rule.highA) ? rule.bitsA : 0u)
                               | (inBox(px, rule.lowB, rule.highB) ? rule.bitsB : 0u);
    return px ^ ((px ^ rule.value) & select);
}

// Rounds to nearest, ties to even, as nearbyint does in the default rounding mode, for the
// values a blend gives (0 to 255 and a little): adding 2^52 leaves no fraction, and taking it
// away again gives the integer (the compiler may not fold the two without fast-math). A library
// call per channel would cost more than the rest of the blend.
inline double roundedToEven(double v)
{
    constexpr double kShift = 4503599627370496.0; // 2^52
    return (v + kShift) - kShift;
}

inline std::uint8_t roundedChannel(double v)
{
    const double r = roundedToEven(v);
    return std::uint8_t(r < 0.0 ? 0.0 : (r > 255.0 ? 255.0 : r));
}

// Source over target for one pixel; the opaque and transparent cases give what the general
// formula gives, without the arithmetic.
inline void blendPixel(std::uint32_t& target, std::uint32_t source, bool sourceAlpha, bool targetAlpha)
{
    std::uint8_t d[4], s[4];
    std::memcpy(d, &target, 4);
    std::memcpy(s, &source, 4);
    const int sa = sourceAlpha ? s[3] : 255, da = targetAlpha ? d[3] : 255;
    if (sa == 255) {
        d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = 255;
    } else if (sa == 0) {
        if (da == 0)
            d[0] = s[0], d[1] = s[1], d[2] = s[2];
    } else {
        const double as = sa / 255.0, ad = da / 255.0;
        const double ar = as + ad * (1.0 - as);
        for (int c = 0; c < 3; ++c)
            d[c] = roundedChannel((s[c] * as + d[c] * ad * (1.0 - as)) / ar);
        d[3] = targetAlpha ? std::uint8_t(roundedToEven(ar * 255.0)) : 255;
    }
    std::memcpy(&target, d, 4);
}

inline std::uint32_t premultiplyOne(std::uint32_t rgba)
{
    const std::uint32_t a = rgba >> 24;
    const auto scaled = [a](std::uint32_t c) {
        const std::uint32_t t = c * a;
        return (t + (t >> 8) + 0x80) >> 8;
    };
    return (a << 24) | (scaled(rgba & 0xFFu) << 16) | (scaled((rgba >> 8) & 0xFFu) << 8) | scaled((rgba >> 16) & 0xFFu);
}

inline std::uint32_t swapRedBlueOpaqueOne(std::uint32_t word)
{
    return kAlphaWord | (word & 0x0000FF00u) | ((word >> 16) & 0xFFu) | ((word & 0xFFu) << 16);
}

// ---- vector bodies ----

template <class V>
typename V::Reg inBoxes(typename V::Reg px, typename V::Reg low, typename V::Reg high)
{
    const typename V::Reg bytesIn = V::eq8(V::min8(V::max8(px, low), high), px);
    return V::eq32(bytesIn, V::set1(0xFFFFFFFFu));
}

template <class V>
void recolor(const std::uint32_t* in, std::uint32_t* out, std::size_t count, const RecolorRule& rule)
{
    std::size_t i = 0;
    if (rule.streamStores) // streaming stores need whole aligned vectors
        for (; i < count && (reinterpret_cast<std::uintptr_t>(out + i) % sizeof(typename V::Reg)) != 0; ++i)
            out[i] = recolorOne(in[i], rule);
    const auto lowA = V::set1(rule.lowA), highA = V::set1(rule.highA), bitsA = V::set1(rule.bitsA);
    const auto lowB = V::set1(rule.lowB), highB = V::set1(rule.highB), bitsB = V::set1(rule.bitsB);
    const auto value = V::set1(rule.value);
    const auto step = [&](std::size_t at) {
        const auto px = V::load(in + at);
        const auto select = V::or_(V::and_(inBoxes<V>(px, lowA, highA), bitsA), V::and_(inBoxes<V>(px, lowB, highB), bitsB));
        return V::xor_(px, V::and_(V::xor_(px, value), select));
    };
    if (rule.streamStores) {
        for (; i + V::kPixels <= count; i += V::kPixels)
            V::stream(out + i, step(i));
        V::fence();
    } else {
        for (; i + V::kPixels <= count; i += V::kPixels)
            V::store(out + i, step(i));
    }
    for (; i < count; ++i)
        out[i] = recolorOne(in[i], rule);
}

template <class V>
void mergeRow(const std::uint32_t* source, const int* xs, std::uint32_t* target, std::size_t count, bool sourceAlpha,
              bool targetAlpha)
{
    const auto alpha = V::set1(kAlphaWord), zero = V::zero();
    const auto opaqueSource = sourceAlpha ? zero : alpha;
    constexpr int kAllLanes = (1 << V::kPixels) - 1;
    std::size_t i = 0;
    for (; i + V::kPixels <= count; i += V::kPixels) {
        // Nearest sampling never goes back: a run of consecutive source pixels is one load.
        const bool run = xs[i + V::kPixels - 1] - xs[i] == int(V::kPixels) - 1;
        const auto s = V::or_(run ? V::load(source + xs[i]) : V::gather(source, xs + i), opaqueSource);
        const auto sa = V::and_(s, alpha);
        const auto opaque = V::eq32(sa, alpha), clear = V::eq32(sa, zero);
        if (V::lanes(opaque) == kAllLanes) { // an opaque source: the target takes it
            V::store(target + i, s);
            continue;
        }
        // Opaque lanes take the source; transparent ones give only a transparent target its
        // colour; the others blend, one by one.
        const auto d = V::load(target + i);
        const auto takeSource = targetAlpha ? V::or_(opaque, V::and_(clear, V::eq32(V::and_(d, alpha), zero))) : opaque;
        V::store(target + i, V::or_(V::andNot(takeSource, d), V::and_(takeSource, s)));
        const int blended = ~V::lanes(V::or_(opaque, clear)) & kAllLanes;
        for (std::size_t k = 0; k < V::kPixels; ++k)
            if (blended & (1 << k))
                blendPixel(target[i + k], source[xs[i + k]], sourceAlpha, targetAlpha);
    }
    for (; i < count; ++i)
        blendPixel(target[i], source[xs[i]], sourceAlpha, targetAlpha);
}

template <class V>
std::uint32_t premultiplyRow(const std::uint32_t* in, std::uint32_t* out, std::size_t count)
{
    const auto alpha = V::set1(kAlphaWord), greenAlpha = V::set1(0xFF00FF00u), lowByte = V::set1(0xFFu);
    const auto half = V::set1(0x00800080u);
    auto every = V::set1(0xFFFFFFFFu);
    const auto scale = [&](typename V::Reg channels) {
        const auto t = V::mul16(channels, V::alphaWords(channels)); // at most 255 * 255: no overflow below
        return V::template shr16<8>(V::add16(V::add16(t, V::template shr16<8>(t)), half));
    };
    std::size_t x = 0;
    for (; x + V::kPixels <= count; x += V::kPixels) {
        const auto rgba = V::load(in + x);
        every = V::and_(every, rgba);
        const auto argb = V::or_(V::and_(rgba, greenAlpha), V::or_(V::template shl32<16>(V::and_(rgba, lowByte)),
                                                                   V::and_(V::template shr32<16>(rgba), lowByte)));
        // Opaque pixels, the common case of a photo, are what they are.
        if (V::allSet(V::eq32(V::and_(rgba, alpha), alpha))) {
            V::store(out + x, argb);
            continue;
        }
        const auto scaled = V::narrow16(scale(V::widenLow8(argb)), scale(V::widenHigh8(argb)));
        // The alpha byte was scaled by itself above; it keeps its own value.
        V::store(out + x, V::or_(V::andNot(alpha, scaled), V::and_(argb, alpha)));
    }
    std::uint32_t all = V::reduceAnd(every);
    for (; x < count; ++x) {
        all &= in[x];
        out[x] = premultiplyOne(in[x]);
    }
    return all;
}

template <class V>
void swapRedBlueOpaque(const std::uint32_t* in, std::uint32_t* out, std::size_t count)
{
    const auto alpha = V::set1(kAlphaWord), green = V::set1(0x0000FF00u), lowByte = V::set1(0xFFu);
    std::size_t x = 0;
    for (; x + V::kPixels <= count; x += V::kPixels) {
        const auto w = V::load(in + x);
        V::store(out + x, V::or_(V::or_(alpha, V::and_(w, green)),
                                 V::or_(V::and_(V::template shr32<16>(w), lowByte),
                                        V::template shl32<16>(V::and_(w, lowByte)))));
    }
    for (; x < count; ++x)
        out[x] = swapRedBlueOpaqueOne(in[x]);
}

template <class V>
constexpr PixelKernels kernelsOf(const char* name)
{
    return PixelKernels{name, &recolor<V>, &mergeRow<V>, &premultiplyRow<V>, &swapRedBlueOpaque<V>};
}

} // namespace
} // namespace orvo::detail
