#pragma once
// The hot pixel loops of the picture core, one table of them per instruction set: SSE2 (every
// x86-64 CPU) and AVX2 (twice the pixels a vector), chosen once at run time for the CPU the
// program runs on. Every table gives the same bytes; the operations above (color_range.h,
// merge.h) and the surface's picture preparation call through pixelKernels().
//
// Pixels are 32-bit words read little-endian: a picture's bytes R, G, B, A are 0xAABBGGRR.
#include <cstddef>
#include <cstdint>

namespace orvo::detail {

// Two colour boxes, each with the bits of a pixel it replaces by `value`'s: a pixel inside box A
// takes value's bits under bitsA, one inside box B those under bitsB (a pixel inside both, the
// union). A box is given as the smallest and largest byte of each lane (R, G, B, A in a word's
// byte order); a lane whose smallest byte is above its largest matches nothing.
struct RecolorRule {
    std::uint32_t lowA = 0xFFFFFFFFu, highA = 0, bitsA = 0;
    std::uint32_t lowB = 0xFFFFFFFFu, highB = 0, bitsB = 0;
    std::uint32_t value = 0;
    // Write past the caches: for results far larger than the caches, which nobody reads at once.
    bool streamStores = false;
};

struct PixelKernels {
    const char* name;
    // out[i] = in[i] with the rule applied; out may be in.
    void (*recolor)(const std::uint32_t* in, std::uint32_t* out, std::size_t count, const RecolorRule& rule);
    // Source over target for one row of the target: target pixel i takes source pixel xs[i]
    // (merge.h gives the arithmetic). Without alpha a source counts as opaque and the target
    // stays opaque.
    void (*mergeRow)(const std::uint32_t* source, const int* xs, std::uint32_t* target, std::size_t count,
                     bool sourceAlpha, bool targetAlpha);
    // R, G, B, A words into Qt's premultiplied 0xAARRGGBB (each channel c becomes
    // (t + (t >> 8) + 0x80) >> 8 with t = c × alpha); returns the AND of the input words.
    std::uint32_t (*premultiplyRow)(const std::uint32_t* in, std::uint32_t* out, std::size_t count);
    // Swaps the first and third byte of every word and sets the fourth to 255: R, G, B, A
    // words into Qt's opaque 0xFFRRGGBB and back. out may be in.
    void (*swapRedBlueOpaque)(const std::uint32_t* in, std::uint32_t* out, std::size_t count);
};

// The table for this CPU.
const PixelKernels& pixelKernels();
// Each table by itself, for tests and benchmarks; avx2PixelKernels() is null on a CPU without
// AVX2.
const PixelKernels& sse2PixelKernels();
const PixelKernels* avx2PixelKernels();

} // namespace orvo::detail
