/*
 * Finds tick boundaries, and waits in real or simulated time.
 */
#include "runtime/clock.h"

#include <thread>

namespace quol {

Elapsed Clock::NextTickStart() {
    // The cast drops fractions: tick 1 starts at 54945054.9 ns, so 54945054 would still be tick 0.
    return std::chrono::duration_cast<Elapsed>(Ticks{TickCount() + 1}) + Elapsed{1};
}

SteadyClock::SteadyClock() : start_(std::chrono::steady_clock::now()) {}

Elapsed SteadyClock::Now() {
    return std::chrono::duration_cast<Elapsed>(std::chrono::steady_clock::now() - start_);
}

void SteadyClock::SleepUntil(Elapsed when) { std::this_thread::sleep_until(start_ + when); }

void ManualClock::SleepUntil(Elapsed when) {
    if (when > now_) now_ = when;
}

}  // namespace quol
