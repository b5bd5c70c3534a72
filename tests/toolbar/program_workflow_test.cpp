// The program as it starts: New opens the real patient page, Next the real photo page, Next again
// the calibration with the real tooth picker, whose tooth button the tool bar hears.
#include "app/main_window.h"
#include "app/startup.h"
#include "dialogs/load_patient_image.h"
#include "dialogs/new_patient.h"
#include "dialogs/tooth_selection.h"
#include "model/orvo_views.h"
#include "platform/desktop/testing/scripted_user_dialogs.h"
#include "platform/desktop/testing/x11_session.h"
#include "platform/surface/drawing_surface.h"
#include "platform/widgets/skin_button.h"
#include "toolbar/tool_bar.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace orvo::testing {
namespace {

Bitmap drawing(int width, int height)
{
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t v = (x % 25 < 2 || y % 30 < 2) ? 10 : 255;
            b.setPixel(x, y, Rgba{v, v, v, 255});
        }
    return b;
}

TEST(ProgramWorkflow, NewPagesCalibrationThroughTheProgramsOwnWindows)
{
    ScriptedUserDialogs dialogs;
    QTemporaryDir desktop;
    StartupOptions options;
    options.splashWait = Milliseconds(10);
    options.desktop = desktop.path();
    const ProgramWindows program = StartProgram(options);
    auto* main = static_cast<TfmMain*>(program.mainWindow());
    auto* toolBar = program.find<TfmToolBar>();
    auto* patientPage = program.find<TfmNewPatient>();
    auto* photoPage = program.find<TfmLoadPatientImage>();
    ASSERT_TRUE(toolBar && patientPage && photoPage);
    ASSERT_TRUE(testing::waitUntil([&] { return toolBar->ViewList() != nullptr; })) << "the start timer";

    toolBar->btnNew->click();
    ASSERT_TRUE(patientPage->isVisible());
    // What the patient page and the photo page would write: a view with a photo and a drawing,
    // tooth 11 chosen.
    TOrvoCustomView* view = main->ViewList()->Views(vtOcclusar);
    view->SetEnabled(true);
    view->GetTeethByIndex(11)->SetEnabled(true);
    toolBar->btnNext->click();
    ASSERT_TRUE(photoPage->isVisible());
    EXPECT_FALSE(patientPage->isVisible());
    view->Contours(ctImage)->SetIEBitmap(drawing(240, 160));
    view->Contours(ctInitial)->SetIEBitmap(drawing(240, 160));
    toolBar->btnNext->click();
    EXPECT_FALSE(photoPage->isVisible());
    ASSERT_EQ(toolBar->CurrentView(), view);
    ASSERT_EQ(main->workArea->layerCount(), 2) << "the calibration layer";

    // The tooth picker is up over the surface; its button for tooth 11 picks the tooth.
    auto* picker = main->findChild<TfmToothSelection*>();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isVisible());
    SkinButton* tooth11 = picker->ToothButton(11);
    ASSERT_NE(tooth11, nullptr);
    tooth11->click();
    EXPECT_EQ(toolBar->CurrentTooth(), 11);
    EXPECT_EQ(main->workArea->mouseInteraction(), MouseInteraction::Select);
    EXPECT_EQ(main->workArea->currentLayer(), 1);

    main->workArea->setSelection(QRect(20, 30, 40, 50));
    toolBar->btnNext->click();
    EXPECT_TRUE(toolBar->TransparentForm());
    EXPECT_TRUE(view->GetTeethByIndex(11)->Active());
    EXPECT_EQ(view->GetTeethByIndex(11)->InitialRect(), (Rect{20, 30, 60, 80}));
    EXPECT_FALSE(picker->isVisible()) << "no tooth picker in overlay mode";
    EXPECT_TRUE(dialogs.asked().empty());
}

} // namespace
} // namespace orvo::testing
