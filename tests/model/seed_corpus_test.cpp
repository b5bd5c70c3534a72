// The fuzzer's seed files are small valid projects. This test checks that every seed still loads;
// with ORVO_WRITE_FUZZ_SEEDS=<folder> set it writes them anew there.
#include "model_fixture.h"

#include "model/project_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstdlib>

namespace orvo {
namespace {

using test::makeProject;
using test::patternPicture;
using test::solidPicture;

const char* const kSeedFolder = ORVO_SOURCE_DIR "/fuzz/project_loader/corpus";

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
    ASSERT_GE(seeds.size(), 4) << "seed files missing in " << kSeedFolder;
    for (const QString& name : seeds) {
        SCOPED_TRACE(name.toStdString());
        auto views = makeProject();
        views->Reset();
        EXPECT_NO_THROW(views->LoadProjectFile(QDir(kSeedFolder).filePath(name)));
    }
}

} // namespace
} // namespace orvo
