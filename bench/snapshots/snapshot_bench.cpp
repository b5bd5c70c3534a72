// What a snapshot costs against libjpeg-turbo encoding the same picture alone.
//
// The scene: the real main window over a 1920 x 1080 screen, its surface holding a photo-like
// desktop capture, a photo layer and twenty rotated, semi-transparent tooth layers, and the real
// tool bar over it. Three figures, each the median of 25 interleaved runs:
//   baseline   libjpeg-turbo alone: the snapshot's picture, quality 80, baseline, into memory
//   snapshot   Take Screen Snapshot until its file is on disk: compose the windows, encode with
//              metadata (in strips on all cores), write
//   ui-wait    what the user interface waits for: Take Screen Snapshot returning (the file is
//              written on the writer's thread meanwhile)
// and their ratios to the baseline (the target: snapshot / baseline <= 2).
//
// Run (release build, a display: scripts/start-xvfb.sh): build-rel/bin/bench_snapshot
#include "app/main_window.h"
#include "bench_pictures.h"
#include "libjpeg_plain.h"
#include "image/stretch.h"
#include "platform/surface/drawing_surface.h"
#include "skin/image_provider.h"
#include "model/orvo_views.h"
#include "skin/data_folder.h"
#include "workplace/snapshot_list.h"
#include "toolbar/tool_bar.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace {

using namespace orvo;
using Clock = std::chrono::steady_clock;

double ms(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}


Bitmap toothPicture(int w, int h, int seed)
{
    Bitmap b(w, h, true);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
            b.setPixel(x, y, Rgba{std::uint8_t(230 - y / 4), std::uint8_t(220 - x / 5), std::uint8_t(200 + seed),
                                  std::uint8_t(dx * dx + dy * dy < 1.0 ? 255 : 0)});
        }
    return b;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    RepositoryScope repository;
    TfmMain main;
    main.show();
    QApplication::processEvents();

    DrawingSurface* surface = main.workArea;
    Bitmap capture = bench::photoLikePicture();
    resampleFitted(capture, main.width(), main.height());
    surface->layer(0).bitmap = capture;
    const int photo = surface->addLayer();
    surface->layer(photo).bitmap = bench::photoLikePicture();
    surface->layer(photo).ResizedWidth = 1280;
    surface->layer(photo).ResizedHeight = 960;
    surface->layer(photo).PosX = 320;
    surface->layer(photo).PosY = 60;
    surface->layer(photo).Transparency = 160;
    for (int t = 0; t < 20; ++t) {
        const int i = surface->addLayer();
        surface->layer(i).bitmap = toothPicture(120, 170, t);
        surface->layer(i).PosX = 360 + 60 * t;
        surface->layer(i).PosY = 400 + (t % 2) * 120;
        surface->layer(i).setRotate(t * 4.5);
        surface->layer(i).Transparency = 200;
    }
    surface->updateSurface();

    TfmToolBar toolBar(main);
    main.SetToolBar(&toolBar);
    toolBar.SetViewList(main.ViewList());
    main.ViewList()->SetPatientName("Smith");
    toolBar.show();
    QApplication::processEvents();
    QTemporaryDir dir;
    DataFolder = QFile::encodeName(dir.path()).toStdString();

    // The snapshot's own picture, for the baseline.
    toolBar.btnPrintClick();
    toolBar.WaitForSnapshotFiles();
    const Bitmap composed = toolBar.SnapShotList().At(0).picture;
    constexpr int kRuns = 25;

    // Interleaved, so that a busy moment of the machine falls on all figures alike.
    std::vector<double> baseline, snapshot, uiWait, redraw;
    for (int run = 0; run < kRuns; ++run) {
        baseline.push_back(ms([&] { bench::plainLibjpeg(composed); }));
        snapshot.push_back(ms([&] {
            toolBar.btnPrintClick();
            toolBar.WaitForSnapshotFiles();
        }));
        uiWait.push_back(ms([&] { toolBar.btnPrintClick(); }));
        toolBar.WaitForSnapshotFiles();
        redraw.push_back(ms([&] { toolBar.UpdateLayeredWindow(); }));
    }
    const double base = median(baseline);

    std::printf("snapshot of %d x %d, median of %d runs\n", composed.width(), composed.height(), kRuns);
    std::printf("  baseline (libjpeg-turbo encode alone)   %8.2f ms\n", base);
    std::printf("  snapshot (compose + encode + write)     %8.2f ms   ratio %.2f (target <= 2)\n", median(snapshot),
                median(snapshot) / base);
    std::printf("  of which the tool bar's redraw          %8.2f ms\n", median(redraw));
    std::printf("  user interface waits (compose + queue)  %8.2f ms   ratio %.2f\n", median(uiWait),
                median(uiWait) / base);
    main.SetToolBar(nullptr);
    return 0;
}
