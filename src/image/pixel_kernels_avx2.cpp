// The pixel kernels for AVX2: eight pixels a vector. Only the functions of this file are
// compiled for AVX2 (the target pragma below comes after every library header), so nothing
// AVX2 leaks into code that runs before the CPU was asked (pixel_kernels.cpp).
#include <cmath>
#include <cstdint>
#include <cstring>

#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "image/pixel_kernels_body.h"

namespace orvo::detail {
namespace {

struct Avx2 {
    using Reg = __m256i;
    static constexpr std::size_t kPixels = 8;
    static Reg load(const std::uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static void store(std::uint32_t* p, Reg v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    static void stream(std::uint32_t* p, Reg v) { _mm256_stream_si256(reinterpret_cast<__m256i*>(p), v); }
    static void fence() { _mm_sfence(); }
    static Reg set1(std::uint32_t v) { return _mm256_set1_epi32(int(v)); }
    static Reg zero() { return _mm256_setzero_si256(); }
    static Reg and_(Reg a, Reg b) { return _mm256_and_si256(a, b); }
    static Reg or_(Reg a, Reg b) { return _mm256_or_si256(a, b); }
    static Reg xor_(Reg a, Reg b) { return _mm256_xor_si256(a, b); }
    static Reg andNot(Reg a, Reg b) { return _mm256_andnot_si256(a, b); } // ~a & b
    static Reg min8(Reg a, Reg b) { return _mm256_min_epu8(a, b); }
    static Reg max8(Reg a, Reg b) { return _mm256_max_epu8(a, b); }
    static Reg eq8(Reg a, Reg b) { return _mm256_cmpeq_epi8(a, b); }
    static Reg eq32(Reg a, Reg b) { return _mm256_cmpeq_epi32(a, b); }
    static bool allSet(Reg v) { return _mm256_movemask_epi8(v) == -1; }
    static int lanes(Reg v) { return _mm256_movemask_ps(_mm256_castsi256_ps(v)); }
    static std::uint32_t reduceAnd(Reg v)
    {
        const __m128i half = _mm_and_si128(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
        alignas(16) std::uint32_t lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), half);
        return lanes[0] & lanes[1] & lanes[2] & lanes[3];
    }
    static Reg gather(const std::uint32_t* base, const int* index)
    {
        return _mm256_i32gather_epi32(reinterpret_cast<const int*>(base),
                                      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(index)), 4);
    }
    template <int N> static Reg shl32(Reg v) { return _mm256_slli_epi32(v, N); }
    template <int N> static Reg shr32(Reg v) { return _mm256_srli_epi32(v, N); }
    template <int N> static Reg shr16(Reg v) { return _mm256_srli_epi16(v, N); }
    static Reg add16(Reg a, Reg b) { return _mm256_add_epi16(a, b); }
    static Reg mul16(Reg a, Reg b) { return _mm256_mullo_epi16(a, b); }
    static Reg alphaWords(Reg v)
    {
        return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    }
    // Within each 128-bit half, as unpack and pack work: narrow16(widenLow8(v), widenHigh8(v))
    // gives the pixels back in their order.
    static Reg widenLow8(Reg v) { return _mm256_unpacklo_epi8(v, _mm256_setzero_si256()); }
    static Reg widenHigh8(Reg v) { return _mm256_unpackhi_epi8(v, _mm256_setzero_si256()); }
    static Reg narrow16(Reg low, Reg high) { return _mm256_packus_epi16(low, high); }
};

const PixelKernels kAvx2 = kernelsOf<Avx2>("AVX2");

} // namespace

const PixelKernels& avx2PixelKernelsUnchecked()
{
    return kAvx2;
}

} // namespace orvo::detail

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
