// The program: the real terminal, the console on it, and the shell.
#include <clocale>
#include <cstdio>
#include <exception>

#include "app/shell.h"
#include "terminal/tty_terminal.h"

int main() {
    if (!quol::StandardStreamsAreTerminals()) {
        std::fputs("quolvantessa: needs a terminal on standard input and output\n", stderr);
        return quol::exit_status::kFailure;
    }
    // Only the character type is the user's: it tells whether the terminal
    // speaks UTF-8. Nothing else here depends on the locale, and loading all
    // of its categories is a noticeable share of the start.
    std::setlocale(LC_CTYPE, "");
    try {
        quol::TtyTerminal terminal;
        quol::Console console(terminal);
        quol::App app(console);
        quol::RunProgram(app);
    } catch (const quol::ProgramEnd& end) {
        return end.status;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "quolvantessa: %s\n", failure.what());
        return quol::exit_status::kFailure;
    }
}
