// The median wall time of a step run again and again: the benchmarks' one
// way of timing, so that their figures compare.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace quol::bench {

using Microseconds = std::chrono::duration<double, std::micro>;

// The median time of each step, the steps run by turns, so that a change in
// the machine's load falls on all of them alike.
inline std::vector<Microseconds> MedianTimesByTurns(
    int runs, const std::vector<std::function<void()>>& steps) {
    std::vector<std::vector<Microseconds>> times(steps.size());
    for (int run = 0; run < runs; ++run) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            steps[i]();
            times[i].push_back(std::chrono::steady_clock::now() - start);
        }
    }
    std::vector<Microseconds> medians;
    for (std::vector<Microseconds>& ofStep : times) {
        std::nth_element(ofStep.begin(), ofStep.begin() + runs / 2, ofStep.end());
        medians.push_back(ofStep[static_cast<std::size_t>(runs / 2)]);
    }
    return medians;
}

inline Microseconds MedianTime(int runs, const std::function<void()>& step) {
    return MedianTimesByTurns(runs, {step}).front();
}

}  // namespace quol::bench
