// The median wall time of a step run again and again: the benchmarks' one
// way of timing, so that their figures compare.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace quol::bench {

using Microseconds = std::chrono::duration<double, std::micro>;

inline Microseconds MedianTime(int runs, const std::function<void()>& step) {
    std::vector<Microseconds> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        step();
        times.push_back(std::chrono::steady_clock::now() - start);
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[static_cast<std::size_t>(runs / 2)];
}

}  // namespace quol::bench
