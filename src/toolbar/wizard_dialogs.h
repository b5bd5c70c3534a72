#pragma once
// The wizard's pages as the program has them: the patient page, the photo page (both children of
// the main window, started with their StartToolBar) and the tool bar's snapshot library.
#include "toolbar/wizard_pages.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace orvo {

class TfmImageLibrary;
class TfmLoadPatientImage;
class TfmNewPatient;

class DialogWizardPages : public QObject, public WizardPages {
    Q_OBJECT

public:
    // `library` answers the library of the moment (the tool bar may be handed another one).
    DialogWizardPages(TfmNewPatient& patientPage, TfmLoadPatientImage& photoPage,
                      std::function<TfmImageLibrary*()> library, QObject* parent = nullptr);

    bool LibraryVisible() const override;
    bool PatientPageVisible() const override;
    bool PhotoPageVisible() const override;
    void CloseLibrary() override;
    void ClosePatientPage() override;
    void ClosePhotoPage() override;
    void StartPatientPage() override;
    void StartPhotoPage() override;

private:
    QPointer<TfmNewPatient> m_patientPage;
    QPointer<TfmLoadPatientImage> m_photoPage;
    std::function<TfmImageLibrary*()> m_library;
};

} // namespace orvo
