// Recolouring a contour drawing: cut away the light background and cast the rest to the contour
// colour, against a plain copy of the same bytes.
#include "bench_pictures.h"

#include "image/color_range.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

using namespace orvo;

static void BM_MemcpyOfTheDrawing(benchmark::State& state)
{
    const Bitmap& drawing = bench::scannedDrawing();
    std::unique_ptr<std::uint8_t[]> target(new std::uint8_t[drawing.byteCount()]);
    std::memset(target.get(), 0, drawing.byteCount()); // no page faults inside the loop
    for (auto _ : state) {
        std::memcpy(target.get(), drawing.constBits(), drawing.byteCount());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(drawing.byteCount()));
}
BENCHMARK(BM_MemcpyOfTheDrawing)->Unit(benchmark::kMillisecond)->UseRealTime();

// The recolour of a line size of 40 (light threshold 160) in red, as one pass into a new picture.
static void BM_RecolourWithTransparency(benchmark::State& state)
{
    const Bitmap& drawing = bench::scannedDrawing();
    const ColorRange light{makeColor(160, 160, 160), makeColor(255, 255, 255)};
    const ColorRange everything{makeColor(0, 0, 0), makeColor(255, 255, 255)};
    for (auto _ : state) {
        Bitmap shown = colorRangeRecolored(drawing, light, 0, everything, makeColor(255, 0, 0));
        benchmark::DoNotOptimize(shown.constBits());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(drawing.byteCount()));
}
BENCHMARK(BM_RecolourWithTransparency)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same as copy, then the two operations in place.
static void BM_RecolourInTwoSteps(benchmark::State& state)
{
    const Bitmap& drawing = bench::scannedDrawing();
    const ColorRange light{makeColor(160, 160, 160), makeColor(255, 255, 255)};
    const ColorRange everything{makeColor(0, 0, 0), makeColor(255, 255, 255)};
    for (auto _ : state) {
        Bitmap shown = drawing;
        makeColorRangeTransparent(shown, light, 0);
        castColorRange(shown, everything, makeColor(255, 0, 0));
        benchmark::DoNotOptimize(shown.constBits());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(drawing.byteCount()));
}
BENCHMARK(BM_RecolourInTwoSteps)->Unit(benchmark::kMillisecond)->UseRealTime();
