#include "image/orientation.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvo::detail {

namespace {

// Target rows written together: their runs of one band's columns stay in the caches until whole.
constexpr int kColumnsTogether = 32;

inline std::uint32_t pixelAt(const std::uint8_t* row, int x)
{
    std::uint32_t word;
    std::memcpy(&word, row + std::size_t(x) * 4, 4);
    return word;
}

} // namespace

void placeTurnedRows(const std::uint8_t* rows, std::size_t stride, int width, int height, int firstRow, int endRow,
                     Orientation o, std::uint8_t* target, std::size_t targetStride)
{
    const int count = endRow - firstRow;
    if (count <= 0 || width <= 0)
        return;
    // Source (x, y) goes to (x', y') = mirrored and flipped, then with a quarter turn to
    // (height − 1 − y', x').
    if (!o.quarterTurn) {
        for (int i = 0; i < count; ++i) {
            const std::uint8_t* from = rows + std::size_t(i) * stride;
            const int y = firstRow + i;
            std::uint8_t* to = target + std::size_t(o.flip ? height - 1 - y : y) * targetStride;
            if (!o.mirror) {
                std::memcpy(to, from, std::size_t(width) * 4);
                continue;
            }
            for (int x = 0; x < width; ++x)
                std::memcpy(to + std::size_t(width - 1 - x) * 4, from + std::size_t(x) * 4, 4);
        }
        return;
    }
    // With a quarter turn, source row y becomes target column height − 1 − y' and source column x
    // target row x'. The band's rows are one run of target columns: [lowColumn, lowColumn + count);
    // target column lowColumn + c holds band row c with a flip, band row count − 1 − c without
    // (the turn puts the bottom row on the left).
    const int lowColumn = o.flip ? firstRow : height - endRow;
    const auto bandRow = [&](int c) { return rows + std::size_t(o.flip ? c : count - 1 - c) * stride; };
    const auto targetRow = [&](int x) {
        return target + std::size_t(o.mirror ? width - 1 - x : x) * targetStride + std::size_t(lowColumn) * 4;
    };
#if defined(__SSE2__)
    // Blocks of 4 × 4 pixels, transposed in registers, taken a run of columns at a time so that
    // the target rows' runs are written whole while their cache lines are at hand.
    const int whole = count / 4 * 4;
    for (int x0 = 0; x0 < width; x0 += kColumnsTogether) {
        const int x1 = std::min(width, x0 + kColumnsTogether);
        for (int c0 = 0; c0 < whole; c0 += 4) {
            const std::uint8_t* in[4] = {bandRow(c0), bandRow(c0 + 1), bandRow(c0 + 2), bandRow(c0 + 3)};
            int x = x0;
            for (; x + 4 <= x1; x += 4) {
                __m128i r[4];
                for (int k = 0; k < 4; ++k)
                    r[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in[k] + std::size_t(x) * 4));
                const __m128i t0 = _mm_unpacklo_epi32(r[0], r[1]), t1 = _mm_unpacklo_epi32(r[2], r[3]);
                const __m128i t2 = _mm_unpackhi_epi32(r[0], r[1]), t3 = _mm_unpackhi_epi32(r[2], r[3]);
                const __m128i columns[4] = {_mm_unpacklo_epi64(t0, t1), _mm_unpackhi_epi64(t0, t1),
                                            _mm_unpacklo_epi64(t2, t3), _mm_unpackhi_epi64(t2, t3)};
                for (int k = 0; k < 4; ++k)
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(targetRow(x + k) + std::size_t(c0) * 4), columns[k]);
            }
            for (; x < x1; ++x)
                for (int k = 0; k < 4; ++k)
                    std::memcpy(targetRow(x) + std::size_t(c0 + k) * 4, in[k] + std::size_t(x) * 4, 4);
        }
    }
#else
    const int whole = 0;
#endif
    for (int c = whole; c < count; ++c) {
        const std::uint8_t* in = bandRow(c);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t px = pixelAt(in, x);
            std::memcpy(targetRow(x) + std::size_t(c) * 4, &px, 4);
        }
    }
}

} // namespace orvo::detail
