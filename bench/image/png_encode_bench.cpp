// PNG encoding of a 12-megapixel photo and a 12-megapixel line drawing: libpng with its default
// settings against our encoder. The counter "bytes" is the size of the file.
#include "bench_pictures.h"

#include "platform/image/png_codec.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <vector>

using namespace orvo;

namespace {

void appendBytes(png_structp png, png_bytep data, std::size_t size)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// What a plain libpng program writes: default compression level, default (adaptive) filters.
std::vector<std::uint8_t> encodeWithLibpngDefaults(const Bitmap& bitmap)
{
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, png_uint_32(bitmap.width()), png_uint_32(bitmap.height()), 8,
                 bitmap.hasAlpha() ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    if (!bitmap.hasAlpha())
        png_set_filler(png, 0, PNG_FILLER_AFTER); // rows are RGBA in memory; drop the fourth byte
    for (int y = 0; y < bitmap.height(); ++y)
        png_write_row(png, bitmap.constScanLine(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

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

static void BM_PhotoLibpngDefaults(benchmark::State& s) { run(s, bench::photoLikePicture(), encodeWithLibpngDefaults); }
static void BM_PhotoOurs(benchmark::State& s) { run(s, bench::photoLikePicture(), [](const Bitmap& b) { return encodePng(b); }); }
static void BM_DrawingLibpngDefaults(benchmark::State& s) { run(s, bench::lineDrawingWithAlpha(), encodeWithLibpngDefaults); }
static void BM_DrawingOurs(benchmark::State& s) { run(s, bench::lineDrawingWithAlpha(), [](const Bitmap& b) { return encodePng(b); }); }

BENCHMARK(BM_PhotoLibpngDefaults)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PhotoOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawingLibpngDefaults)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawingOurs)->Unit(benchmark::kMillisecond)->UseRealTime();

// A scanned contour drawing has no alpha, so it is written with the photo settings.
static void BM_ScannedDrawingLibpngDefaults(benchmark::State& s) { run(s, bench::scannedDrawing(), encodeWithLibpngDefaults); }
static void BM_ScannedDrawingOurs(benchmark::State& s) { run(s, bench::scannedDrawing(), [](const Bitmap& b) { return encodePng(b); }); }
BENCHMARK(BM_ScannedDrawingLibpngDefaults)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScannedDrawingOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
