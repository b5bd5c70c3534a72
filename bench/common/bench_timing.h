#pragma once
// The best of a few timed rounds: the least disturbed run says most about the code itself.
#include <algorithm>
#include <chrono>
#include <functional>

namespace orvo::bench {

inline double bestMilliseconds(int rounds, const std::function<void()>& work)
{
    double best = 1e300;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

} // namespace orvo::bench
