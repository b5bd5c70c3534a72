// TfmToolBar: the project commands New, Load, Save and Close. The work is ProjectCommands'; this
// file hands the clicks to it and carries out what it asks of the tool bar and the windows.
#include "toolbar/tool_bar.h"

#include "model/orvo_views.h"
#include "monitor/sys_monitor_thread.h"
#include "platform/widgets/skin_button.h"
#include "toolbar/project_commands_rules.h"
#include "toolbar/project_commands_shortcuts.h"

#include <QPointer>

namespace orvo {

void TfmToolBar::btnNewClick() { m_commands.New(); }
void TfmToolBar::btnLoadClick() { m_commands.Load(); }
void TfmToolBar::btnSaveClick() { m_commands.Save(); }
void TfmToolBar::btnCloseClick() { m_commands.Close(); }
void TfmToolBar::SaveToFile(const QString& AFileName) { m_commands.SaveToFile(AFileName); }
void TfmToolBar::LoadFromFile(const QString& fileName) { m_commands.LoadFromFile(fileName); }
QString TfmToolBar::ProjectFileName(const QString& patientName) { return orvo::ProjectFileName(patientName); }

bool TfmToolBar::installCommandKeys()
{
    const auto buttons = [toolBar = QPointer<TfmToolBar>(this)] {
        return toolBar ? ProjectCommandButtons{toolBar->btnNew, toolBar->btnLoad, toolBar->btnSave, toolBar->btnClose}
                       : ProjectCommandButtons{};
    };
    InstallProjectShortcuts(this, buttons);
    if (QWidget* mainWindow = m_main.MainWindow())
        InstallProjectShortcuts(mainWindow, buttons);
    return true;
}

// ---- what the commands ask of the tool bar ----------------------------------------------------------

TOrvoViews* ToolBarCommandsHost::Project() { return m_toolBar.FViewList; }

QWidget* ToolBarCommandsHost::DialogOwner() { return m_toolBar.m_main.MainWindow(); }

void ToolBarCommandsHost::ClearCurrentView() { m_toolBar.SetCurrentView(nullptr); }

void ToolBarCommandsHost::LeaveOverlayMode() { m_toolBar.SetTransparentForm(false); }

void ToolBarCommandsHost::StartWorkLayout()
{
    MainWindowHost& main = m_toolBar.m_main;
    main.ClearLayers();
    main.CloseSelectTooth();
    main.CloseSelectColor();
    m_toolBar.FCurrentContour = nullptr;
    m_toolBar.FCurrentView = nullptr;
    m_toolBar.FCurrentLayer = nullptr;
    if (main.BackImage() != QLatin1String("workForm"))
        main.SetBackImage(QStringLiteral("workForm"));
}

void ToolBarCommandsHost::ShowPatientPage()
{
    m_toolBar.btnBack->setEnabled(true);
    m_toolBar.btnNext->setEnabled(true);
    m_toolBar.m_main.UpdateTooth();
    m_toolBar.UpdateLayeredWindow();
    // The four view buttons as selectors again; a new project has no photo, so all are disabled.
    for (SkinButton* button : {m_toolBar.btnFrontal, m_toolBar.btnOcclusal, m_toolBar.btnProfile, m_toolBar.btn12Hour}) {
        button->setDown(false);
        button->setEnabled(false);
    }
}

void ToolBarCommandsHost::ShowLoadedProject()
{
    TOrvoViews* project = m_toolBar.FViewList;
    // StartSelection's share: Save enabled, each view button enabled with its view.
    m_toolBar.btnSave->setEnabled(true);
    m_toolBar.btnFrontal->setEnabled(project->Views(vtVestibular)->Enabled());
    m_toolBar.btnOcclusal->setEnabled(project->Views(vtOcclusar)->Enabled());
    m_toolBar.btnProfile->setEnabled(project->Views(vtProfile)->Enabled());
    m_toolBar.btn12Hour->setEnabled(project->Views(vt12Hour)->Enabled());
    m_toolBar.UpdateToothSelection();
    m_toolBar.UpdateLayeredWindow();
}

void ToolBarCommandsHost::SaveLayersToView() {}

void ToolBarCommandsHost::UpdateLayeredWindow() { m_toolBar.UpdateLayeredWindow(); }

void ToolBarCommandsHost::StopSystemMonitor()
{
    // The process ends right after this, without destructors: snapshots still being written go
    // to disk first.
    m_toolBar.WaitForSnapshotFiles();
    if (!m_toolBar.FSysMonitor)
        return;
    m_toolBar.FSysMonitor->Terminate();
    m_toolBar.FSysMonitor.reset();
}

} // namespace orvo
