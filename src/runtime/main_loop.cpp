/*
 * Runs the program's steps under one trap and turns a RuntimeError into a call of the handler, or
 * into the fatal report when the handler itself raises one. The fatal and the break ending share
 * CloseWithKeyPress. Each ending throws ProgramEnd, which unwinds the callers instead of exiting
 * on the spot.
 */
#include "runtime/main_loop.h"

#include <cstdio>

namespace quol {
namespace {

// Gives the user a moment to stop typing before the last key is read.
constexpr Ticks kDelayBeforeLastKey{4};

[[noreturn]] void CloseWithKeyPress(Console& console, int status) {
    console.SystemWrite("\r\nHit any key to return to system");
    console.Present();
    Clock& clock = console.Backend().Time();
    clock.SleepUntil(clock.Now() + std::chrono::duration_cast<Elapsed>(kDelayBeforeLastKey));
    // Must follow the delay: keys typed before or during it would otherwise answer the prompt at
    // once.
    console.DiscardPendingKeys();
    console.ReadKeys(1);
    console.DiscardPendingKeys();
    console.SystemWrite("\r\n");
    console.Present();
    throw ProgramEnd{status};
}

std::string CodeLocation(const RuntimeError& error) {
    char location[16];
    std::snprintf(location, sizeof location, "0000:%04X", error.Where().line & 0xFFFF);
    return location;
}

// One step of the main flow; a numbered error abandons it for the handler.
void RunTrapped(Console& console, ErrorTrapState& trap, const std::function<void()>& step,
                const std::function<void()>& handler) {
    try {
        step();
        return;
    } catch (const RuntimeError& error) {
        trap.Enter(error.Number());
    }
    // Outside the catch: the abandoned procedures have released everything.
    try {
        handler();
    } catch (const RuntimeError& whileHandling) {
        FatalErrorReport(console, whileHandling);
    }
    // Reached only when the handler returned normally, since the fatal report never returns.
    trap.ResumeAt();
}

}  // namespace

void RunWithErrorTrap(Console& console, ErrorTrapState& trap, const std::function<void()>& start,
                      const std::function<void()>& resumePoint,
                      const std::function<void()>& handler) {
    trap.SetErrorTrap();
    RunTrapped(console, trap, start, handler);
    for (;;) RunTrapped(console, trap, resumePoint, handler);
}

void FatalErrorReport(Console& console, const RuntimeError& error) {
    console.SystemWrite("\r\n");
    console.SystemWrite(ErrorMessage(error.Number()));
    console.SystemWrite(" in module " + ModuleName(error.Where()) + " at address " +
                        CodeLocation(error));
    console.SystemWrite("\r\n");
    CloseWithKeyPress(console, exit_status::kFatalError);
}

void BreakProgram(Console& console) {
    console.DiscardPendingKeys();
    console.SystemWrite("*Break*");
    CloseWithKeyPress(console, exit_status::kSuccess);
}

void EndProgram() { throw ProgramEnd{exit_status::kSuccess}; }

}  // namespace quol
