// The project file at full size: four views, each with a 12-megapixel photo and four 12-megapixel
// drawings. Every figure is measured here in one run against its baseline and printed as a ratio:
//   save:    a plain save (libpng defaults, one thread, the same layout) ÷ ours, and the file sizes;
//   re-save: saving the unchanged, just-loaded project ÷ copying its file;
//   load:    loading ÷ decoding its picture blocks alone with libpng on all cores;
//   memory:  what the loaded project holds (and its peak while loading) ÷ the raw bytes of its
//            distinct pictures.
#include "bench_pictures.h"
#include "libpng_plain.h"
#include "memory_probe.h"

#include "model/orvo_views.h"
#include "model/parallel.h"
#include "image/png_codec.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <map>
#include <unistd.h>
#include <string>

using namespace orvo;

namespace {

constexpr int kSide = 4000, kOtherSide = 3000;

// Seconds per run of each benchmark, for the ratios.
std::map<std::string, double> g_seconds;
std::map<std::string, double> g_values;

// A copy that owns its pixels (no shared buffer, no cached encoding), shifted so that no two
// pictures of the project are alike.
Bitmap shiftedCopy(const Bitmap& source, int dx, int dy, bool onWhite)
{
    Bitmap out(source.width(), source.height(), source.hasAlpha() && !onWhite, Bitmap::Init::Uninitialized);
    const int w = source.width(), h = source.height();
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* from = source.constScanLine((y + dy) % h);
        std::uint8_t* to = out.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = from + std::size_t((x + dx) % w) * 4;
            std::uint8_t* q = to + std::size_t(x) * 4;
            if (onWhite) { // a drawing as a scanner gives it: ink on white, no alpha
                for (int c = 0; c < 3; ++c)
                    q[c] = std::uint8_t(255 - (255 - p[c]) * p[3] / 255);
                q[3] = 255;
            } else {
                std::memcpy(q, p, 4);
            }
        }
    }
    return out;
}

std::unique_ptr<TOrvoViews> newProject()
{
    auto views = std::make_unique<TOrvoViews>(1920, 1080);
    views->Reset();
    return views;
}

// Gives every contour of every view a fresh picture of its own.
void fillProject(TOrvoViews& views)
{
    views.SetPatientName("Benchmark");
    for (TOrvoViewType type : kAllViewTypes) {
        TOrvoCustomView* view = views.Views(type);
        view->SetEnabled(true);
        view->Contours(ctImage)->SetIEBitmap(shiftedCopy(bench::photoLikePicture(), 97 * type, 61 * type, false));
        for (TOrvoContourType ct : {ctInitial, ctOrdtodontic, ctProsthetic, ctLines})
            view->Contours(ct)->SetIEBitmap(
                shiftedCopy(bench::lineDrawingWithAlpha(), 211 * type + 37 * ct, 101 * type + 53 * ct, ct != ctLines));
        for (int i = 0; i < view->ToothCount(); ++i)
            view->Teeth(i)->SetEnabled(true);
    }
}

// Drops every cached encoding by giving each loaded picture a buffer of its own.
void forgetEncodings(TOrvoViews& views)
{
    for (TOrvoViewType type : kAllViewTypes)
        for (TOrvoContourType ct : kAllContourTypes) {
            TOrvoContour* contour = views.Views(type)->Contours(ct);
            Bitmap copy = contour->IniBitmap();
            copy.bits();
            contour->SetIEBitmap(copy);
        }
}

QString benchFile(const char* name)
{
    return QDir::current().absoluteFilePath(QString("model-bench-") + name);
}

TOrvoViews& project()
{
    static std::unique_ptr<TOrvoViews> views = [] {
        auto v = newProject();
        fillProject(*v);
        return v;
    }();
    return *views;
}

double secondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs `work` once per iteration with `prepare` outside the clock; records the mean.
void measure(benchmark::State& state, const std::string& name, const std::function<void()>& prepare,
             const std::function<void()>& work)
{
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        const double s = secondsOf(work);
        state.SetIterationTime(s);
        total += s;
        ++runs;
    }
    g_seconds[name] = total / runs;
}

void BM_SaveLibpngDefaultsOneThread(benchmark::State& state)
{
    TOrvoViews& views = project();
    measure(state, "save plain", [&] { forgetEncodings(views); }, [&] {
        for (TOrvoViewType type : kAllViewTypes)
            for (TOrvoContourType ct : kAllContourTypes) {
                const Bitmap& picture = views.Views(type)->Contours(ct)->IniBitmap();
                picture.setCachedEncoding(
                    std::make_shared<const std::vector<std::uint8_t>>(bench::encodeWithLibpngDefaults(picture)));
            }
        views.SaveProjectToFile(benchFile("plain.cnt"));
    });
    g_values["plain file bytes"] = double(QFileInfo(benchFile("plain.cnt")).size());
}

void BM_SaveOurs(benchmark::State& state)
{
    TOrvoViews& views = project();
    measure(state, "save ours", [&] { forgetEncodings(views); }, [&] { views.SaveProjectToFile(benchFile("ours.cnt")); });
    g_values["our file bytes"] = double(QFileInfo(benchFile("ours.cnt")).size());
}

// Save pressed on a project just loaded and not changed: it goes back to the file it came from.
void BM_ResaveJustLoaded(benchmark::State& state)
{
    std::unique_ptr<TOrvoViews> loaded;
    measure(state, "re-save", [&] {
        loaded.reset();
        loaded = newProject();
        loaded->LoadProjectFile(benchFile("ours.cnt"));
    }, [&] { loaded->SaveProjectToFile(benchFile("ours.cnt")); });
}

// The same project saved under a new name: every byte is written and forced to disk, but no
// picture is encoded again.
void BM_ResaveToANewFile(benchmark::State& state)
{
    std::unique_ptr<TOrvoViews> loaded;
    measure(state, "re-save to a new file", [&] {
        QFile::remove(benchFile("resaved.cnt"));
        loaded.reset();
        loaded = newProject();
        loaded->LoadProjectFile(benchFile("ours.cnt"));
    }, [&] { loaded->SaveProjectToFile(benchFile("resaved.cnt")); });
}

void BM_CopyFile(benchmark::State& state)
{
    measure(state, "copy", [] {}, [] {
        std::filesystem::copy_file(benchFile("ours.cnt").toStdString(), benchFile("copy.cnt").toStdString(),
                                   std::filesystem::copy_options::overwrite_existing);
    });
}

// The same copy, then forced to disk as our save forces its file.
void BM_CopyFileAndSync(benchmark::State& state)
{
    measure(state, "copy+sync", [] {}, [] {
        std::filesystem::copy_file(benchFile("ours.cnt").toStdString(), benchFile("copy.cnt").toStdString(),
                                   std::filesystem::copy_options::overwrite_existing);
        const int fd = ::open(QFile::encodeName(benchFile("copy.cnt")).constData(), O_RDONLY);
        ::fsync(fd);
        ::close(fd);
    });
}

void BM_Load(benchmark::State& state)
{
    std::unique_ptr<TOrvoViews> loaded;
    measure(state, "load", [&] { loaded.reset(); }, [&] {
        loaded = newProject();
        loaded->LoadProjectFile(benchFile("ours.cnt"));
    });
}

void BM_DecodeBlocksLibpngAllCores(benchmark::State& state)
{
    // The picture blocks of the file, as bytes in memory.
    auto views = newProject();
    views->LoadProjectFile(benchFile("ours.cnt"));
    std::vector<EncodedBytes> blocks;
    for (TOrvoViewType type : kAllViewTypes)
        for (TOrvoContourType ct : kAllContourTypes)
            blocks.push_back(views->Views(type)->Contours(ct)->IniBitmap().cachedEncoding());
    views.reset();
    std::vector<std::unique_ptr<std::uint8_t[]>> pixels(blocks.size());
    measure(state, "decode blocks", [&] { for (auto& p : pixels) p.reset(); }, [&] {
        ParallelFor(blocks.size(), [&](std::size_t i) { pixels[i] = bench::decodeWithLibpng(*blocks[i]); });
    });
}

void BM_LoadedMemory(benchmark::State& state)
{
    for (auto _ : state) {
        const std::size_t before = bench::residentBytes();
        bench::PeakSampler peak;
        auto loaded = newProject();
        loaded->LoadProjectFile(benchFile("ours.cnt"));
        const std::size_t peakBytes = peak.stop();
        const std::size_t after = bench::residentBytes();
        std::vector<Bitmap> distinct;
        auto count = [&](const Bitmap& b) {
            if (b.isEmpty())
                return;
            for (const Bitmap& seen : distinct)
                if (seen.sharesBufferWith(b))
                    return;
            distinct.push_back(b);
        };
        for (TOrvoViewType type : kAllViewTypes)
            for (TOrvoContourType ct : kAllContourTypes) {
                count(loaded->Views(type)->Contours(ct)->IniBitmap());
                count(loaded->Views(type)->Contours(ct)->ShownBitmap());
            }
        double raw = 0;
        for (const Bitmap& b : distinct)
            raw += double(b.byteCount());
        g_values["distinct pictures"] = double(distinct.size());
        g_values["raw picture bytes"] = raw;
        g_values["held bytes"] = double(after - before);
        g_values["peak bytes"] = double(peakBytes - before);
    }
}

void report()
{
    auto ratio = [](const char* what, double value, const char* rule, bool ok) {
        std::printf("%-58s %8.2f   %s %s\n", what, value, rule, ok ? "ok" : "MISSED");
    };
    const double save = g_seconds["save plain"] / g_seconds["save ours"];
    const double size = g_values["our file bytes"] / g_values["plain file bytes"];
    const double resave = g_seconds["re-save"] / g_seconds["copy"];
    const double resaveNew = g_seconds["re-save to a new file"] / g_seconds["copy+sync"];
    const double load = g_seconds["load"] / g_seconds["decode blocks"];
    const double held = g_values["held bytes"] / g_values["raw picture bytes"];
    const double peak = g_values["peak bytes"] / g_values["raw picture bytes"];
    std::printf("\nProject of 4 views x (photo + 4 drawings), 12 megapixels each; %u threads\n",
                std::thread::hardware_concurrency());
    ratio("save: plain (libpng defaults, 1 thread) / ours", save, ">= 4", save >= 4);
    ratio("file size: ours / plain", size, "<= 1.1", size <= 1.1);
    ratio("re-save of the loaded project / copy of its file", resave, "<= 2", resave <= 2);
    ratio("re-save to a new file / copy forced to disk", resaveNew, "(info)", true);
    ratio("load / decoding its picture blocks with libpng, all cores", load, "<= 1.3", load <= 1.3);
    ratio("memory held by the loaded project / raw distinct pictures", held, "<= 1.3", held <= 1.3);
    ratio("peak memory while loading / raw distinct pictures", peak, "(info)", true);
    std::printf("(save %.2f s vs %.2f s; files %.1f MB vs %.1f MB; re-save %.3f s, to a new file %.3f s, vs copy %.3f s, synced %.3f s; load %.3f s vs "
                "decode %.3f s; %.0f distinct pictures, %.0f MB raw)\n",
                g_seconds["save ours"], g_seconds["save plain"], g_values["our file bytes"] / 1e6,
                g_values["plain file bytes"] / 1e6, g_seconds["re-save"], g_seconds["re-save to a new file"], g_seconds["copy"], g_seconds["copy+sync"], g_seconds["load"],
                g_seconds["decode blocks"], g_values["distinct pictures"], g_values["raw picture bytes"] / 1e6);
}

} // namespace

// Order matters: the save writes the file the others read, and memory is measured first thing
// after the big project is gone... it is measured on a fresh load either way.
BENCHMARK(BM_SaveLibpngDefaultsOneThread)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_SaveOurs)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_CopyFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_CopyFileAndSync)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_ResaveJustLoaded)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_ResaveToANewFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_DecodeBlocksLibpngAllCores)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_LoadedMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    report();
    for (const char* name : {"plain.cnt", "ours.cnt", "resaved.cnt", "copy.cnt"})
        QFile::remove(benchFile(name));
    return 0;
}
