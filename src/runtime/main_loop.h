// The main flow under the one error trap, and the two ends of the program that
// report on the console before they exit.
#pragma once

#include <functional>

#include "runtime/console.h"
#include "runtime/errors.h"

namespace quol {

// Installs the trap, runs `start` once, then `resumePoint` over and over. A
// numbered error abandons whatever was running; `handler` runs with the trap's
// ErrorNumber() set, and the flow goes on at `resumePoint`. An error raised
// while `handler` runs ends in FatalErrorReport. Leaves only by ProgramEnd.
[[noreturn]] void RunWithErrorTrap(Console& console, ErrorTrapState& trap,
                                   const std::function<void()>& start,
                                   const std::function<void()>& resumePoint,
                                   const std::function<void()>& handler);

// An error no trap takes: its message and location, "Hit any key to return to
// system", one key, then exit status 255.
[[noreturn]] void FatalErrorReport(Console& console, const RuntimeError& error);

// Ctrl+C in a typed line: "*Break*", the same closing lines, exit status 0.
[[noreturn]] void BreakProgram(Console& console);

// Ends the program with exit status 0; the screen stays as it is.
[[noreturn]] void EndProgram();

}  // namespace quol
