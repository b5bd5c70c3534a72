/*
 * Passes the tool bar's questions and orders about the wizard on to the real windows. Before a
 * page starts, it is made a child of the main window; edits signalled by either page both end in
 * Edited(). The photo page also holds a pointer back to this object, set on construction and
 * cleared on destruction.
 */
#include "app/program_wizard_pages.h"

#include "dialogs/new_patient.h"
#include "platform/desktop/window_effects.h"

namespace orvo {

namespace {

// A page opens as a child of the main window, whoever had it before.
void adopt(QWidget& page, QWidget& main)
{
    // setParent hides a widget and resets its window flags, even under the same parent, so a page
    // already in place is left alone.
    if (page.parentWidget() != &main)
        page.setParent(&main);
}

} // namespace

ProgramWizardPages::ProgramWizardPages(QWidget& main, TfmNewPatient& patientPage, TfmLoadPatientImage& photoPage,
                                       QWidget* library, QWidget& toolBar)
    : QObject(&toolBar), m_main(main), m_patientPage(patientPage), m_photoPage(photoPage), m_library(library),
      m_toolBar(toolBar)
{
    m_photoPage.SetHost(this);
    connect(&m_patientPage, &TfmNewPatient::projectEdited, this, [this] { Edited(); });
    connect(&m_photoPage, &TfmLoadPatientImage::projectEdited, this, [this] { Edited(); });
}

// The photo page outlives this object and would otherwise keep a dangling host pointer.
ProgramWizardPages::~ProgramWizardPages() { m_photoPage.SetHost(nullptr); }

bool ProgramWizardPages::LibraryVisible() const { return m_library && m_library->isVisible(); }
bool ProgramWizardPages::PatientPageVisible() const { return m_patientPage.isVisible(); }
bool ProgramWizardPages::PhotoPageVisible() const { return m_photoPage.isVisible(); }

void ProgramWizardPages::CloseLibrary()
{
    if (m_library)
        m_library->close();
}

void ProgramWizardPages::ClosePatientPage() { m_patientPage.close(); }
void ProgramWizardPages::ClosePhotoPage() { m_photoPage.close(); }

void ProgramWizardPages::StartPatientPage()
{
    adopt(m_patientPage, m_main);
    m_patientPage.StartToolBar();
}

void ProgramWizardPages::StartPhotoPage()
{
    adopt(m_photoPage, m_main);
    m_photoPage.StartToolBar();
}

void ProgramWizardPages::KeepToolBarOnTop() { setTopmost(&m_toolBar, true); }

} // namespace orvo
