#include "monitor/default_monitor_platform.h"

#include "monitor/x11/x11_monitor_platform.h"

namespace orvo {

std::unique_ptr<MonitorPlatform> CreateDefaultMonitorPlatform()
{
    return std::make_unique<X11MonitorPlatform>();
}

} // namespace orvo
