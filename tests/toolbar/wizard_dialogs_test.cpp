// The wizard with the program's own pages: Next and Back open and close the real patient page and
// photo page, which the tool bar reaches only through ProgramWizardPages.
#include "workflow_fixture.h"

#include "dialogs/load_patient_image.h"
#include "dialogs/new_patient.h"
#include "app/program_wizard_pages.h"
#include "workplace/wizard_rules.h"

#include <QTest>

namespace orvo::testing {
namespace {

using wizard_rules::WizardState;

TEST_F(WorkflowTest, NextAndBackOpenAndCloseTheRealPages)
{
    TfmNewPatient patientPage(*views(), main.get());
    TfmLoadPatientImage photoPage(*views(), main.get());
    // Gone before the pages it points to.
    auto real = std::make_unique<ProgramWizardPages>(*main, patientPage, photoPage, nullptr, *toolBar);
    toolBar->SetWizardPages(real.get());

    real->StartPatientPage();
    ASSERT_TRUE(patientPage.isVisible());
    EXPECT_EQ(toolBar->CurrentWizardState(), WizardState::PatientPage);
    toolBar->btnNextClick();
    EXPECT_FALSE(patientPage.isVisible());
    EXPECT_TRUE(photoPage.isVisible());
    EXPECT_EQ(toolBar->CurrentWizardState(), WizardState::PhotoPage);
    EXPECT_EQ(photoPage.parentWidget(), main.get());

    toolBar->btnBackClick();
    EXPECT_TRUE(patientPage.isVisible());
    EXPECT_FALSE(photoPage.isVisible());
    toolBar->btnNextClick();
    toolBar->btnNextClick(); // leaves the photo page: no view is enabled in this project
    EXPECT_FALSE(photoPage.isVisible());
    EXPECT_TRUE(views()->IsLoaded());
    EXPECT_EQ(toolBar->CurrentWizardState(), WizardState::NoView);
    toolBar->SetWizardPages(&pages);
    real.reset();
}

} // namespace
} // namespace orvo::testing
