// The system timer: 18.2 ticks a second, behind an interface the tests drive.
#pragma once

#include <chrono>
#include <cstdint>
#include <ratio>

namespace quol {

// One timer tick lasts 1/18.2 s = 5/91 s.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<5, 91>>;
// Time since the clock's own start.
using Elapsed = std::chrono::nanoseconds;

class Clock {
public:
    virtual ~Clock() = default;
    virtual Elapsed Now() = 0;
    // Blocks until Now() >= when (returns at once when it already is).
    virtual void SleepUntil(Elapsed when) = 0;

    // The tick counter: whole ticks since the clock's start.
    std::int64_t TickCount() { return std::chrono::floor<Ticks>(Now()).count(); }
    // The moment the tick counter next changes.
    Elapsed NextTickStart();
};

// Real time from std::chrono::steady_clock.
class SteadyClock final : public Clock {
public:
    SteadyClock();
    Elapsed Now() override;
    void SleepUntil(Elapsed when) override;

private:
    std::chrono::steady_clock::time_point start_;
};

// Time that moves only by sleeping, at once: the scripted terminal's waits.
class ManualClock final : public Clock {
public:
    Elapsed Now() override { return now_; }
    void SleepUntil(Elapsed when) override;

private:
    Elapsed now_{0};
};

}  // namespace quol
