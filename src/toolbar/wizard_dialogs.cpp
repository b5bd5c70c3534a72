/*
 * Reports which wizard pages are on screen, and closes or starts them; a page that is absent
 * counts as hidden and is left alone.
 */
#include "toolbar/wizard_dialogs.h"

#include "dialogs/image_library.h"
#include "dialogs/load_patient_image.h"
#include "dialogs/new_patient.h"

namespace orvo {

namespace {

bool shown(const QWidget* page) { return page && page->isVisible(); }

void closeIfOpen(QWidget* page)
{
    // QWidget::close sends a close event that the page may ignore, so it can still be visible
    // afterwards.
    if (page)
        page->close();
}

} // namespace

// The pages are held through QPointer, which turns null when a page is destroyed, so this object
// neither owns them nor keeps them alive.
DialogWizardPages::DialogWizardPages(TfmNewPatient& patientPage, TfmLoadPatientImage& photoPage,
                                     std::function<TfmImageLibrary*()> library, QObject* parent)
    : QObject(parent), m_patientPage(&patientPage), m_photoPage(&photoPage), m_library(std::move(library))
{
}

// Calling an empty std::function would throw, so it is tested before the library is asked for.
bool DialogWizardPages::LibraryVisible() const { return shown(m_library ? m_library() : nullptr); }
bool DialogWizardPages::PatientPageVisible() const { return shown(m_patientPage); }
bool DialogWizardPages::PhotoPageVisible() const { return shown(m_photoPage); }

void DialogWizardPages::CloseLibrary() { closeIfOpen(m_library ? m_library() : nullptr); }
void DialogWizardPages::ClosePatientPage() { closeIfOpen(m_patientPage); }
void DialogWizardPages::ClosePhotoPage() { closeIfOpen(m_photoPage); }

void DialogWizardPages::StartPatientPage()
{
    // The pages are made as children of the main window and stay so; StartToolBar fills and shows.
    if (m_patientPage)
        m_patientPage->StartToolBar();
}

void DialogWizardPages::StartPhotoPage()
{
    if (m_photoPage)
        m_photoPage->StartToolBar();
}

} // namespace orvo
