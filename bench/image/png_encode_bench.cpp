// PNG encoding of a 12-megapixel photo and a 12-megapixel line drawing: libpng with its default
// settings against our encoder. The counter "bytes" is the size of the file.
#include "bench_pictures.h"
#include "libpng_plain.h"

#include "image/png_codec.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace orvo;

namespace {

template <typename Encode>
void run(benchmark::State& state, const Bitmap& picture, Encode encode)
{
    std::size_t size = 0;
    for (auto _ : state) {
        const auto bytes = encode(picture);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = double(size);
}

} // namespace

static void BM_PhotoLibpngDefaults(benchmark::State& s) { run(s, bench::photoLikePicture(), bench::encodeWithLibpngDefaults); }
static void BM_PhotoOurs(benchmark::State& s) { run(s, bench::photoLikePicture(), [](const Bitmap& b) { return encodePng(b); }); }
static void BM_DrawingLibpngDefaults(benchmark::State& s) { run(s, bench::lineDrawingWithAlpha(), bench::encodeWithLibpngDefaults); }
static void BM_DrawingOurs(benchmark::State& s) { run(s, bench::lineDrawingWithAlpha(), [](const Bitmap& b) { return encodePng(b); }); }

BENCHMARK(BM_PhotoLibpngDefaults)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PhotoOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawingLibpngDefaults)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawingOurs)->Unit(benchmark::kMillisecond)->UseRealTime();

// A scanned contour drawing has no alpha, so it is written with the photo settings.
static void BM_ScannedDrawingLibpngDefaults(benchmark::State& s) { run(s, bench::scannedDrawing(), bench::encodeWithLibpngDefaults); }
static void BM_ScannedDrawingOurs(benchmark::State& s) { run(s, bench::scannedDrawing(), [](const Bitmap& b) { return encodePng(b); }); }
BENCHMARK(BM_ScannedDrawingLibpngDefaults)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScannedDrawingOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
