#pragma once
// The wizard's pages over the program's real windows: the tool bar asks whether the patient
// page, the photo page or the snapshot library is open, closes them and starts the pages (each
// a child of the main window). While the photo page's open dialog is up, the tool bar is kept
// above it. It lives as long as the tool bar that asks it.
#include "dialogs/load_patient_image.h"
#include "workplace/wizard_pages.h"

#include <QObject>

class QWidget;

namespace orvo {

class TfmNewPatient;

class ProgramWizardPages : public QObject, public WizardPages, public LoadPatientImageHost {
    Q_OBJECT

public:
    // A child of `toolBar`. `library` may be null (no library window). The windows must outlive
    // the tool bar.
    ProgramWizardPages(QWidget& main, TfmNewPatient& patientPage, TfmLoadPatientImage& photoPage, QWidget* library,
                       QWidget& toolBar);
    ~ProgramWizardPages() override;

    bool LibraryVisible() const override;
    bool PatientPageVisible() const override;
    bool PhotoPageVisible() const override;
    void CloseLibrary() override;
    void ClosePatientPage() override;
    void ClosePhotoPage() override;
    void StartPatientPage() override;
    void StartPhotoPage() override;

    void KeepToolBarOnTop() override;

private:
    QWidget& m_main;
    TfmNewPatient& m_patientPage;
    TfmLoadPatientImage& m_photoPage;
    QWidget* m_library;
    QWidget& m_toolBar;
};

} // namespace orvo
