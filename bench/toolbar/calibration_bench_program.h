#pragma once
// The program as the tool bar's benchmarks measure it: the real main window and tool bar over
// the screen, a vestibular view whose photo and four drawings are the 24-megapixel scanned
// drawing, in calibration. Needs a QApplication and a display.
#include "bench_pictures.h"

#include "app/main_window.h"
#include "model/orvo_views.h"
#include "skin/image_provider.h"
#include "toolbar/tool_bar.h"

#include <QApplication>
#include <QTest>

#include <chrono>

namespace orvo::bench {

class CalibrationBenchProgram {
public:
    CalibrationBenchProgram() : main(nullptr, options()), toolBar(main) { main.SetToolBar(&toolBar); }
    ~CalibrationBenchProgram() { main.SetToolBar(nullptr); }

    // Shows the windows and puts the view in calibration; false when the window never showed.
    bool start()
    {
        main.show();
        if (!QTest::qWaitForWindowExposed(&main) || !QTest::qWaitFor([&] { return toolBar.ViewList() != nullptr; }))
            return false;
        view = main.ViewList()->Views(vtVestibular);
        view->SetEnabled(true);
        for (TOrvoContourType type : kAllContourTypes)
            view->Contours(type)->SetIEBitmap(scannedDrawing());
        toolBar.SetCurrentView(view);
        QApplication::processEvents();
        return true;
    }

    RepositoryScope repository;
    TfmMain main;
    TfmToolBar toolBar;
    TOrvoCustomView* view = nullptr;

private:
    static TfmMainOptions options()
    {
        TfmMainOptions options;
        options.startDelay = std::chrono::milliseconds(1);
        options.arguments = QStringList();
        return options;
    }
};

} // namespace orvo::bench
