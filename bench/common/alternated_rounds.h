#pragma once
// A figure as the ratio of two pieces of work measured in alternated rounds: each round times
// both, the first one first in even rounds and second in odd ones, and the figure is the median
// of the rounds' ratios. Whatever else the machine does then weighs on both alike, which a
// ratio of two separate best times does not promise on a shared machine.
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace orvo::bench {

struct AlternatedRatio {
    double ratio = 0;      // median of work ÷ baseline over the rounds
    double workMs = 0;     // median time of the work
    double baselineMs = 0; // median time of the baseline
};

inline double millisecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline AlternatedRatio alternatedRatio(int rounds, const std::function<void()>& work, const std::function<void()>& baseline)
{
    std::vector<double> ratios, works, baselines;
    for (int r = 0; r < rounds; ++r) {
        double w, b;
        if (r % 2 == 0) {
            w = millisecondsOf(work);
            b = millisecondsOf(baseline);
        } else {
            b = millisecondsOf(baseline);
            w = millisecondsOf(work);
        }
        ratios.push_back(w / b);
        works.push_back(w);
        baselines.push_back(b);
    }
    return {medianOf(ratios), medianOf(works), medianOf(baselines)};
}

} // namespace orvo::bench
