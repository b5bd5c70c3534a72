// TfmToolBar: the project commands New, Load, Save and Close. The work is ProjectCommands'; this
// file hands the clicks to it and carries out what it asks of the tool bar and the windows.
#include "toolbar/tool_bar.h"

#include "model/orvo_views.h"
#include "monitor/sys_monitor_thread.h"
#include "platform/surface/drawing_surface.h"
#include "platform/widgets/skin_button.h"
#include "workplace/edit_history.h"
#include "workplace/project_commands_rules.h"
#include "toolbar/project_commands_shortcuts.h"
#include "toolbar/snapshot_library.h"
#include "workplace/wizard_pages.h"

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

TOrvoViews* ToolBarCommandsHost::Project() { return m_toolBar.m_work.Project(); }

QWidget* ToolBarCommandsHost::DialogOwner() { return m_toolBar.m_main.MainWindow(); }

void ToolBarCommandsHost::ClearCurrentView() { m_toolBar.SetCurrentView(nullptr); }

void ToolBarCommandsHost::LeaveOverlayMode() { m_toolBar.SetTransparentForm(false); }

void ToolBarCommandsHost::StartWorkLayout()
{
    // The library belongs to the work it showed: left open over the new work, it would take the
    // wizard's next Next for itself and leave the patient page with Next disabled.
    if (m_toolBar.FImageLibrary && !m_toolBar.FImageLibrary->IsHidden())
        m_toolBar.FImageLibrary->Close();
    m_toolBar.StartWorkLayout();
}

void ToolBarCommandsHost::ShowPatientPage()
{
    TfmToolBar& bar = m_toolBar;
    bar.btnBack->setEnabled(true);
    bar.btnNext->setEnabled(true);
    if (bar.m_work.Pages())
        bar.m_work.Pages()->StartPatientPage();
    bar.m_main.UpdateTooth();
    bar.UpdateLayeredWindow();
    // Selectors again; after the reset no view has a photo, so all four end up disabled.
    for (SkinButton* button : {bar.btnFrontal, bar.btnOcclusal, bar.btnProfile, bar.btn12Hour})
        button->setDown(false);
    for (SkinButton* button : {bar.btnFrontal, bar.btnProfile, bar.btnOcclusal, bar.btn12Hour})
        bar.ResetViewButton(button);
    // A new project has nothing to undo, and nothing to lose yet.
    bar.m_work.ProjectOpened();
}

void ToolBarCommandsHost::ShowLoadedProject()
{
    // The patient page fills its name edit from the project each time it starts, so it shows
    // the loaded name whenever it is opened again.
    m_toolBar.StartSelection();
    m_toolBar.UpdateCurrentContour();
    m_toolBar.UpdateToothSelection();
    m_toolBar.UpdateLayeredWindow();
    // The loaded project has nothing to undo; as it is now, it equals its file.
    m_toolBar.m_work.ProjectOpened();
}

void ToolBarCommandsHost::ProjectSaved() { m_toolBar.m_work.ProjectSaved(); }

void ToolBarCommandsHost::SaveLayersToView() { m_toolBar.m_work.SaveLayersToView(); }

void ToolBarCommandsHost::FreeRemovedPictures() { m_toolBar.workArea()->freeRemovedPictures(); }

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
