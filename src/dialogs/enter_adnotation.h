#pragma once
// TfmEnterAdnotation — the annotation window: a small white box with a red border on the main
// window, over one annotation marker, to edit the marker's text (OK) or delete the marker
// (DELETE). It is modeless: the main window opens it on a double click of a marker and closes it
// on a click of empty surface. A click anywhere outside the window keeps what was typed, as OK
// does; Escape gives the edit up and leaves the marker's text as it was.
#include "dialogs/picker_windows.h"
#include "workplace/picker_hosts.h"
#include "platform/widgets/form_builder.h"

#include <QWidget>

class QAbstractButton;
class QPlainTextEdit;

namespace orvo {

class TfmEnterAdnotation : public QWidget, public AnnotationWindowInterface {
    Q_OBJECT

public:
    // Makes itself a child of the main window, hidden.
    explicit TfmEnterAdnotation(PickerWindowHost& mainWindow);

    void Execute(int hObj) override;
    void CloseWindow() override { hide(); }

    // The marker being edited.
    int fObj() const { return m_fObj; }

    QPlainTextEdit* memAdnotation = nullptr;
    QAbstractButton* btnOk = nullptr;
    QAbstractButton* btnCancel = nullptr;
    QAbstractButton* btnDelete = nullptr;

    void btnOkClick();
    void btnDeleteClick();
    void btnCancelClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Writes the typed text into the marker when it differs from the marker's text.
    void keepTypedText();
    // Writes the typed text into the marker (one edit) and marks the project unsaved.
    void storeTypedText();

    PickerWindowHost& m_main;
    int m_fObj = -1;
};

} // namespace orvo
