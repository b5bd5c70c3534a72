/*
 * Hands the exit code to the installed handler, or else flushes and exits; nested scopes each keep
 * the handler they displaced.
 */
#include "platform/desktop/process_end.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace orvo {

namespace {
ProcessEndHandler g_handler;
}

void endProcess(int exitCode)
{
    if (g_handler) {
        g_handler(exitCode);
        return;
    }
    // _Exit need not flush stdio buffers, so pending output could be lost.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

ScopedProcessEndHandler::ScopedProcessEndHandler(ProcessEndHandler handler) : m_previous(std::move(g_handler))
{
    g_handler = std::move(handler);
}

ScopedProcessEndHandler::~ScopedProcessEndHandler() { g_handler = std::move(m_previous); }

} // namespace orvo
