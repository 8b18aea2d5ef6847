// The program's exit statuses, as a shell reads them: a signal's end is
// 128 + its number, and the terminal going away counts as a hang-up.
#pragma once

#include <csignal>

namespace quol::exit_status {

constexpr int kSuccess = 0;
constexpr int kFailure = 1;
constexpr int kTerminalGone = 128 + SIGHUP;
constexpr int kInterrupted = 128 + SIGINT;  // Ctrl+C
constexpr int kFatalError = 255;

constexpr int BySignal(int signal) { return 128 + signal; }

}  // namespace quol::exit_status
