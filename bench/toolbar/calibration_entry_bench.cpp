// Entering the calibration of a view whose photo has 24 megapixels and whose four drawings are as
// large: the tool bar builds the calibration layer (InitCurrentLayer) and the surface paints it
// for the first time, against one composition of the same view (ContoursImages with photo and
// lines), which any calibration needs. The ratio shows what the layer and the paint add.
//
// The first paint is the one the program makes: the surface asks to repaint what changed and the
// event loop paints it. A paint filter counts the paints, so that a round without one shows.
// For comparison, the same with a forced repaint of the whole surface.
//
// Run (release build, with a display; ./test.sh's Xvfb or xvfb-run):
//   build-rel/bin/bench_calibration_entry
// ROUNDS=n sets the rounds (15), for a profiler's longer run.
#include "bench_timing.h"
#include "calibration_bench_program.h"

#include "platform/surface/drawing_surface.h"

#include <QApplication>
#include <QEvent>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace orvo;
using orvo::bench::bestMilliseconds;

namespace {

struct PaintCounter : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::CalibrationBenchProgram program;
    if (!program.start())
        return 1;
    TfmMain& main = program.main;
    TfmToolBar& toolBar = program.toolBar;
    TOrvoCustomView* view = program.view;

    PaintCounter paints;
    main.workArea->installEventFilter(&paints);
    const int rounds = std::getenv("ROUNDS") ? std::max(1, std::atoi(std::getenv("ROUNDS"))) : 15;
    QApplication::processEvents();
    paints.count = 0;
    // The composition and the entry take turns, so that both meet the same state of the memory
    // and of the machine; each figure is the best of its rounds.
    double compose = 1e300, entry = 1e300, layerPart = 1e300, paintPart = 1e300;
    const auto since = [](std::chrono::steady_clock::time_point from) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
    };
    for (int r = 0; r < rounds; ++r) {
        auto start = std::chrono::steady_clock::now();
        (void)view->ContoursImages(true, true);
        compose = std::min(compose, since(start));
        QApplication::processEvents(); // the program goes idle between the user's steps
        start = std::chrono::steady_clock::now();
        toolBar.InitCurrentLayer();
        layerPart = std::min(layerPart, since(start));
        const auto built = std::chrono::steady_clock::now();
        QApplication::processEvents(); // the first paint, of what changed
        paintPart = std::min(paintPart, since(built));
        entry = std::min(entry, since(start));
        QApplication::processEvents();
    }
    const int entryPaints = paints.count;
    const double forced = bestMilliseconds(rounds, [&] {
        toolBar.InitCurrentLayer();
        main.workArea->repaint(); // the whole surface, synchronously
    });
    const double paintOnly = bestMilliseconds(rounds, [&] { main.workArea->repaint(); });
    std::printf("  of which InitCurrentLayer (best)         : %8.2f ms\n", layerPart);
    std::printf("  and the first paint (best)                : %8.2f ms\n", paintPart);
    std::printf("  with a forced repaint of the whole surface: %8.2f ms (ratio %.2f)\n", forced, forced / compose);
    std::printf("  a forced repaint of the unchanged surface : %8.2f ms\n", paintOnly);
    std::printf("  paints in %d entries                       : %d\n", rounds, entryPaints);

    std::printf("view: photo and 4 drawings of %dx%d, calibration layer %dx%d\n", bench::scannedDrawing().width(),
                bench::scannedDrawing().height(), main.workArea->layer(1).bitmap.width(),
                main.workArea->layer(1).bitmap.height());
    std::printf("ContoursImages(true, true)          : %8.2f ms\n", compose);
    std::printf("InitCurrentLayer through first paint: %8.2f ms\n", entry);
    std::printf("ratio entry / composition           : %8.2f (target <= 1.5)\n", entry / compose);
    return 0;
}
