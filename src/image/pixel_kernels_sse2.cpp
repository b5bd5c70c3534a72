// The pixel kernels for SSE2, which every x86-64 CPU has: four pixels a vector.
#include <cmath>
#include <cstdint>
#include <cstring>

#include <emmintrin.h>

#include "image/pixel_kernels_body.h"

namespace orvo::detail {
namespace {

// Gives the shared kernel templates their four-pixel vector operations as thin wrappers over SSE2
// intrinsics. kernelsOf instantiates each loop with this type and collects the function pointers
// in one constant table, which pixelKernels() falls back to when the CPU lacks AVX2. No state is
// kept, so threads can share the table.
struct Sse2 {
    using Reg = __m128i;
    static constexpr std::size_t kPixels = 4;
    static Reg load(const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void store(std::uint32_t* p, Reg v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    // Faults unless p is 16-byte aligned; recolor gets there by handling leading pixels one at a
    // time.
    static void stream(std::uint32_t* p, Reg v) { _mm_stream_si128(reinterpret_cast<__m128i*>(p), v); }
    static void fence() { _mm_sfence(); }
    static Reg set1(std::uint32_t v) { return _mm_set1_epi32(int(v)); }
    static Reg zero() { return _mm_setzero_si128(); }
    static Reg and_(Reg a, Reg b) { return _mm_and_si128(a, b); }
    static Reg or_(Reg a, Reg b) { return _mm_or_si128(a, b); }
    static Reg xor_(Reg a, Reg b) { return _mm_xor_si128(a, b); }
    static Reg andNot(Reg a, Reg b) { return _mm_andnot_si128(a, b); } // ~a & b
    static Reg min8(Reg a, Reg b) { return _mm_min_epu8(a, b); }
    static Reg max8(Reg a, Reg b) { return _mm_max_epu8(a, b); }
    static Reg eq8(Reg a, Reg b) { return _mm_cmpeq_epi8(a, b); }
    static Reg eq32(Reg a, Reg b) { return _mm_cmpeq_epi32(a, b); }
    // One mask bit per byte, 16 in all, so full is 0xFFFF here and not -1.
    static bool allSet(Reg v) { return _mm_movemask_epi8(v) == 0xFFFF; }
    static int lanes(Reg v) { return _mm_movemask_ps(_mm_castsi128_ps(v)); }
    static std::uint32_t reduceAnd(Reg v)
    {
        alignas(16) std::uint32_t lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v);
        return lanes[0] & lanes[1] & lanes[2] & lanes[3];
    }
    static Reg gather(const std::uint32_t* base, const int* index)
    {
        // SSE2 has no gather instruction, hence four scalar reads. The arguments run from the
        // highest lane down, so index[0] lands in lane 0, as mergeRow expects.
        return _mm_set_epi32(int(base[index[3]]), int(base[index[2]]), int(base[index[1]]), int(base[index[0]]));
    }
    template <int N> static Reg shl32(Reg v) { return _mm_slli_epi32(v, N); }
    template <int N> static Reg shr32(Reg v) { return _mm_srli_epi32(v, N); }
    template <int N> static Reg shr16(Reg v) { return _mm_srli_epi16(v, N); }
    static Reg add16(Reg a, Reg b) { return _mm_add_epi16(a, b); }
    static Reg mul16(Reg a, Reg b) { return _mm_mullo_epi16(a, b); }
    static Reg alphaWords(Reg v)
    {
        // Each shuffle touches one half, that is one widened pixel: words B, G, R, A become A, A,
        // A, A.
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    }
    static Reg widenLow8(Reg v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
    static Reg widenHigh8(Reg v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
    // Saturates to 0..255, and low must come first to keep pixel order.
    static Reg narrow16(Reg low, Reg high) { return _mm_packus_epi16(low, high); }
};

const PixelKernels kSse2 = kernelsOf<Sse2>("SSE2");

} // namespace

const PixelKernels& sse2PixelKernels()
{
    return kSse2;
}

} // namespace orvo::detail
