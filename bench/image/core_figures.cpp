// The picture core's hot loops on one core, each as a ratio to a one-core memcpy of the same
// bytes into the same memory (already touched, so no page faults on either side), in alternated
// rounds: the recolour of a contour drawing (colour-range transparency and cast in one pass), the
// source-over merge of a drawing at its own size, and the conversions to Qt's words, for every
// instruction set the CPU has. Run it in a Release build; it prints one line a figure.
#include "alternated_rounds.h"
#include "bench_pictures.h"

#include "image/pixel_kernels.h"

#include <cstdio>
#include <cstring>
#include <numeric>
#include <vector>

using namespace orvo;
using namespace orvo::detail;

namespace {

constexpr int kRounds = 15;

void printFigure(const char* what, const PixelKernels& k, const bench::AlternatedRatio& figure, const char* goal)
{
    std::printf("  %-44s %-5s %7.1f ms  memcpy %6.1f ms  ratio %.2f%s\n", what, k.name, figure.workMs,
                figure.baselineMs, figure.ratio, goal);
}

} // namespace

int main()
{
    const Bitmap& drawing = bench::scannedDrawing();
    const Bitmap& overlay = bench::lineDrawingWithAlpha();
    const std::size_t count = std::size_t(drawing.width()) * std::size_t(drawing.height());
    const auto* in = reinterpret_cast<const std::uint32_t*>(drawing.constBits());
    std::vector<std::uint32_t> out(count, 0); // touched once, here
    std::vector<const PixelKernels*> tables{&sse2PixelKernels()};
    if (avx2PixelKernels())
        tables.push_back(avx2PixelKernels());

    RecolorRule contour; // line size 40 in red: light (>= 160) transparent, everything cast
    contour.lowA = 0x00A0A0A0u, contour.highA = 0xFFFFFFFFu, contour.bitsA = 0xFF000000u;
    contour.lowB = 0x00000000u, contour.highB = 0xFFFFFFFFu, contour.bitsB = 0x00FFFFFFu;
    contour.value = 0x000000FFu;
    contour.streamStores = true; // as color_range.cpp does for a picture this large

    std::uint64_t sink = 0;
    const auto plainCopy = [&](const void* from, std::size_t bytes) {
        return [&, from, bytes] {
            std::memcpy(out.data(), from, bytes);
            sink += out[bytes / 8];
        };
    };
    std::printf("Picture core on one core, %d x %d (%.0f MB a picture), ratios of %d alternated rounds\n",
                drawing.width(), drawing.height(), double(drawing.byteCount()) / 1e6, kRounds);
    for (const PixelKernels* k : tables) {
        const auto recolour = bench::alternatedRatio(
            kRounds, [&] { k->recolor(in, out.data(), count, contour); sink += out[count / 2]; },
            plainCopy(in, drawing.byteCount()));
        printFigure("recolour + colour-range transparency, 24 MP", *k, recolour, "  (goal <= 2.5)");
    }
    const std::size_t overlayCount = std::size_t(overlay.width()) * std::size_t(overlay.height());
    std::vector<int> xs(std::size_t(overlay.width()));
    std::iota(xs.begin(), xs.end(), 0);
    std::vector<std::uint32_t> canvas(overlayCount, 0xFF000000u);
    for (const PixelKernels* k : tables) {
        const auto* source = reinterpret_cast<const std::uint32_t*>(overlay.constBits());
        const std::size_t w = std::size_t(overlay.width());
        const auto merge = bench::alternatedRatio(
            kRounds,
            [&] {
                for (std::size_t y = 0; y < std::size_t(overlay.height()); ++y)
                    k->mergeRow(source + y * w, xs.data(), canvas.data() + y * w, w, true, true);
                sink += canvas[overlayCount / 2];
            },
            plainCopy(overlay.constBits(), overlay.byteCount()));
        printFigure("merge of a drawing with alpha, 12 MP", *k, merge, "");
        const auto premultiply = bench::alternatedRatio(
            kRounds, [&] { sink += k->premultiplyRow(source, out.data(), overlayCount); },
            plainCopy(overlay.constBits(), overlay.byteCount()));
        printFigure("RGBA to premultiplied ARGB32, 12 MP", *k, premultiply, "");
        const auto swap = bench::alternatedRatio(
            kRounds, [&] { k->swapRedBlueOpaque(in, out.data(), count); sink += out[count / 2]; },
            plainCopy(in, drawing.byteCount()));
        printFigure("RGBA to opaque RGB32, 24 MP", *k, swap, "");
    }
    std::printf("  chosen for this CPU: %s\n", pixelKernels().name);
    return sink == 42 ? 1 : 0;
}
