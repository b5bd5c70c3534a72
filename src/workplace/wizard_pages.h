#pragma once
// What the wizard asks of its pages (the patient page, the photo page) and of the snapshot
// library: whether each is open, and closing and starting them. The tool bar never reaches into
// their widgets; the application hands it an implementation over the real windows.
#include <functional>
#include <utility>

namespace orvo {

class WizardPages {
public:
    virtual ~WizardPages() = default;

    virtual bool LibraryVisible() const = 0;
    virtual bool PatientPageVisible() const = 0;
    virtual bool PhotoPageVisible() const = 0;

    virtual void CloseLibrary() = 0;
    virtual void ClosePatientPage() = 0;
    virtual void ClosePhotoPage() = 0;
    // The page becomes a child of the main window and starts (its StartToolBar).
    virtual void StartPatientPage() = 0;
    virtual void StartPhotoPage() = 0;

    // Runs after each change the user makes to the project on the patient or the photo page.
    void SetOnEdit(std::function<void()> onEdit) { m_onEdit = std::move(onEdit); }

protected:
    void Edited() const
    {
        if (m_onEdit)
            m_onEdit();
    }

private:
    std::function<void()> m_onEdit;
};

} // namespace orvo
