// Pictures of the three pickers on the main window for the documentation: run with
// ORVO_SCREENSHOT_DIR set (scripts/screenshots.sh does); without it there is nothing to do.
#include "pickers_fixture.h"

#include "image/qt/qimage_convert.h"
#include "model/orvo_tooth.h"
#include "platform/desktop/desktop_capture.h"

#include <QDir>
#include <QGuiApplication>
#include <QTest>

#include <X11/Xlib.h>

namespace orvo::testing {
namespace {

class PickerScreenshots : public PickersTest {
protected:
    void SetUp() override
    {
        folder = qEnvironmentVariable("ORVO_SCREENSHOT_DIR");
        if (folder.isEmpty())
            GTEST_SKIP() << "ORVO_SCREENSHOT_DIR is not set";
        PickersTest::SetUp();
        showMain();
    }


    // The window with a little of what lies around it.
    void save(QWidget* window, const QString& name, QMargins around)
    {
        ASSERT_TRUE(syncWithServer()) << "the X server did not answer";
        const QRect onScreen = QRect(window->mapToGlobal(QPoint(0, 0)), window->size()).marginsAdded(around);
        const QRect clipped = onScreen.intersected(QRect(QPoint(0, 0), window->screen()->size()));
        const QString file = QDir(folder).filePath(name);
        ASSERT_TRUE(toQImage(captureScreenRect(clipped)).save(file)) << file.toStdString();
    }

    QString folder;
};

TEST_F(PickerScreenshots, EachPickerOnTheMainWindow)
{
    // Calibration of a view: the work layout with the view's drawings in the middle.
    TOrvoCustomView* view = viewWithTeeth({11, 12, 13, 21, 22, 23});
    main->SetBackImage("workForm");
    const int layer = main->workArea->addLayer();
    SurfaceLayer& drawings = main->workArea->layer(layer);
    drawings.bitmap = view->CurrentImage();
    drawings.PosX = (main->workArea->width() - drawings.bitmap.width()) / 2 - main->workArea->margin().x();
    drawings.PosY = 120;
    drawings.VisibleBox = false;
    main->workArea->updateSurface();

    // Tooth 11 placed (green), tooth 21 being worked on (red).
    view->GetTeethByIndex(11)->SetActive(true);
    main->SelectTooth();
    main->UpdateTooth();
    click(toothPicker()->ToothButton(21));
    save(toothPicker(), "tooth-picker.png", QMargins(40, 40, 40, 40));
    main->CloseSelectTooth();

    main->SelectColor();
    save(colorPicker(), "color-picker.png", QMargins(19, 40, 120, 40));
    main->CloseSelectColor();

    const int marker = addMarker(QPoint(main->workArea->width() / 2 + 300, 500), "\u0218tefan \u0141ukasz \u2014 \u00e9\r\n");
    annotation->Execute(marker);
    save(annotation.get(), "annotation-window.png", QMargins(40, 30, 40, 90));
}

} // namespace
} // namespace orvo::testing
