// Entering the calibration of a view whose photo has 24 megapixels and whose four drawings are as
// large: the tool bar builds the calibration layer (InitCurrentLayer) and the surface paints it
// for the first time, against one composition of the same view (ContoursImages(true, true): the
// photo, the drawings being switched off on entry), which any calibration needs. The ratio shows
// what the layer and the paint add.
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

double millisecondsSince(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

// The best of the rounds of one kind of entry: InitCurrentLayer, then the event loop's first paint
// of what changed; the program then goes idle, as between the user's steps.
struct Entry {
    double whole = 1e300, layer = 1e300, paint = 1e300;
    void measure(TfmToolBar& toolBar)
    {
        const auto start = std::chrono::steady_clock::now();
        toolBar.Work().InitCurrentLayer();
        layer = std::min(layer, millisecondsSince(start));
        const auto built = std::chrono::steady_clock::now();
        QApplication::processEvents(); // the first paint, of what changed
        paint = std::min(paint, millisecondsSince(built));
        whole = std::min(whole, millisecondsSince(start));
        QApplication::processEvents();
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
    // Each figure is the best of its rounds. The composition and the entry take turns, so that both meet the same state of the memory
    // and of the machine. The calibration layer holds the last composed picture, so the
    // composition is made in new memory; the entry, like a return from overlay mode, follows a
    // composition that nothing keeps, and composes into its memory.
    double compose = 1e300;
    Entry afterComposition;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        (void)view->ContoursImages(true, true);
        compose = std::min(compose, millisecondsSince(start));
        QApplication::processEvents();
        afterComposition.measure(toolBar);
    }
    const int entryPaints = paints.count;
    // Entries one after the other (the view's contours switched on and off in calibration): the
    // tool bar lets go of the calibration layer's picture first, which the composition then
    // reuses. And the first entry of a view, which has no composed picture yet to compose into.
    Entry afterEntry, intoNewMemory;
    for (int r = 0; r < rounds; ++r)
        afterEntry.measure(toolBar);
    for (int r = 0; r < rounds; ++r) {
        Bitmap held = main.workArea->layer(1).bitmap;
        intoNewMemory.measure(toolBar);
    }
    // A composition right after another that nothing kept; the entry after it gives the
    // calibration layer the last picture again, so that each round starts as the first.
    double reusing = 1e300;
    for (int r = 0; r < rounds; ++r) {
        (void)view->ContoursImages(true, true);
        QApplication::processEvents();
        const auto start = std::chrono::steady_clock::now();
        (void)view->ContoursImages(true, true);
        reusing = std::min(reusing, millisecondsSince(start));
        toolBar.Work().InitCurrentLayer();
        QApplication::processEvents();
    }
    const double forced = bestMilliseconds(rounds, [&] {
        toolBar.Work().InitCurrentLayer();
        main.workArea->repaint(); // the whole surface, synchronously
    });
    const double paintOnly = bestMilliseconds(rounds, [&] { main.workArea->repaint(); });

    std::printf("view: photo and 4 drawings of %dx%d, calibration layer %dx%d\n", bench::scannedDrawing().width(),
                bench::scannedDrawing().height(), main.workArea->layer(1).bitmap.width(),
                main.workArea->layer(1).bitmap.height());
    std::printf("ContoursImages(true, true), in new memory   : %8.2f ms\n", compose);
    std::printf("  into the memory of a picture nobody keeps : %8.2f ms\n", reusing);
    std::printf("InitCurrentLayer through first paint\n");
    const auto report = [&](const char* what, const Entry& e) {
        std::printf("  %-42s: %8.2f ms (ratio %.2f; InitCurrentLayer %.2f, paint %.2f)\n", what, e.whole,
                    e.whole / compose, e.layer, e.paint);
    };
    report("after a composition nobody keeps", afterComposition);
    report("after an entry", afterEntry);
    report("into new memory (a view's first entry)", intoNewMemory);
    std::printf("  with a forced repaint of the whole surface: %8.2f ms (ratio %.2f)\n", forced, forced / compose);
    std::printf("  a forced repaint of the unchanged surface : %8.2f ms\n", paintOnly);
    std::printf("  paints in %d entries                       : %d\n", rounds, entryPaints);
    std::printf("  after a composition nobody keeps ÷ one into such memory: ratio %.2f\n",
                afterComposition.whole / reusing);
    // The target line: the worse of the entries of the workflow, after overlay mode and after
    // another entry. A view's first entry, into new memory, is shown above.
    const double worst = std::max(afterComposition.whole, afterEntry.whole);
    std::printf("ratio entry / composition           : %8.2f (target <= 1.5)\n", worst / compose);
    return 0;
}
