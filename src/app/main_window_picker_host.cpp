/*
 * Links the main window to its annotation window and pickers through one host object that forwards
 * their requests to TfmMain. The host is created on first demand, found again among the window's
 * direct children and shared by the windows made here, which are then handed to TfmMain through
 * its setters.
 */
#include "app/main_window_picker_host.h"

#include "app/main_window.h"
#include "dialogs/enter_adnotation.h"
#include "dialogs/select_color.h"
#include "dialogs/tooth_selection.h"

namespace orvo {

MainWindowPickerHost::MainWindowPickerHost(TfmMain& main) : QObject(&main), m_main(main)
{
    // Of() searches by this name; if the two differed, each call would make another host.
    setObjectName(QStringLiteral("pickerHost"));
}

QWidget* MainWindowPickerHost::MainWindow() const { return &m_main; }
DrawingSurface* MainWindowPickerHost::WorkArea() const { return m_main.workArea; }
// The qualifier is needed because the member hides the free function of the same name.
void MainWindowPickerHost::PaintSeeThrough(QWidget* window) { orvo::PaintSeeThrough(&m_main, window, m_main.workArea); }

void MainWindowPickerHost::RecordEdit(const QString& label, const std::function<void()>& edit)
{
    m_main.RecordEdit(label, edit);
}

MainWindowPickerHost& MainWindowPickerHost::Of(TfmMain& main)
{
    if (auto* host = main.findChild<MainWindowPickerHost*>(QStringLiteral("pickerHost"), Qt::FindDirectChildrenOnly))
        return *host;
    return *new MainWindowPickerHost(main);
}

TfmEnterAdnotation* CreateAnnotationWindow(TfmMain& main)
{
    auto* window = new TfmEnterAdnotation(MainWindowPickerHost::Of(main));
    main.SetAnnotationWindow(window);
    return window;
}

void CreatePickers(TfmMain& main, ToothPickerHost& toothHost, ColorPickerHost& colorHost)
{
    PickerWindowHost& host = MainWindowPickerHost::Of(main);
    main.SetColorPicker(new TfmSelectColor(&main, host, colorHost));
    main.SetToothPicker(new TfmToothSelection(&main, host, toothHost));
}

} // namespace orvo
