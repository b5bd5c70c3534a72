#pragma once
// TfmToothSelection — the tooth picker: a chart of the teeth chosen for the current view, floating
// over the drawing surface, from which the clinician picks the tooth to calibrate next. A pressed
// button shows red while its tooth is being worked on and green once the tooth is placed.
//
// The main window owns it, places it and shows it (SelectTooth); everything it changes goes
// through the tool bar's CurrentTooth writer and the model's teeth.
#include "dialogs/picker_windows.h"
#include "workplace/picker_hosts.h"
#include "platform/widgets/form_builder.h"

#include <QList>
#include <QWidget>

namespace orvo {

class SkinButton;
class TOrvoCustomView;

class TfmToothSelection : public QWidget, public ToothPickerInterface {
    Q_OBJECT

public:
    TfmToothSelection(QWidget* owner, PickerWindowHost& mainWindow, ToothPickerHost& toolBar);

    QWidget* PickerWindow() override { return this; }
    void Execute() override;
    void UpdateTooth() override;
    TOrvoCustomView* CurrentView() const { return m_toolBar.CurrentView(); }

    // The button and the label of tooth n (FDI number), or null.
    SkinButton* ToothButton(int n) const;
    QWidget* ToothLabel(int n) const;

    // The buttons' click, after the button has toggled.
    void btntooth15Click(SkinButton* sender);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void FormCreate();

    PickerWindowHost& m_main;
    ToothPickerHost& m_toolBar;
    FormControls m_controls;
    QList<SkinButton*> m_toothButtons;
};

} // namespace orvo
