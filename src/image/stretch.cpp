/*
 * Resizes pictures, either by picking one source pixel for each target pixel or by a Catmull-Rom
 * filter applied to each axis in turn. Both ways first build tables per axis, then fill the target
 * in parallel slices that write separate rows. The bicubic way turns source rows into floats with
 * the colours multiplied by alpha, sums those rows vertically, divides the alpha out again and
 * rounds to bytes. resampleFitted takes its size from fittedSize and goes through the bicubic way
 * when that size differs from the current one.
 */
#include "image/stretch.h"

#include "image/parallel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace orvo {

namespace {

// The source index of every target index under nearest sampling.
std::vector<int> nearestMap(int sourceSize, int targetSize)
{
    std::vector<int> map(static_cast<std::size_t>(targetSize));
    // The product is taken in 64 bits because it can pass the int range. The last index still maps
    // below sourceSize: from 3 pixels to 5 the map is 0, 0, 1, 1, 2.
    for (int i = 0; i < targetSize; ++i)
        map[std::size_t(i)] = int(std::int64_t(i) * sourceSize / targetSize);
    return map;
}

// Catmull-Rom (a = -0.5).
double cubic(double x)
{
    // The curve is 1 at 0 and 0 at every other whole distance, so an unscaled axis reproduces its
    // source. Between 1 and 2 it is negative (-0.0625 at 1.5), which is why sums can leave the
    // byte range and are clamped later.
    x = std::fabs(x);
    if (x < 1.0)
        return (1.5 * x - 2.5) * x * x + 1.0;
    if (x < 2.0)
        return ((-0.5 * x + 2.5) * x - 4.0) * x + 2.0;
    return 0.0;
}

// For each target index: the first source index and the normalised weights of the taps.
struct Taps {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<float> weights; // `width` per target index
    int width = 0;
};

Taps bicubicTaps(int sourceSize, int targetSize)
{
    Taps taps;
    const double scale = double(sourceSize) / targetSize;
    const double stretch = std::max(1.0, scale); // widen the kernel when shrinking
    const double support = 2.0 * stretch;
    // Room for every whole index within `support` on either side of a centre. Halving a picture
    // gives scale 2, support 4 and a width of 9.
    taps.width = int(std::ceil(support)) * 2 + 1;
    taps.first.resize(std::size_t(targetSize));
    taps.count.resize(std::size_t(targetSize));
    taps.weights.assign(std::size_t(targetSize) * std::size_t(taps.width), 0.0f);
    for (int t = 0; t < targetSize; ++t) {
        // Maps pixel centres, not corners, so the picture does not shift. When halving, target 0
        // is centred at 0.5, between source pixels 0 and 1; its range of -3.5 to 4.5 is cut at the
        // edge to taps 0 to 4.
        const double centre = (t + 0.5) * scale - 0.5;
        const int lo = std::max(0, int(std::ceil(centre - support)));
        const int hi = std::min(sourceSize - 1, int(std::floor(centre + support)));
        float* w = &taps.weights[std::size_t(t) * std::size_t(taps.width)];
        double sum = 0;
        for (int s = lo; s <= hi; ++s)
            sum += (w[s - lo] = float(cubic((s - centre) / stretch)));
        if (sum == 0) { // only possible at a one-pixel source
            w[0] = 1.0f, sum = 1.0;
        }
        // Dividing by the sum makes up for taps cut off at the edges, so a flat colour stays flat
        // up to the border.
        for (int s = lo; s <= hi; ++s)
            w[s - lo] = float(w[s - lo] / sum);
        taps.first[std::size_t(t)] = lo;
        taps.count[std::size_t(t)] = hi - lo + 1;
    }
    return taps;
}

// Clamps before the cast, as converting a float outside the byte range is undefined.
std::uint8_t toByte(float v)
{
    return std::uint8_t(std::clamp(std::nearbyint(v), 0.0f, 255.0f));
}

} // namespace

Bitmap stretchedNearest(const Bitmap& source, int width, int height)
{
    Bitmap::checkSize(width, height);
    Bitmap out(width, height, source.hasAlpha(), Bitmap::Init::Uninitialized);
    if (out.isEmpty() || source.isEmpty())
        return Bitmap(width, height, source.hasAlpha());
    const std::vector<int> xs = nearestMap(source.width(), width);
    const std::vector<int> ys = nearestMap(source.height(), height);
    // Fetched once before the slices start, so they share a plain pointer and each writes to its
    // own rows.
    std::uint8_t* bits = out.bits();
    detail::parallelRows(height, width, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* src = source.constScanLine(ys[std::size_t(y)]);
            std::uint8_t* dst = bits + std::size_t(y) * std::size_t(width) * 4;
            for (int x = 0; x < width; ++x)
                std::memcpy(dst + std::size_t(x) * 4, src + std::size_t(xs[std::size_t(x)]) * 4, 4);
        }
    });
    return out;
}

Bitmap stretchedBicubic(const Bitmap& source, int width, int height)
{
    Bitmap::checkSize(width, height);
    // bicubicTaps divides by the target size and needs at least one source pixel on each axis, so
    // the empty cases leave before it.
    if (width == 0 || height == 0 || source.isEmpty())
        return Bitmap(width, height, source.hasAlpha());
    const Taps xt = bicubicTaps(source.width(), width);
    const Taps yt = bicubicTaps(source.height(), height);
    const bool alpha = source.hasAlpha();
    Bitmap out(width, height, alpha, Bitmap::Init::Uninitialized);
    std::uint8_t* bits = out.bits();

    // One source row resampled horizontally, colours weighted by alpha.
    auto horizontal = [&](int sy, float* row) {
        const std::uint8_t* src = source.constScanLine(sy);
        for (int x = 0; x < width; ++x) {
            const float* w = &xt.weights[std::size_t(x) * std::size_t(xt.width)];
            const std::uint8_t* p = src + std::size_t(xt.first[std::size_t(x)]) * 4;
            float r = 0, g = 0, b = 0, a = 0;
            for (int k = 0; k < xt.count[std::size_t(x)]; ++k, p += 4) {
                // Without an alpha flag the fourth byte is ignored and the pixel counts as opaque.
                // Colour sums stay on the 0 to 255 scale, alpha on 0 to 1.
                const float pa = alpha ? p[3] * (1.0f / 255.0f) : 1.0f;
                r += w[k] * p[0] * pa, g += w[k] * p[1] * pa, b += w[k] * p[2] * pa, a += w[k] * pa;
            }
            float* o = row + std::size_t(x) * 4;
            o[0] = r, o[1] = g, o[2] = b, o[3] = a;
        }
    };

    // When the horizontally resampled source fits in modest memory it is made once, in parallel;
    // otherwise each slice of target rows resamples the source rows it needs itself, so memory
    // stays at one slice of rows whatever the sizes. Either way every target pixel sums its taps
    // in the same order, so the slicing never changes a result.
    const std::size_t rowFloats = std::size_t(width) * 4;
    constexpr std::size_t kMaxIntermediateFloats = std::size_t(16) << 20; // 64 MB
    std::vector<float> allRows;
    // At a target width of 1000 a row takes 4000 floats, so sources of up to 4194 rows are
    // prepared whole.
    if (std::size_t(source.height()) * rowFloats <= kMaxIntermediateFloats) {
        allRows.resize(std::size_t(source.height()) * rowFloats);
        detail::parallelSlices(std::size_t(source.height()), 8, [&](std::size_t begin, std::size_t end) {
            for (std::size_t sy = begin; sy < end; ++sy)
                horizontal(int(sy), &allRows[sy * rowFloats]);
        });
    }
    // Without prepared rows, slices that need the same source row each resample it, so larger
    // slices repeat less of that work.
    const std::size_t rowsPerSlice = allRows.empty() ? 16 : 1;
    detail::parallelSlices(std::size_t(height), rowsPerSlice, [&](std::size_t begin, std::size_t end) {
        std::vector<float> sums((end - begin) * rowFloats, 0.0f);
        std::vector<float> scratch(allRows.empty() ? rowFloats : 0);
        // Both ends of the tap ranges grow with the target row, so the first and last rows of the
        // slice bound the source rows it needs.
        const int firstSource = yt.first[begin];
        const int lastSource = yt.first[end - 1] + yt.count[end - 1] - 1;
        // Going by source row on the outside lets one scratch row serve the whole slice.
        for (int sy = firstSource; sy <= lastSource; ++sy) {
            const float* resampled = scratch.data();
            if (allRows.empty())
                horizontal(sy, scratch.data());
            else
                resampled = &allRows[std::size_t(sy) * rowFloats];
            for (std::size_t y = begin; y < end; ++y) {
                // The tap number of this source row for target row y; outside 0 to count - 1 the
                // row does not contribute.
                const int k = sy - yt.first[y];
                if (k < 0 || k >= yt.count[y])
                    continue;
                const float w = yt.weights[y * std::size_t(yt.width) + std::size_t(k)];
                float* sum = &sums[(y - begin) * rowFloats];
                for (std::size_t i = 0; i < rowFloats; ++i)
                    sum[i] += w * resampled[i];
            }
        }
        for (std::size_t y = begin; y < end; ++y) {
            const float* sum = &sums[(y - begin) * rowFloats];
            std::uint8_t* dst = bits + y * rowFloats;
            for (std::size_t x = 0; x < std::size_t(width); ++x) {
                const float* acc = sum + x * 4;
                const float a = std::clamp(acc[3], 0.0f, 1.0f);
                // Divides by the unclamped alpha sum because the colour sums carry the same
                // overshoot: a colour sum of 210 with alpha 1.05 gives back 200. Where alpha is
                // zero or less the colour becomes 0.
                const float unweight = a > 0 ? 1.0f / acc[3] : 0.0f;
                for (std::size_t c = 0; c < 3; ++c)
                    dst[x * 4 + c] = toByte(acc[c] * unweight);
                dst[x * 4 + 3] = alpha ? toByte(a * 255.0f) : 255;
            }
        }
    });
    return out;
}

Size fittedSize(int sourceWidth, int sourceHeight, int width, int height)
{
    if (sourceWidth <= 0 || sourceHeight <= 0 || width <= 0 || height <= 0)
        return {};
    const std::int64_t sw = sourceWidth, sh = sourceHeight, w = width, h = height;
    // Compares width / sourceWidth with height / sourceHeight by cross-multiplying, so no rounding
    // decides the side. For 4000 × 3000 into 1000 × 1000 the width limits, and the height is
    // 6004000 / 8000 = 750. Adding half the divisor rounds to nearest; the clamp keeps a very flat
    // picture at least 1 pixel high.
    if (w * sh <= h * sw) // the width limits
        return {width, int(std::clamp<std::int64_t>((2 * sh * w + sw) / (2 * sw), 1, h))};
    return {int(std::clamp<std::int64_t>((2 * sw * h + sh) / (2 * sh), 1, w)), height};
}

void resampleFitted(Bitmap& bitmap, int width, int height)
{
    // A picture smaller than the box is enlarged to fit it. A box side of zero or less gives 0 ×
    // 0, which replaces the picture by an empty one.
    const Size size = fittedSize(bitmap.width(), bitmap.height(), width, height);
    if (size.width == bitmap.width() && size.height == bitmap.height())
        return;
    bitmap = stretchedBicubic(bitmap, size.width, size.height);
}

} // namespace orvo
