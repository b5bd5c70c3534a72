// What one look of the expanded tool bar costs: compose its visible controls over the panel
// picture, premultiply by the picture's alpha, cut the window's shape and push it, as every state
// change does. Reported as a ratio to a memcpy of the same pixels, so the figure does not depend
// on the machine. Needs an X display (under Xvfb: xvfb-run -a build-rel/bin/bench_tool_bar_look).
#include "app/main_window.h"
#include "skin/image_provider.h"
#include "toolbar/tool_bar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    orvo::RepositoryScope repository;
    orvo::TfmMain main;
    orvo::TfmToolBar toolBar(main);
    toolBar.show();
    if (!QTest::qWaitForWindowExposed(&toolBar)) {
        std::fprintf(stderr, "the tool bar did not show\n");
        return 1;
    }

    const int rounds = 200;
    QElapsedTimer timer;
    for (int warm = 0; warm < 10; ++warm)
        toolBar.UpdateLayeredWindow();
    timer.start();
    for (int i = 0; i < rounds; ++i)
        toolBar.UpdateLayeredWindow();
    const double lookNs = double(timer.nsecsElapsed()) / rounds;

    const std::size_t bytes = std::size_t(toolBar.width()) * std::size_t(toolBar.height()) * 4;
    std::vector<unsigned char> from(bytes, 7), to(bytes);
    const int copies = 2000;
    timer.restart();
    for (int i = 0; i < copies; ++i) {
        from[std::size_t(i) % bytes] = static_cast<unsigned char>(i);
        std::memcpy(to.data(), from.data(), bytes);
    }
    const double copyNs = double(timer.nsecsElapsed()) / copies;
    volatile unsigned char sink = to[bytes / 2];
    (void)sink;

    std::printf("panel %dx%d: one layered update %.1f us, memcpy of its pixels %.2f us, ratio %.0f\n",
                toolBar.width(), toolBar.height(), lookNs / 1000.0, copyNs / 1000.0, lookNs / copyNs);
    return 0;
}
