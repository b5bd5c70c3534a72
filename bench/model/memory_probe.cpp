/*
 * Reads the process's resident memory from Linux's /proc and tracks its peak on a polling thread,
 * which stop() or the destructor ends.
 */
#include "memory_probe.h"

#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace orvo::bench {

std::size_t residentBytes()
{
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0;
    unsigned long size = 0, resident = 0;
    const int read = std::fscanf(f, "%lu %lu", &size, &resident);
    std::fclose(f);
    // statm counts pages: 300 resident pages of 4096 bytes give 1228800.
    return read == 2 ? std::size_t(resident) * std::size_t(sysconf(_SC_PAGESIZE)) : 0;
}

PeakSampler::PeakSampler()
    : m_thread([this] {
          while (m_running) {
              const std::size_t now = residentBytes();
              if (now > m_peak)
                  m_peak = now;
              std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
      })
{
}

PeakSampler::~PeakSampler()
{
    stop();
}

std::size_t PeakSampler::stop()
{
    // Already joined when the destructor follows an explicit stop().
    if (m_thread.joinable()) {
        m_running = false;
        m_thread.join();
        // Catches growth since the thread's last poll; after the join only this thread writes
        // m_peak.
        const std::size_t now = residentBytes();
        if (now > m_peak)
            m_peak = now;
    }
    return m_peak;
}

} // namespace orvo::bench
