// The fuzzer's seed files are valid projects: small ones, and one of realistic size (a few hundred
// kilobytes of real PNG blocks: a photo with a camera's noise, drawings on textured paper), so
// that fuzzing reaches the picture decoder and the memory budget of the loader. This test checks
// that every seed still loads; with ORVO_WRITE_FUZZ_SEEDS=<folder> set it writes them anew there.
#include "model_fixture.h"

#include "model/project_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdlib>

namespace orvo {
namespace {

using test::makeProject;
using test::patternPicture;
using test::solidPicture;

const char* const kSeedFolder = ORVO_SOURCE_DIR "/fuzz/project_loader/corpus";

// Deterministic noise of about ±`amplitude` for the pixel (x, y).
int noise(int x, int y, int seed, int amplitude)
{
    std::uint32_t h = std::uint32_t(x) * 73856093u ^ std::uint32_t(y) * 19349663u ^ std::uint32_t(seed) * 83492791u;
    h = (h ^ (h >> 13)) * 0x5bd1e995u;
    h ^= h >> 15;
    return int(h % std::uint32_t(2 * amplitude + 1)) - amplitude;
}

std::uint8_t clamped(int v)
{
    return std::uint8_t(std::clamp(v, 0, 255));
}

// A smooth scene with a camera sensor's noise.
Bitmap noisyPhoto(int width, int height)
{
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.setPixel(x, y, Rgba{clamped(180 - y / 3 + noise(x, y, 1, 6)), clamped(120 + x / 5 + noise(x, y, 2, 6)),
                                  clamped(90 + (x + y) / 8 + noise(x, y, 3, 6)), 255});
    return b;
}

// Dark strokes on paper with its grain, as a scanner gives them.
Bitmap drawingOnPaper(int width, int height, int seed)
{
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool ink = (x * 3 + y * (seed + 2)) % 97 < 3 || std::abs((x - width / 2) * (x - width / 2) / 40 - y) < 2;
            const int v = ink ? 40 + noise(x, y, seed, 10) : 240 + noise(x / 6, y / 6, seed, 4) + noise(x, y, seed + 9, 3);
            b.setPixel(x, y, Rgba{clamped(v + 4), clamped(v), clamped(v - 8), 255});
        }
    return b;
}

std::map<std::string, std::vector<std::uint8_t>> seedProjects()
{
    std::map<std::string, std::vector<std::uint8_t>> seeds;
    auto views = makeProject();
    views->Reset();
    seeds["all_disabled.cnt"] = test::saved(*views);

    views->SetPatientName(QString::fromUtf8("Jürgen"));
    views->Views(vtProfile)->SetEnabled(true);
    views->Views(vtProfile)->TeethByIndex(12)->SetEnabled(true);
    seeds["one_view_no_pictures.cnt"] = test::saved(*views);

    TOrvoCustomView* view = views->Views(vtVestibular);
    view->SetEnabled(true);
    view->SetFixedAngle(-90);
    view->SetCropRect(Rect{2, 3, 10, 9});
    view->Contours(ctImage)->SetIEBitmap(patternPicture(8, 6));
    view->Contours(ctInitial)->SetIEBitmap(patternPicture(8, 6, true, 3));
    view->Contours(ctLines)->SetIEBitmap(solidPicture(8, 6, Rgba{200, 10, 10, 255}));
    Layer layer;
    layer.PosX = 12;
    layer.Rotate = 30;
    view->SetImageLayer(layer);
    view->SetAxesLayer(layer);
    view->TeethByIndex(21)->SetEnabled(true);
    view->TeethByIndex(21)->SetActive(true);
    view->TeethByIndex(21)->SetInitialRect(Rect{1, 1, 4, 5});
    view->TeethByIndex(21)->SetLayer(layer);
    view->ObjectStream() = {'O', 'R', 'V', 'O', 'V', 'O', 'B', 'J', 1, 0, 0, 0, 0, 0};
    views->SetActiveViewType(vtVestibular);
    seeds["pictures_and_layers.cnt"] = test::saved(*views);

    views->Views(vtOcclusar)->SetEnabled(true);
    views->Views(vtOcclusar)->Contours(ctImage)->SetIEBitmap(patternPicture(8, 7));
    views->Views(vtOcclusar)->Contours(ctProsthetic)->SetIEBitmap(patternPicture(8, 6, true)); // another size
    seeds["mismatched_sizes.cnt"] = test::saved(*views);

    views->Reset();
    views->SetPatientName("Realistic");
    TOrvoCustomView* real = views->Views(vtVestibular);
    real->SetEnabled(true);
    real->Contours(ctImage)->SetIEBitmap(noisyPhoto(320, 240));
    real->Contours(ctInitial)->SetIEBitmap(drawingOnPaper(320, 240, 1));
    real->Contours(ctLines)->SetIEBitmap(drawingOnPaper(320, 240, 2));
    real->TeethByIndex(11)->SetEnabled(true);
    real->TeethByIndex(11)->SetInitialRect(Rect{20, 30, 60, 90});
    seeds["realistic_size.cnt"] = test::saved(*views);
    return seeds;
}

TEST(SeedCorpus, EverySeedLoads)
{
    if (const char* folder = std::getenv("ORVO_WRITE_FUZZ_SEEDS")) {
        QDir().mkpath(folder);
        for (const auto& [name, bytes] : seedProjects()) {
            QFile file(QDir(folder).filePath(QString::fromStdString(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        }
    }
    const QStringList seeds = QDir(kSeedFolder).entryList(QDir::Files);
    ASSERT_GE(seeds.size(), 5) << "seed files missing in " << kSeedFolder;
    for (const QString& name : seeds) {
        SCOPED_TRACE(name.toStdString());
        auto views = makeProject();
        views->Reset();
        EXPECT_NO_THROW(views->LoadProjectFile(QDir(kSeedFolder).filePath(name)));
    }
}

} // namespace
} // namespace orvo
