// The pages in the real program: start-up makes them hidden children of the main window, and
// the tool bar's wizard opens and closes them (Next from the patient page to the photo page,
// Back again, Next into the views).
#include "app/main_window.h"
#include "app/program_wizard_pages.h"
#include "app/startup.h"
#include "dialogs/load_patient_image.h"
#include "dialogs/new_patient.h"
#include "model/orvo_views.h"
#include "platform/desktop/testing/scripted_user_dialogs.h"
#include "platform/desktop/testing/x11_session.h"
#include "platform/desktop/window_effects.h"
#include "platform/widgets/check_led.h"
#include "platform/widgets/skin_button.h"
#include "toolbar/tool_bar.h"

#include <QLineEdit>

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace orvo::testing {
namespace {

// clickAt works in screen coordinates, so the centre of the control's own rectangle is mapped to
// the screen at each call.
QPoint middleOf(const QWidget* control) { return control->mapToGlobal(control->rect().center()); }

TEST(ProgramPages, StartUpMakesThePagesAndTheWizardOpensThem)
{
    // Declared before the program so that it outlives the windows: locals are destroyed in reverse
    // order. The same goes for the temporary desktop folder.
    ScriptedUserDialogs dialogs;
    QTemporaryDir desktop;
    StartupOptions options;
    options.splashWait = Milliseconds(10);
    options.desktop = desktop.path();
    ProgramWindows program = StartProgram(options);
    // Guards the indexing below. Four is the smallest count at which back() is a different window
    // from those at 0, 1 and 2.
    ASSERT_GE(program.windows.size(), 4u);
    auto* main = qobject_cast<TfmMain*>(program.mainWindow());
    auto* patientPage = qobject_cast<TfmNewPatient*>(program.windows[1].get());
    auto* photoPage = qobject_cast<TfmLoadPatientImage*>(program.windows[2].get());
    auto* toolBar = qobject_cast<TfmToolBar*>(program.windows.back().get());
    // qobject_cast gives null for a window of another type, so this one check covers both presence
    // and order. It has to stop the test, because the pointers are dereferenced from here on.
    ASSERT_TRUE(main && patientPage && photoPage && toolBar) << "the windows in their order";
    EXPECT_EQ(patientPage->parentWidget(), main);
    EXPECT_EQ(photoPage->parentWidget(), main);
    EXPECT_FALSE(patientPage->isVisible());
    EXPECT_FALSE(photoPage->isVisible());
    // The tool bar may come up after StartProgram has returned, so wait for it, and for Next,
    // before clicking anything.
    ASSERT_TRUE(waitUntil([&] { return toolBar->isVisible() && toolBar->btnNext->isVisible(); }, 5000));

    // New opens the patient page through the wizard's pages, unticked, with the name proposed.
    ASSERT_NE(toolBar->findChild<ProgramWizardPages*>(), nullptr);
    clickAt(middleOf(toolBar->btnNew));
    ASSERT_TRUE(waitUntil([&] { return patientPage->isVisible(); })) << "New opens the patient page";
    EXPECT_EQ(patientPage->edPatientName->text(), QStringLiteral("New Patient"));
    EXPECT_FALSE(patientPage->chkVestibular->value());
    clickAt(middleOf(patientPage->chkVestibular));
    // The tick must reach the main window's view list, not just the check box.
    ASSERT_TRUE(main->ViewList()->Views(vtVestibular)->Enabled());

    clickAt(middleOf(toolBar->btnNext));
    // Both conditions sit in one wait because the two pages need not swap at the same instant.
    EXPECT_TRUE(waitUntil([&] { return photoPage->isVisible() && !patientPage->isVisible(); }))
        << "Next goes from the patient page to the photo page";
    EXPECT_TRUE(photoPage->Tile(vtVestibular, ctImage)->isEnabled());

    clickAt(middleOf(toolBar->btnBack));
    EXPECT_TRUE(waitUntil([&] { return patientPage->isVisible() && !photoPage->isVisible(); })) << "Back returns";
    EXPECT_TRUE(patientPage->chkVestibular->value());

    clickAt(middleOf(toolBar->btnNext));
    ASSERT_TRUE(waitUntil([&] { return photoPage->isVisible(); }));
    // Queued before the click, since the tile asks for its file while the click is being handled.
    // The check after the click does not wait, so the photo must be in place once clickAt returns.
    dialogs.answerFile(QString::fromUtf8(ORVO_TEST_DATA_DIR "/photos/Landscape_1.jpg"));
    clickAt(middleOf(photoPage->Tile(vtVestibular, ctImage)));
    ASSERT_TRUE(main->ViewList()->Views(vtVestibular)->Contours(ctImage)->Inited());
    EXPECT_TRUE(isTopmost(toolBar)) << "the tool bar stayed above the open dialog";

    clickAt(middleOf(toolBar->btnNext));
    EXPECT_TRUE(waitUntil([&] { return !photoPage->isVisible(); })) << "Next leaves the pages";
    // One ticked view with its ctImage photo is enough to count as loaded.
    EXPECT_TRUE(main->ViewList()->IsLoaded());
    // Zero left over shows that the queued file name was really asked for.
    EXPECT_EQ(dialogs.unusedAnswers(), 0u);
}

} // namespace
} // namespace orvo::testing
