// What the undo history adds to an edit: a view whose photo and four drawings have 24 megapixels
// in calibration (the calibration layer is the largest picture the surface holds), an arrow-key
// move of that layer recorded as a step (the work state captured before and after and compared)
// against the same move unrecorded, and undoing those steps again. The pictures are shared with
// the surface, so a step copies no pixels.
//
// Run (release build, with a display; ./test.sh's Xvfb or xvfb-run):
//   build-rel/bin/bench_undo_step
#include "bench_timing.h"
#include "calibration_bench_program.h"

#include "platform/surface/drawing_surface.h"
#include "workplace/edit_history.h"

#include <QApplication>
#include <QTest>

#include <chrono>
#include <cstdio>

using namespace orvo;
using orvo::bench::bestMilliseconds;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::CalibrationBenchProgram program;
    if (!program.start())
        return 1;
    TfmMain& main = program.main;
    TfmToolBar& toolBar = program.toolBar;
    DrawingSurface* surface = main.workArea;

    const int moves = 200;
    const int rounds = 5;
    const double plain = bestMilliseconds(rounds, [&] {
        for (int i = 0; i < moves; ++i)
            surface->layer(1).PosX += 1;
    });
    const double recorded = bestMilliseconds(rounds, [&] {
        for (int i = 0; i < moves; ++i)
            toolBar.RecordEdit(QStringLiteral("Move"), [&] { surface->layer(1).PosX += 1; });
    });
    const int steps = toolBar.History().index();
    const double undone = bestMilliseconds(1, [&] {
        for (int i = 0; i < moves; ++i)
            toolBar.Undo();
    });
    std::printf("calibration layer %dx%d, %d steps kept\n", surface->layer(1).bitmap.width(),
                surface->layer(1).bitmap.height(), steps);
    std::printf("%d moves, unrecorded          : %8.3f ms\n", moves, plain);
    std::printf("%d moves, each an undo step   : %8.3f ms (%.3f ms a step)\n", moves, recorded, recorded / moves);
    std::printf("%d undos                      : %8.3f ms (%.3f ms an undo)\n", moves, undone, undone / moves);
    return 0;
}
