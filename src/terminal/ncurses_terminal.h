// The real terminal: ncursesw for output, our own reading and decoding of the
// key bytes on standard input (KeyDecoder).
//
// The constructor takes the terminal over (raw mode, no echo, colours, the
// normal screen rather than the alternate one where the terminal's terminfo
// entry can be copied without it); the destructor always gives it back: cursor
// visible and of the default shape, default colours, cooked mode, the last
// screen left in place with the cursor on the row below the last row drawn.
//
// Signals: SIGTERM, SIGHUP, SIGINT and SIGQUIT make the next (or the running)
// NextKey throw ProgramEnd{128 + signal}; a second one before that ends the
// program at once with the terminal restored. A crash signal restores the
// terminal and is raised again. A terminal that goes away makes NextKey throw
// ProgramEnd{129}. Only one NcursesTerminal may exist at a time.
#pragma once

#include <memory>
#include <optional>

#include "runtime/clock.h"
#include "runtime/terminal.h"

namespace quol {

class NcursesTerminal final : public Terminal {
public:
    // Throws std::runtime_error when the terminal cannot be set up (standard
    // input or output not a terminal, TERM unknown, another instance alive).
    NcursesTerminal();
    ~NcursesTerminal() override;
    NcursesTerminal(const NcursesTerminal&) = delete;
    NcursesTerminal& operator=(const NcursesTerminal&) = delete;

    void Show(const Screen& screen) override;
    std::optional<KeyStroke> NextKey(std::optional<Elapsed> deadline) override;
    void Bell() override;
    Clock& Time() override { return clock_; }

    // True when both standard input and standard output are terminals; main
    // says so on stderr and exits with status 1 when they are not.
    static bool StandardStreamsAreTerminals();

    // True when the program draws on the normal screen (a private copy of the
    // terminfo entry without smcup/rmcup could be made). Otherwise the last
    // screen is printed again as text after the terminal is given back.
    bool DrawsOnNormalScreen() const;

private:
    struct State;
    SteadyClock clock_;
    std::unique_ptr<State> state_;
};

// The same check as a free function, for main.
inline bool StandardStreamsAreTerminals() { return NcursesTerminal::StandardStreamsAreTerminals(); }

}  // namespace quol
