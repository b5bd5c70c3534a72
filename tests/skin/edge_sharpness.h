#pragma once
// How sharp the edges of a picture are, measured rather than looked at: the mean gradient
// magnitude (on luma, in colour levels per pixel, from the differences to the right and the
// lower neighbour) over the edge pixels of a region.
//
// An edge drawn for the screen it is shown on rises over about one pixel whatever the screen's
// size; the same edge enlarged from a smaller picture rises over two or more and its gradient is
// half as steep. The edge pixels are those at least `threshold` steep, one threshold for every
// picture compared, so a blurred edge counts with its weaker gradients instead of being left out.
// Regions of several pictures pool their edge pixels, so that where one small glyph happens to sit
// on the pixel grid does not decide the figure.
#include "image/bitmap.h"

#include <cmath>
#include <vector>

namespace orvo::testing {

struct Region {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    Region scaled(int factor) const { return Region{left * factor, top * factor, width * factor, height * factor}; }
};

struct EdgeMeasure {
    double sum = 0;  // of the gradient magnitudes of the edge pixels
    long count = 0;  // edge pixels
    void add(const EdgeMeasure& other)
    {
        sum += other.sum;
        count += other.count;
    }
    double mean() const { return count ? sum / double(count) : 0.0; }
};

// The luma of a pixel composed over a mid-grey ground (the transparent parts of a button are then
// ground, so its outline is an edge as on any background).
inline double groundedLuma(const Bitmap& picture, int x, int y)
{
    const Rgba p = picture.pixel(x, y);
    const double a = picture.hasAlpha() ? p.a / 255.0 : 1.0;
    return (0.299 * p.r + 0.587 * p.g + 0.114 * p.b) * a + 128.0 * (1.0 - a);
}

inline EdgeMeasure measureEdges(const Bitmap& picture, const Region& r, double threshold)
{
    std::vector<double> luma(std::size_t(r.width) * std::size_t(r.height));
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            luma[std::size_t(y) * std::size_t(r.width) + std::size_t(x)] = groundedLuma(picture, r.left + x, r.top + y);
    auto at = [&](int x, int y) { return luma[std::size_t(y) * std::size_t(r.width) + std::size_t(x)]; };
    EdgeMeasure m;
    for (int y = 0; y + 1 < r.height; ++y)
        for (int x = 0; x + 1 < r.width; ++x) {
            const double g = std::hypot(at(x + 1, y) - at(x, y), at(x, y + 1) - at(x, y));
            if (g >= threshold) {
                m.sum += g;
                ++m.count;
            }
        }
    return m;
}

} // namespace orvo::testing
