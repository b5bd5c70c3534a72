// Trimming a 45-megapixel camera photo as the photo page does: its dominant colour, then the
// rectangle left after cutting away a border of that colour.
#include "bench_pictures.h"

#include "image/crop.h"
#include "image/fill.h"
#include "image/merge.h"

#include <benchmark/benchmark.h>

using namespace orvo;

namespace {

// The 12-megapixel photo on a flat 45-megapixel background.
const Bitmap& photoOnBorder()
{
    static const Bitmap picture = [] {
        Bitmap b(8192, 5504, false);
        fill(b, makeColor(240, 240, 240));
        mergeWithAlpha(b, bench::photoLikePicture(), 300, 200, 7600, 5100);
        return b;
    }();
    return picture;
}

} // namespace

static void BM_TrimPhoto45MP(benchmark::State& state)
{
    const Bitmap& photo = photoOnBorder();
    for (auto _ : state) {
        const Rect r = autoCropRect(photo, dominantColor(photo), 20);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_TrimPhoto45MP)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_DominantColour45MP(benchmark::State& state)
{
    const Bitmap& photo = photoOnBorder();
    for (auto _ : state)
        benchmark::DoNotOptimize(dominantColor(photo));
}
BENCHMARK(BM_DominantColour45MP)->Unit(benchmark::kMillisecond)->UseRealTime();
