// The process-wide side of the real terminal: raw mode, blocking descriptors,
// the signal handlers and the bytes every way out writes.
//
// Signals only set flags and wake the wait. A termination signal (any signal
// whose default action ends the process and is not a crash) ends the next or
// the running wait or write with ProgramEnd{128 + signal}; a second one before
// that ends the program at once. A crash signal restores the terminal and is
// raised again. Every way out restores the settings, the descriptors' flags
// and writes the farewell without waiting on a terminal that does not read.
// SIGTSTP gives the terminal back as a way out does and stops the process, at
// the next wait or sleep (a write under way is finished first);
// SIGCONT (after that stop, or after a SIGSTOP) takes it over again.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/clock.h"

namespace quol {

class TerminalSession {
public:
    // Throws std::runtime_error when standard input or output is no terminal,
    // when they are two terminals, when another copy of the program holds the
    // terminal or when raw mode cannot be set; std::logic_error when another
    // session of this process is alive.
    TerminalSession();
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Sends bytes to the terminal, waiting while it takes them; throws
    // ProgramEnd when a termination signal comes meanwhile, or 129 when the
    // terminal is gone.
    void Write(std::string_view bytes);
    // What every way out writes last: attributes off, the cursor shown below
    // the last row drawn. Kept where a signal handler can reach it.
    void SetFarewell(std::string_view bytes);

    // The descriptor that becomes readable when a signal arrives.
    int WakeDescriptor() const;
    void DrainWake();
    // Throws ProgramEnd{128 + signal} when a termination signal has come.
    void ThrowOnTerminationSignal() const;
    // True once after each resize signal.
    bool TakeResize();
    // Acts on a stop asked for (SIGTSTP): gives the terminal back and stops.
    // True once the process has been continued and raw mode is set again:
    // what the terminal showed is lost, the caller draws it all again.
    bool TakeOverAgainWhenContinued();

    static bool StandardStreamsAreTerminals();
};

// poll's timeout for a wait: whole milliseconds rounded up, at most a day; -1
// (for ever) for none.
int PollTimeout(std::optional<Elapsed> wait);

// Real time on which every timed wait of the program (a flash, the pause
// before the last key) is a wait of the session: it ends at once, with
// ProgramEnd, for a termination signal or a terminal gone. Keys typed
// meanwhile stay at the terminal, typed ahead.
// A stop asked for during a sleep is acted on at once; `takenOverAgain` runs
// once the terminal is taken over again.
class SessionClock final : public Clock {
public:
    SessionClock(TerminalSession& session, std::function<void()> takenOverAgain)
        : session_(session), takenOverAgain_(std::move(takenOverAgain)) {}
    Elapsed Now() override { return steady_.Now(); }
    void SleepUntil(Elapsed when) override;

private:
    SteadyClock steady_;
    TerminalSession& session_;
    std::function<void()> takenOverAgain_;
};

// While it lives, a termination signal ends the process at once with status
// 128 + signal and writes "<program>: <doing>: interrupted" on standard
// error: for a start that may hang before the terminal is taken over (a
// terminfo entry that is a FIFO), so that Ctrl+C still ends it with a word.
class StartUpSignals {
public:
    explicit StartUpSignals(std::string_view doing);
    ~StartUpSignals();
    StartUpSignals(const StartUpSignals&) = delete;
    StartUpSignals& operator=(const StartUpSignals&) = delete;
};

}  // namespace quol
