#pragma once
// What the project commands need of the tool bar, carried out by the tool bar's own operations
// (and, through them, by the main window and the wizard pages).
#include "toolbar/project_commands.h"

namespace orvo {

class TfmToolBar;

class ToolBarCommandsHost final : public ProjectCommandsHost {
public:
    explicit ToolBarCommandsHost(TfmToolBar& toolBar) : m_toolBar(toolBar) {}

    TOrvoViews* Project() override;
    QWidget* DialogOwner() override;
    void ClearCurrentView() override;
    void LeaveOverlayMode() override;
    void StartWorkLayout() override;
    void ShowPatientPage() override;
    void ShowLoadedProject() override;
    void SaveLayersToView() override;
    void UpdateLayeredWindow() override;
    void StopSystemMonitor() override;
    void ProjectSaved() override;
    void FreeRemovedPictures() override;

private:
    TfmToolBar& m_toolBar;
};

} // namespace orvo
