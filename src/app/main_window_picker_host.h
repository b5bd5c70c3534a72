#pragma once
// The main window's side of the pickers: what the tooth picker, the colour picker and the
// annotation window ask of it, and the one place that makes and attaches them.
#include "workplace/picker_hosts.h"

#include <QObject>

namespace orvo {

class TfmMain;
class TfmEnterAdnotation;

class MainWindowPickerHost : public QObject, public PickerWindowHost {
    Q_OBJECT

public:
    // A child of the main window: it lives as long as the windows on it.
    explicit MainWindowPickerHost(TfmMain& main);

    QWidget* MainWindow() const override;
    DrawingSurface* WorkArea() const override;
    void PaintSeeThrough(QWidget* window) override;
    void RecordEdit(const QString& label, const std::function<void()>& edit) override;

    // The one host of the main window (made on first use).
    static MainWindowPickerHost& Of(TfmMain& main);

private:
    TfmMain& m_main;
};

// The annotation window, on the main window, which opens it on a marker's double click.
TfmEnterAdnotation* CreateAnnotationWindow(TfmMain& main);
// The colour and tooth pickers, owned by the main window; they talk to the tool bar through its
// picker interfaces.
void CreatePickers(TfmMain& main, ToothPickerHost& toothHost, ColorPickerHost& colorHost);

} // namespace orvo
