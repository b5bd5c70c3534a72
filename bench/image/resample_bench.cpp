// Bicubic resampling as the program uses it: the full-screen background scaled to a 1920 x 1040
// work area (scale 26/27), and a contour thumbnail from a 12-megapixel drawing.
#include "bench_pictures.h"

#include "image/crop.h"
#include "image/stretch.h"

#include <benchmark/benchmark.h>

using namespace orvo;

static void BM_BackgroundToWorkArea(benchmark::State& state)
{
    const Bitmap background = cropped(bench::photoLikePicture(), Rect{0, 0, 1920, 1080});
    for (auto _ : state) {
        Bitmap scaled = background;
        resampleFitted(scaled, 1848, 1040);
        benchmark::DoNotOptimize(scaled.constBits());
    }
}
BENCHMARK(BM_BackgroundToWorkArea)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_ThumbnailOfDrawing(benchmark::State& state)
{
    const Bitmap& drawing = bench::lineDrawingWithAlpha();
    for (auto _ : state)
        benchmark::DoNotOptimize(stretchedBicubic(drawing, 48, 48).constBits());
}
BENCHMARK(BM_ThumbnailOfDrawing)->Unit(benchmark::kMillisecond)->UseRealTime();
