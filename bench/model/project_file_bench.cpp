// The project file at full size: four views, each with a photo and four drawings, in three sets of
// pictures: "clean" (a web JPEG tiled mirror-wise and strokes on pure white, which compress
// unusually well), "realistic" (camera noise, drawings scanned on textured paper) at 12
// megapixels, and the realistic pictures at 45 megapixels. Every figure is measured in one run
// against its baseline and printed as a ratio:
//   save:    a plain save (libpng defaults, one thread, the same layout) ÷ ours, and the file sizes;
//   re-save: saving the unchanged, just-loaded project ÷ copying its file;
//   load:    loading ÷ decoding its picture blocks alone with libpng on all cores;
//   memory:  what the loaded project holds ÷ the bytes of every picture the model holds (and ÷
//            the stored pictures alone), and its peak while loading;
//   growth:  the 45-megapixel times ÷ the 12-megapixel ones, per pixel.
//
//   bench_model [clean|realistic|realistic45]...     (default: all three)
#include "alternated_rounds.h"
#include "bench_pictures.h"
#include "libpng_plain.h"
#include "memory_probe.h"
#include "realistic_pictures.h"

#include "model/orvo_views.h"
#include "model/parallel.h"
#include "model/stored_encoding.h"
#include "image/png_codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

using namespace orvo;

namespace {

struct PictureSet {
    std::string name;
    int width, height;
    bool realistic;
    int runs; // of each timed step; the mean is taken
};

const std::vector<PictureSet> kSets = {
    {"clean", 4000, 3000, false, 3},
    {"realistic", 4000, 3000, true, 3},
    {"realistic45", 8192, 5504, true, 1},
};

struct Figures {
    std::map<std::string, double> seconds;
    std::map<std::string, double> values;
};

QString benchFile(const char* name)
{
    return QDir::current().absoluteFilePath(QString("model-bench-") + name);
}

std::unique_ptr<TOrvoViews> newProject()
{
    auto views = std::make_unique<TOrvoViews>(1920, 1080);
    views->Reset();
    return views;
}

// Every contour of every view gets a picture of its own: shifted and with noise of its own, so
// that no two pictures of the project are alike.
std::unique_ptr<TOrvoViews> makeProject(const PictureSet& set)
{
    auto views = newProject();
    views->SetPatientName("Benchmark");
    for (TOrvoViewType type : kAllViewTypes) {
        TOrvoCustomView* view = views->Views(type);
        view->SetEnabled(true);
        const auto seed = std::uint32_t(type * 8);
        view->Contours(ctImage)->SetIEBitmap(bench::photoPicture(bench::photoLikePicture(), set.width, set.height,
                                                                 97 * type, 61 * type, set.realistic, seed));
        for (TOrvoContourType ct : {ctInitial, ctOrdtodontic, ctProsthetic, ctLines})
            view->Contours(ct)->SetIEBitmap(bench::drawingPicture(bench::lineDrawingWithAlpha(), set.width, set.height,
                                                                  211 * type + 37 * ct, 101 * type + 53 * ct,
                                                                  ct != ctLines, set.realistic, seed + ct));
        for (int i = 0; i < view->ToothCount(); ++i)
            view->Teeth(i)->SetEnabled(true);
    }
    return views;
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

double secondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The mean of `runs` runs of `work`, each after `prepare` (not timed).
double measure(int runs, const std::function<void()>& prepare, const std::function<void()>& work)
{
    double total = 0;
    for (int i = 0; i < runs; ++i) {
        prepare();
        total += secondsOf(work);
    }
    return total / runs;
}

void copyFile(bool sync)
{
    std::filesystem::copy_file(benchFile("ours.cnt").toStdString(), benchFile("copy.cnt").toStdString(),
                               std::filesystem::copy_options::overwrite_existing);
    if (sync) {
        const int fd = ::open(QFile::encodeName(benchFile("copy.cnt")).constData(), O_RDONLY);
        ::fsync(fd);
        ::close(fd);
    }
}

// The pictures the loaded model holds (each buffer once): all, and the stored (loaded) ones alone.
std::pair<double, double> heldPictureBytes(TOrvoViews& views)
{
    std::vector<Bitmap> distinct;
    double all = 0, stored = 0;
    auto count = [&](const Bitmap& b, bool isStored) {
        if (b.isEmpty())
            return;
        for (const Bitmap& seen : distinct)
            if (seen.sharesBufferWith(b))
                return;
        distinct.push_back(b);
        all += double(b.byteCount());
        if (isStored)
            stored += double(b.byteCount());
    };
    for (TOrvoViewType type : kAllViewTypes)
        for (TOrvoContourType ct : kAllContourTypes) {
            count(views.Views(type)->Contours(ct)->IniBitmap(), true);
            count(views.Views(type)->Contours(ct)->ShownBitmap(), false);
        }
    return {all, stored};
}

Figures run(const PictureSet& set)
{
    Figures f;
    std::fprintf(stderr, "[%s] making the pictures\n", set.name.c_str());
    {
        std::unique_ptr<TOrvoViews> views = makeProject(set);
        std::fprintf(stderr, "[%s] plain save\n", set.name.c_str());
        f.seconds["save plain"] = measure(1, [&] { forgetEncodings(*views); }, [&] {
            for (TOrvoViewType type : kAllViewTypes)
                for (TOrvoContourType ct : kAllContourTypes) {
                    const Bitmap& picture = views->Views(type)->Contours(ct)->IniBitmap();
                    picture.setCachedEncoding(std::make_shared<const std::vector<std::uint8_t>>(
                        bench::encodeWithLibpngDefaults(picture)));
                }
            views->SaveProjectToFile(benchFile("plain.cnt"));
        });
        f.values["plain file bytes"] = double(QFileInfo(benchFile("plain.cnt")).size());
        QFile::remove(benchFile("plain.cnt"));
        std::fprintf(stderr, "[%s] our save\n", set.name.c_str());
        f.seconds["save ours"] = measure(set.runs, [&] {
            forgetEncodings(*views);
            QFile::remove(benchFile("ours.cnt"));
        }, [&] { views->SaveProjectToFile(benchFile("ours.cnt")); });
        f.values["our file bytes"] = double(QFileInfo(benchFile("ours.cnt")).size());
    }
    std::fprintf(stderr, "[%s] copies and re-saves\n", set.name.c_str());
    f.seconds["copy"] = measure(set.runs + 2, [] {}, [] { copyFile(false); });
    f.seconds["copy+sync"] = measure(set.runs + 2, [] {}, [] { copyFile(true); });
    QFile::remove(benchFile("copy.cnt"));
    {
        std::unique_ptr<TOrvoViews> loaded;
        f.seconds["re-save"] = measure(set.runs, [&] {
            loaded.reset();
            loaded = newProject();
            loaded->LoadProjectFile(benchFile("ours.cnt"));
        }, [&] { loaded->SaveProjectToFile(benchFile("ours.cnt")); });
        // Loaded each time: once saved under the new name, the pictures' bytes lie in that file.
        f.seconds["re-save to a new file"] = measure(set.runs, [&] {
            QFile::remove(benchFile("resaved.cnt"));
            loaded.reset();
            loaded = newProject();
            loaded->LoadProjectFile(benchFile("ours.cnt"));
        }, [&] { loaded->SaveProjectToFile(benchFile("resaved.cnt")); });
        QFile::remove(benchFile("resaved.cnt"));
    }
    std::fprintf(stderr, "[%s] decoding and loading\n", set.name.c_str());
    {
        std::vector<EncodedBytes> blocks;
        {
            auto views = newProject();
            views->LoadProjectFile(benchFile("ours.cnt"));
            for (TOrvoViewType type : kAllViewTypes)
                for (TOrvoContourType ct : kAllContourTypes)
                    blocks.push_back(ReadEncodingInFile(*views->Views(type)->Contours(ct)->IniBitmap().encodingInFile()));
        }
        std::vector<std::unique_ptr<std::uint8_t[]>> pixels(blocks.size());
        f.seconds["decode blocks"] = measure(set.runs, [&] { for (auto& p : pixels) p.reset(); }, [&] {
            ParallelFor(blocks.size(), [&](std::size_t i) { pixels[i] = bench::decodeWithLibpng(*blocks[i]); });
        });
    }
    {
        std::unique_ptr<TOrvoViews> loaded;
        f.seconds["load"] = measure(set.runs, [&] { loaded.reset(); }, [&] {
            loaded = newProject();
            loaded->LoadProjectFile(benchFile("ours.cnt"));
        });
    }
    {
        // In a fresh process: this one's heap holds memory freed before, which a load would reuse
        // unseen.
        const QByteArray command = QFile::encodeName(QFileInfo("/proc/self/exe").symLinkTarget()) + " --memory-of '"
                                   + QFile::encodeName(benchFile("ours.cnt")) + "'";
        std::FILE* child = ::popen(command.constData(), "r");
        double held = 0, peak = 0, all = 0, stored = 0;
        if (!child || std::fscanf(child, "%lf %lf %lf %lf", &held, &peak, &all, &stored) != 4)
            std::fprintf(stderr, "[%s] the memory figures are missing\n", set.name.c_str());
        if (child)
            ::pclose(child);
        f.values["held bytes"] = held;
        f.values["peak bytes"] = peak;
        f.values["picture bytes"] = all;
        f.values["stored picture bytes"] = stored;
    }
    {
        // The inspector tool as a support engineer runs it, against cp of the same file, in
        // alternated rounds; each writes a file that is not there yet.
        const QString tool = QFileInfo(QFileInfo("/proc/self/exe").symLinkTarget()).dir().filePath("orvo-project");
        const QString out = benchFile("resaved.cnt");
        const QByteArray in = "'" + QFile::encodeName(benchFile("ours.cnt")) + "' '" + QFile::encodeName(out) + "'";
        const auto running = [&](const QByteArray& command) {
            return [&out, command] {
                QFile::remove(out);
                if (std::system(command.constData()) != 0)
                    std::fprintf(stderr, "failed: %s\n", command.constData());
            };
        };
        // The tool's save is durable (written to disk before it takes the name), so it is also
        // weighed against a copy forced to disk.
        const QByteArray resave = "'" + QFile::encodeName(tool) + "' resave " + in;
        const bench::AlternatedRatio tooled = bench::alternatedRatio(5, running(resave), running("cp " + in));
        const bench::AlternatedRatio synced = bench::alternatedRatio(
            5, running(resave), running("cp " + in + " && sync '" + QFile::encodeName(out) + "'"));
        f.values["tool resave / cp"] = tooled.ratio;
        f.values["tool resave / cp+sync"] = synced.ratio;
        f.seconds["tool resave"] = tooled.workMs / 1e3;
        f.seconds["cp"] = tooled.baselineMs / 1e3;
        QFile::remove(out);
    }
    QFile::remove(benchFile("ours.cnt"));
    f.values["pixels"] = double(set.width) * set.height * 20;
    return f;
}

void line(const char* what, double value, const char* rule, bool ok)
{
    std::printf("  %-62s %8.2f   %s %s\n", what, value, rule, ok ? "ok" : "MISSED");
}

void report(const PictureSet& set, Figures& f)
{
    auto& s = f.seconds;
    auto& v = f.values;
    const double save = s["save plain"] / s["save ours"];
    const double size = v["our file bytes"] / v["plain file bytes"];
    const double resave = s["re-save"] / s["copy"];
    const double load = s["load"] / s["decode blocks"];
    const double held = v["held bytes"] / v["picture bytes"];
    std::printf("\n%s: 4 views x (photo + 4 drawings), %d x %d (%.1f megapixels each); %u threads\n",
                set.name.c_str(), set.width, set.height, set.width * double(set.height) / 1e6, ParallelThreadCount());
    line("save: plain (libpng defaults, 1 thread) / ours", save, ">= 20", save >= 20);
    line("file size: ours / plain", size, "<= 1.05", size <= 1.05);
    line("re-save of the loaded, unchanged project / copy of its file", resave, "<= 1.3", resave <= 1.3);
    line("orvo-project resave IN OUT / cp IN OUT (alternated)", v["tool resave / cp"], "<= 1.3",
         v["tool resave / cp"] <= 1.3);
    line("orvo-project resave IN OUT / cp and sync (alternated)", v["tool resave / cp+sync"], "(info)", true);
    line("re-save to a new file / copy forced to disk", s["re-save to a new file"] / s["copy+sync"], "(info)", true);
    line("load / decoding its picture blocks with libpng, all cores", load, "<= 1.15", load <= 1.15);
    line("memory held by the loaded project / every picture it holds", held, "<= 1.1", held <= 1.1);
    line("memory held by the loaded project / its stored pictures", v["held bytes"] / v["stored picture bytes"], "(info)", true);
    line("peak memory while loading / every picture it holds", v["peak bytes"] / v["picture bytes"], "(info)", true);
    std::printf("  (save %.2f s vs plain %.2f s; files %.1f MB vs plain %.1f MB; re-save %.3f s, to a new file %.3f s; "
                "copy %.3f s, synced %.3f s; orvo-project resave %.3f s, cp %.3f s; load %.3f s vs decode %.3f s; pictures %.0f MB, stored %.0f MB, held %.0f MB, "
                "peak %.0f MB)\n",
                s["save ours"], s["save plain"], v["our file bytes"] / 1e6, v["plain file bytes"] / 1e6, s["re-save"],
                s["re-save to a new file"], s["copy"], s["copy+sync"], s["tool resave"], s["cp"], s["load"], s["decode blocks"],
                v["picture bytes"] / 1e6, v["stored picture bytes"] / 1e6, v["held bytes"] / 1e6, v["peak bytes"] / 1e6);
}

// Times per pixel at 45 megapixels ÷ at 12: 1 is linear growth, more than 1.15 grows too fast.
void reportGrowth(Figures& small, Figures& large)
{
    const double pixels = large.values["pixels"] / small.values["pixels"];
    std::printf("\ngrowth from 12 to 45 megapixels (realistic), time per pixel at 45 / at 12:\n");
    for (const char* step : {"save ours", "re-save", "load"}) {
        const double growth = large.seconds[step] / small.seconds[step] / pixels;
        line(step, growth, "<= 1.15", growth <= 1.15);
    }
    const double memory = (large.values["held bytes"] / large.values["picture bytes"])
                          / (small.values["held bytes"] / small.values["picture bytes"]);
    line("memory held / pictures", memory, "<= 1.15", memory <= 1.15);
}

// The memory figures of loading `file`, printed for the parent: held, peak, all pictures, stored.
int printMemoryOf(const char* file)
{
    const std::size_t before = bench::residentBytes();
    bench::PeakSampler peak;
    auto loaded = newProject();
    loaded->LoadProjectFile(QFile::decodeName(file));
    const std::size_t peakBytes = peak.stop();
    const std::size_t after = bench::residentBytes();
    const auto [all, stored] = heldPictureBytes(*loaded);
    std::printf("%f %f %f %f\n", double(after - before), double(peakBytes - before), all, stored);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--memory-of") == 0)
        return printMemoryOf(argv[2]);
    std::vector<PictureSet> chosen;
    for (int i = 1; i < argc; ++i)
        for (const PictureSet& set : kSets)
            if (set.name == argv[i])
                chosen.push_back(set);
    if (chosen.empty())
        chosen = kSets;
    std::map<std::string, Figures> figures;
    for (const PictureSet& set : chosen) {
        figures[set.name] = run(set);
        report(set, figures[set.name]);
        std::fflush(stdout);
    }
    if (figures.count("realistic") && figures.count("realistic45"))
        reportGrowth(figures["realistic"], figures["realistic45"]);
    return 0;
}
