#include "realistic_pictures.h"

#include "image/parallel.h"

#include <algorithm>
#include <cstring>

namespace orvo::bench {

namespace {

// A 64-bit hash of a pixel's coordinates: independent noise for every pixel, in any order.
std::uint64_t hash(std::uint64_t seed, std::uint64_t x, std::uint64_t y)
{
    std::uint64_t z = seed * 0x9E3779B97F4A7C15ull + (x << 32 | y);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Roughly normal noise with the standard deviation `sigma`, from four bytes of `bits`.
int gaussian(std::uint64_t bits, double sigma)
{
    const int sum = int(bits & 0xFF) + int(bits >> 8 & 0xFF) + int(bits >> 16 & 0xFF) + int(bits >> 24 & 0xFF) - 510;
    return int(sum * sigma / 147.2);
}

std::uint8_t clampByte(int v)
{
    return std::uint8_t(std::clamp(v, 0, 255));
}

// The pixel of `source` tiled mirror-wise at (x, y).
const std::uint8_t* mirrored(const Bitmap& source, int x, int y)
{
    const int w = source.width(), h = source.height();
    const int tx = (x / w) % 2 ? w - 1 - x % w : x % w;
    const int ty = (y / h) % 2 ? h - 1 - y % h : y % h;
    return source.constScanLine(ty) + std::size_t(tx) * 4;
}

// Paper's slow changes of brightness: value noise on a grid of 24-pixel cells, ±5 levels.
int paperShade(std::uint32_t seed, int x, int y)
{
    constexpr int kCell = 24;
    const int cx = x / kCell, cy = y / kCell;
    const double fx = double(x % kCell) / kCell, fy = double(y % kCell) / kCell;
    auto at = [&](int gx, int gy) { return double(hash(seed ^ 0x5A5A, std::uint64_t(gx), std::uint64_t(gy)) % 11) - 5; };
    const double top = at(cx, cy) * (1 - fx) + at(cx + 1, cy) * fx;
    const double bottom = at(cx, cy + 1) * (1 - fx) + at(cx + 1, cy + 1) * fx;
    return int(top * (1 - fy) + bottom * fy);
}

} // namespace

Bitmap photoPicture(const Bitmap& scene, int width, int height, int dx, int dy, bool noisy, std::uint32_t seed)
{
    Bitmap out(width, height, false, Bitmap::Init::Uninitialized);
    detail::parallelRows(height, width, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint8_t* row = out.scanLine(y);
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* p = mirrored(scene, x + dx, y + dy);
                std::uint8_t* q = row + std::size_t(x) * 4;
                if (!noisy) {
                    std::memcpy(q, p, 3);
                } else {
                    // Luminance noise shared by the channels and a smaller colour noise of each.
                    const std::uint64_t bits = hash(seed, std::uint64_t(x), std::uint64_t(y));
                    const int luma = gaussian(bits, 2.5);
                    for (int c = 0; c < 3; ++c)
                        q[c] = clampByte(p[c] + luma + gaussian(bits >> (8 + 8 * c), 1.2));
                }
                q[3] = 255;
            }
        }
    });
    return out;
}

Bitmap drawingPicture(const Bitmap& strokes, int width, int height, int dx, int dy, bool onWhite, bool textured,
                      std::uint32_t seed)
{
    const bool alpha = !onWhite && !textured;
    Bitmap out(width, height, alpha, Bitmap::Init::Uninitialized);
    detail::parallelRows(height, width, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint8_t* row = out.scanLine(y);
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* p = mirrored(strokes, x + dx, y + dy);
                std::uint8_t* q = row + std::size_t(x) * 4;
                if (alpha) {
                    std::memcpy(q, p, 4);
                    continue;
                }
                const int cover = p[3];
                if (!textured) { // ink on pure white
                    for (int c = 0; c < 3; ++c)
                        q[c] = std::uint8_t(255 - (255 - p[c]) * cover / 255);
                } else { // warm paper with its grain, ink soaked in, a scanner's noise over all
                    static constexpr int kPaper[3] = {246, 242, 232};
                    const std::uint64_t bits = hash(seed, std::uint64_t(x), std::uint64_t(y));
                    const int shade = paperShade(seed, x, y) + gaussian(bits, 1.8);
                    for (int c = 0; c < 3; ++c) {
                        const int paper = kPaper[c] + shade;
                        const int ink = p[c] + 15 + gaussian(bits >> (16 + 8 * c), 3.0);
                        q[c] = clampByte(paper + (ink - paper) * cover / 255);
                    }
                }
                q[3] = 255;
            }
        }
    });
    return out;
}

} // namespace orvo::bench
