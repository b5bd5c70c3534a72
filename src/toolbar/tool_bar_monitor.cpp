// TfmToolBar: the system monitor's two services. Magnifier support is on in overlay mode,
// gesture undo while the workplace is locked; the stop operations tolerate a monitor that does
// not exist yet (the first expand runs before it is made).
#include "toolbar/tool_bar.h"

#include "monitor/sys_monitor_thread.h"

namespace orvo {

void TfmToolBar::StartMagnify() { FSysMonitor->SetMagActive(true); }

void TfmToolBar::StopMagnify()
{
    if (FSysMonitor)
        FSysMonitor->SetMagActive(false);
}

void TfmToolBar::StartMonitorUndo() { FSysMonitor->SetUndoActive(true); }

void TfmToolBar::StopMonitorUndo()
{
    if (FSysMonitor)
        FSysMonitor->SetUndoActive(false);
}

void TfmToolBar::StartWin32Support() { StartMagnify(); }

void TfmToolBar::StopWin32Support() { StopMagnify(); }

bool TfmToolBar::SysMonitorMagActive() const { return FSysMonitor && FSysMonitor->MagActive(); }

} // namespace orvo
