/*
 * Builds large pictures for the image benchmarks, one by repeating a decoded photo and two by
 * drawing pseudo-random line segments pixel by pixel. Each public function keeps its picture in a
 * local static, so the first call pays for the building and later calls return the same object;
 * make that first call outside a timed section. The strokes come from a fixed seed, so repeated
 * runs of one build measure the same content.
 */
#include "bench_pictures.h"

#include "image/fill.h"
#include "image/jpeg_codec.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace orvo::bench {

namespace {

Bitmap tiledMirrored(const Bitmap& tile, int w, int h)
{
    Bitmap out(w, h, false);
    for (int y = 0; y < h; ++y) {
        // Odd copies run backwards, so neighbouring copies meet on equal pixels and the seam adds
        // no hard edge. With a tile 100 high, y = 99 and y = 100 both read row 99, and y = 199 and
        // y = 200 both read row 0.
        const int ty = (y / tile.height()) % 2 ? tile.height() - 1 - y % tile.height() : y % tile.height();
        for (int x = 0; x < w; ++x) {
            const int tx = (x / tile.width()) % 2 ? tile.width() - 1 - x % tile.width() : x % tile.width();
            out.setPixel(x, y, tile.pixel(tx, ty));
        }
    }
    return out;
}

// Random strokes of the given colour, about 3 pixels wide with soft edges. With alpha the
// coverage goes into alpha; without, the colour is mixed into the picture.
Bitmap strokes(int w, int h, bool alpha, Rgba ink, int count)
{
    Bitmap b(w, h, alpha);
    if (!alpha)
        fill(b, makeColor(255, 255, 255));
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> px(0, w), py(0, h), len(-300, 300);
    for (int i = 0; i < count; ++i) {
        const double x0 = px(rng), y0 = py(rng), x1 = x0 + len(rng), y1 = y0 + len(rng);
        const int left = std::max(0, int(std::min(x0, x1)) - 3), right = std::min(w - 1, int(std::max(x0, x1)) + 3);
        const int top = std::max(0, int(std::min(y0, y1)) - 3), bottom = std::min(h - 1, int(std::max(y0, y1)) + 3);
        const double dx = x1 - x0, dy = y1 - y0, l2 = dx * dx + dy * dy;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) {
                // Position of the pixel's projection along the segment, 0 at the start and 1 at
                // the end. The clamp measures pixels past an end from the end point, which rounds
                // the caps.
                const double t = std::clamp(((x - x0) * dx + (y - y0) * dy) / l2, 0.0, 1.0);
                const double d = std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
                // Full up to 1 pixel from the centre line, nothing from 2 on: d = 1.5 gives 0.5,
                // stored as alpha 127.
                const double cover = std::clamp(2.0 - d, 0.0, 1.0);
                if (cover <= 0)
                    continue;
                Rgba p = b.pixel(x, y);
                if (alpha) {
                    // The larger alpha wins, so the soft edge of a later stroke cannot thin an
                    // earlier one it crosses.
                    p = Rgba{ink.r, ink.g, ink.b, std::max(p.a, std::uint8_t(cover * 255))};
                } else {
                    // Mixes the ink with white, not with the pixel already there, and keeps the
                    // darker result: ink 30 at cover 0.5 gives 142, which replaces white but
                    // leaves a 30 alone.
                    auto mix = [&](std::uint8_t c, std::uint8_t to) { return std::uint8_t(std::min<double>(c, to + (255 - to) * (1 - cover))); };
                    p = Rgba{mix(p.r, ink.r), mix(p.g, ink.g), mix(p.b, ink.b), 255};
                }
                b.setPixel(x, y, p);
            }
    }
    return b;
}

} // namespace

const Bitmap& photoLikePicture()
{
    static const Bitmap picture = tiledMirrored(loadJpegFile(ORVO_BENCH_DATA_DIR "/photos/Landscape_1.jpg"), 4000, 3000);
    return picture;
}

const Bitmap& lineDrawingWithAlpha()
{
    static const Bitmap picture = strokes(4000, 3000, true, Rgba{20, 20, 20, 255}, 3000);
    return picture;
}

const Bitmap& scannedDrawing()
{
    static const Bitmap picture = strokes(6000, 4000, false, Rgba{30, 30, 30, 255}, 6000);
    return picture;
}

} // namespace orvo::bench
