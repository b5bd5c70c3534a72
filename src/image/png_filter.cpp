/*
 * Turns one raw picture row into a PNG row: a type byte, then the filtered bytes. A fixed filter
 * is applied straight into the output; Adaptive scores the unfiltered row and four candidates
 * built in scratch, and keeps the lowest. Predictions come from raw bytes, not filtered ones, and
 * nothing is kept between calls, so rows can be filtered in any order.
 */
#include "image/png_filter.h"

#include <cstdlib>
#include <cstring>

namespace orvo::detail {

namespace {

// Ties go to a, then b, then c; decoders repeat this order, so changing it would corrupt pictures.
// For 10, 20 and 12, p is 18, the distances are 8, 2 and 6, and b is returned.
inline std::uint8_t paethPredictor(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return std::uint8_t(a);
    return std::uint8_t(pb <= pc ? b : c);
}

// out receives the filtered bytes only (no type byte).
void applyFilter(PngFilter filter, const std::uint8_t* row, const std::uint8_t* prev, std::size_t n, int bpp,
                 std::uint8_t* out)
{
    const std::size_t b = std::size_t(bpp);
    switch (filter) {
    case PngFilter::None:
    case PngFilter::Adaptive:
        std::memcpy(out, row, n);
        return;
    case PngFilter::Sub:
        for (std::size_t i = 0; i < n; ++i)
            out[i] = std::uint8_t(row[i] - (i >= b ? row[i - b] : 0));
        return;
    case PngFilter::Up:
        for (std::size_t i = 0; i < n; ++i)
            out[i] = std::uint8_t(row[i] - (prev ? prev[i] : 0));
        return;
    case PngFilter::Average:
        for (std::size_t i = 0; i < n; ++i) {
            const int left = i >= b ? row[i - b] : 0;
            const int up = prev ? prev[i] : 0;
            out[i] = std::uint8_t(row[i] - ((left + up) >> 1));
        }
        return;
    case PngFilter::Paeth:
        for (std::size_t i = 0; i < n; ++i) {
            const int left = i >= b ? row[i - b] : 0;
            const int up = prev ? prev[i] : 0;
            const int upLeft = (prev && i >= b) ? prev[i - b] : 0;
            out[i] = std::uint8_t(row[i] - paethPredictor(left, up, upLeft));
        }
        return;
    }
}

// Takes each byte as a signed difference and adds its size: 255 counts as 1, 128 as 128.
std::uint64_t signedSum(const std::uint8_t* p, std::size_t n)
{
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        sum += p[i] < 128 ? p[i] : 256 - p[i];
    return sum;
}

} // namespace

void filterPngRow(PngFilter filter, const std::uint8_t* row, const std::uint8_t* prev, std::size_t rowBytes,
                  int bpp, std::uint8_t* out, std::uint8_t* scratch)
{
    if (filter != PngFilter::Adaptive) {
        out[0] = std::uint8_t(filter);
        applyFilter(filter, row, prev, rowBytes, bpp, out + 1);
        return;
    }
    // The unfiltered row is the first best; a candidate must be strictly smaller to replace it, so
    // ties keep the earlier choice.
    out[0] = std::uint8_t(PngFilter::None);
    std::memcpy(out + 1, row, rowBytes);
    std::uint64_t best = signedSum(out + 1, rowBytes);
    const PngFilter candidates[] = {PngFilter::Sub, PngFilter::Up, PngFilter::Average, PngFilter::Paeth};
    for (int k = 0; k < 4; ++k) {
        std::uint8_t* candidate = scratch + std::size_t(k) * (rowBytes + 1);
        applyFilter(candidates[k], row, prev, rowBytes, bpp, candidate + 1);
        const std::uint64_t sum = signedSum(candidate + 1, rowBytes);
        if (sum < best) {
            best = sum;
            out[0] = std::uint8_t(candidates[k]);
            std::memcpy(out + 1, candidate + 1, rowBytes);
        }
    }
}

} // namespace orvo::detail
