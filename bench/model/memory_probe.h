#pragma once
// Resident memory of this process, now and at its highest while a piece of work runs.
#include <atomic>
#include <cstddef>
#include <thread>

namespace orvo::bench {

std::size_t residentBytes();

// Samples the resident memory every millisecond from construction until stop().
class PeakSampler {
public:
    PeakSampler();
    ~PeakSampler();
    std::size_t stop();

private:
    std::atomic<bool> m_running{true};
    std::atomic<std::size_t> m_peak{0};
    std::thread m_thread;
};

} // namespace orvo::bench
