// The real terminal: our own screen writer over the terminfo entry of TERM,
// and our own reading and decoding of the key bytes on standard input.
//
// The constructor loads the terminfo entry, then takes the terminal over (raw
// mode, keypad transmit mode); a termination signal while the entry loads
// ends the program with a message (StartUpSignals).
// the program draws on the normal screen, so its last screen stays in its
// colours with the shell's prompt below the last row drawn. No child process
// is started and no file is written. The destructor, like every other way out
// (terminal_session.h), gives the terminal back: cursor visible and of the
// default shape, attributes off, cooked mode. A stop (SIGTSTP) gives it back
// the same way; once continued, the terminal is taken over again and the
// whole screen drawn again. Ctrl+Z typed is a key, as raw mode reads it.
//
// On a terminal smaller than 80 x 25 a notice replaces the grid; keys typed
// under it are dropped, and Ctrl+C ends the program (ProgramEnd{130}). A
// terminal that goes away makes NextKey throw ProgramEnd{129}; so does a
// sleep on Time(), which a termination signal also ends (SessionClock). Only one
// TtyTerminal may exist at a time.
#pragma once

#include <optional>

#include "runtime/clock.h"
#include "runtime/terminal.h"
#include "terminal/key_decoder.h"
#include "terminal/screen_writer.h"
#include "terminal/terminal_capabilities.h"
#include "terminal/terminal_session.h"
#include "terminal/terminal_size.h"

namespace quol {

class TtyTerminal final : public Terminal {
public:
    // Throws std::runtime_error when the terminal cannot be used (standard
    // input or output not a terminal, or two; held by another copy of the
    // program; TERM unknown or unable to place the cursor), std::logic_error
    // when another instance is alive.
    TtyTerminal();
    ~TtyTerminal() override;
    TtyTerminal(const TtyTerminal&) = delete;
    TtyTerminal& operator=(const TtyTerminal&) = delete;

    void Show(const Screen& screen) override;
    std::optional<KeyStroke> NextKey(std::optional<Elapsed> deadline) override;
    void Bell() override;
    void KeepTypedAhead(std::size_t keys) override { decoder_.KeepTypedAhead(keys); }
    Clock& Time() override { return clock_; }

    // True when both standard input and standard output are terminals; main
    // says so on stderr and exits with status 1 when they are not.
    static bool StandardStreamsAreTerminals() {
        return TerminalSession::StandardStreamsAreTerminals();
    }

private:
    void TakeNewSize();
    // After a stop: keypad mode and the line-drawing set again, everything drawn again.
    void TakeOverAgain();
    void Draw();
    void ShowSmallNotice();
    void UpdateFarewell();
    std::optional<KeyStroke> TakeKey();
    // Reads what standard input holds, waiting at most `wait` (nullopt: for
    // ever) for it or for a signal; true when it read anything. Throws
    // ProgramEnd{129} when the terminal is gone.
    bool ReadInput(std::optional<Elapsed> wait);

    TerminalCapabilities
        caps_;  // loaded first: a start that hangs there leaves the terminal as it was
    TerminalSession session_;
    SessionClock clock_{session_, [this] { TakeOverAgain(); }};
    bool utf8_ = true;  // the locale's character set is UTF-8
    TerminalSize size_;
    ShownState shown_;
    Screen wanted_;
    KeyDecoder decoder_;
    Elapsed escapeDelay_;
    Elapsed pendingSince_{0};
    int consecutiveReadErrors_ = 0;
};

// The same check as a free function, for main.
inline bool StandardStreamsAreTerminals() { return TtyTerminal::StandardStreamsAreTerminals(); }

}  // namespace quol
