#pragma once
#include <memory>

#include "monitor/monitor_platform.h"

namespace orvo {

// The backend of the system the program runs on (X11 here). Without a reachable X server it
// installs no hooks and injects nothing, so the services silently do nothing.
std::unique_ptr<MonitorPlatform> CreateDefaultMonitorPlatform();

} // namespace orvo
