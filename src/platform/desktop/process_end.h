#pragma once
// Ending the process at once (the tool bar's Close): no window is closed, no destructor runs.
// The call goes through one function so that tests can observe it instead of dying.
#include <functional>

namespace orvo {

using ProcessEndHandler = std::function<void(int exitCode)>;

// Ends the process with `exitCode` (std::_Exit). Under a test's handler it returns after the
// handler ran, so callers write `endProcess(0); return;`.
void endProcess(int exitCode);

// Replaces what endProcess does for one scope (tests), restoring the previous handler after.
class ScopedProcessEndHandler {
public:
    explicit ScopedProcessEndHandler(ProcessEndHandler handler);
    ~ScopedProcessEndHandler();
    ScopedProcessEndHandler(const ScopedProcessEndHandler&) = delete;
    ScopedProcessEndHandler& operator=(const ScopedProcessEndHandler&) = delete;

private:
    ProcessEndHandler m_previous;
};

} // namespace orvo
