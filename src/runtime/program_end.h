// The two ends of the program that report on the console before they exit.
#pragma once

#include "runtime/console.h"
#include "runtime/errors.h"

namespace quol {

constexpr int kFatalExitStatus = 255;

// An error no trap takes: its message and location, "Hit any key to return to
// system", one key, then exit status 255.
[[noreturn]] void FatalErrorReport(Console& console, const RuntimeError& error);

// Ctrl+C in a typed line: "*Break*", the same closing lines, exit status 0.
[[noreturn]] void BreakProgram(Console& console);

// Ends the program with exit status 0; the screen stays as it is.
[[noreturn]] void EndProgram();

}  // namespace quol
