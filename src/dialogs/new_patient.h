#pragma once
// TfmNewPatient — the first page of a project's set-up: the patient's name, the teeth to design
// and the views the project uses. The page has no data of its own: every keystroke and every
// click is written into the project at once, and StartToolBar reads the project back into the
// controls. Nothing is validated; the tool bar's Next and Back leave the page.
//
// Created once at start-up, hidden; the tool bar makes it a child of the main window and calls
// StartToolBar, which centres it on the main window and shows it.
#include "platform/widgets/form_builder.h"

#include <QWidget>

class QLineEdit;

namespace orvo {

class CheckLed;
class SkinButton;
class TOrvoViews;

class TfmNewPatient : public QWidget {
    Q_OBJECT

public:
    // `viewList` is the project the page edits (the main window's); it must outlive the page.
    explicit TfmNewPatient(TOrvoViews& viewList, QWidget* owner = nullptr);
    ~TfmNewPatient() override;

    // ---- design ---------------------------------------------------------------------------------
    QLineEdit* edPatientName = nullptr;
    CheckLed* chkVestibular = nullptr;
    CheckLed* chkOcclusal = nullptr;
    CheckLed* chkProfile = nullptr;
    CheckLed* chk12Hour = nullptr;
    CheckLed* chkInitial = nullptr;
    CheckLed* chkOrtodontic = nullptr;
    CheckLed* chkProstethic = nullptr;

    // The control of that component name (compared without regard to case), or null.
    QWidget* FindComponent(const QString& name) const;
    const FormControls& Controls() const { return m_controls; }

    // Fills the page from the project and shows it, centred on its parent.
    void StartToolBar();

    // ---- handlers ---------------------------------------------------------------------------------
    // Any tooth LED, after it toggled itself: that tooth in every view that has it.
    void tooth15Click(CheckLed* Sender);
    // Any tooth picture: toggles the tooth's LED and runs its click.
    void btntooth15Click(SkinButton* Sender);
    void chkVestibularClick();
    void chkOcclusalClick();
    void chkProfileClick();
    void chk12HourClick();
    void chkInitialClick();
    void chkOrtodonticClick();
    void chkProstethicClick();
    void edPatientNameChange();
    void edPatientNameEnter();
    void FormShow();

signals:
    // The user changed the project on this page (a name typed, a tooth, view or contour ticked):
    // from now on it holds work that is not saved.
    void projectEdited();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void viewLedClick(CheckLed* led);
    void contourLedClick(CheckLed* led);
    void connectHandlers();

    TOrvoViews& FViewList;
    FormControls m_controls;
};

} // namespace orvo
