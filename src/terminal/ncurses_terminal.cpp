#include "terminal/ncurses_terminal.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <term.h>
// term.h defines capability names as macros; keep only what is used below.
#undef lines
#undef columns

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/errors.h"
#include "terminal/cp437.h"
#include "terminal/key_decoder.h"
#include "terminal/ncurses_rules.h"

extern char** environ;

namespace quol {
namespace {

// ---------------------------------------------------------------------------
// Process-wide state the signal handlers reach. Only one terminal at a time.

constexpr int kTerminationSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kMaxSignal = 65;

volatile sig_atomic_t gTerminationSignal = 0;
volatile sig_atomic_t gResized = 0;
volatile sig_atomic_t gInstalled = 0;
int gWakeWrite = -1;  // write end of the self-pipe
struct termios gSavedTermios;
char gResetBytes[512];
std::size_t gResetLength = 0;
struct sigaction gPreviousActions[kMaxSignal];
bool gInstanceAlive = false;

void WriteAll(int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
}

// Async-signal-safe: termios back, attributes off, cursor shown.
void EmergencyRestore() {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &gSavedTermios);
    WriteAll(STDOUT_FILENO, gResetBytes, gResetLength);
}

void OnTerminationSignal(int signo) {
    const int savedErrno = errno;
    if (gTerminationSignal != 0) {
        // A second one before the first was acted on: end now.
        EmergencyRestore();
        ::_exit(128 + signo);
    }
    gTerminationSignal = signo;
    if (gWakeWrite >= 0) {
        const char byte = 's';
        [[maybe_unused]] ssize_t n = ::write(gWakeWrite, &byte, 1);
    }
    errno = savedErrno;
}

void OnResize(int) {
    const int savedErrno = errno;
    gResized = 1;
    if (gWakeWrite >= 0) {
        const char byte = 'w';
        [[maybe_unused]] ssize_t n = ::write(gWakeWrite, &byte, 1);
    }
    errno = savedErrno;
}

void OnCrashSignal(int signo) {
    if (gInstalled) EmergencyRestore();
    // Hand the signal to whoever had it before (the default action, or a
    // sanitizer's report), then raise it again.
    ::sigaction(signo, &gPreviousActions[signo], nullptr);
    ::raise(signo);
}

void InstallHandler(int signo, void (*handler)(int), int flags) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    ::sigaction(signo, &action, &gPreviousActions[signo]);
}

void InstallSignalHandlers() {
    for (int signo : kTerminationSignals) InstallHandler(signo, OnTerminationSignal, 0);
    for (int signo : kCrashSignals) InstallHandler(signo, OnCrashSignal, SA_RESETHAND | SA_NODEFER);
    InstallHandler(SIGWINCH, OnResize, SA_RESTART);
}

void RestoreSignalHandlers() {
    for (int signo : kTerminationSignals) ::sigaction(signo, &gPreviousActions[signo], nullptr);
    for (int signo : kCrashSignals) ::sigaction(signo, &gPreviousActions[signo], nullptr);
    ::sigaction(SIGWINCH, &gPreviousActions[SIGWINCH], nullptr);
}

// ---------------------------------------------------------------------------
// A private terminfo entry without the alternate screen.

// Runs a program (found on PATH) with its output into a file, or discarded;
// no shell is involved. True when it exits with status 0.
bool RunQuietly(const std::vector<std::string>& argv, const std::string& outputPath) {
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (outputPath.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t child = -1;
    const int spawned = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A temporary folder that removes itself.
class TemporaryFolder {
public:
    TemporaryFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/quolvantessa-terminfo-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data()) != nullptr) path_ = buffer.data();
    }
    ~TemporaryFolder() {
        if (path_.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Compiles TERM's entry without smcup/rmcup into folder/db; true on success.
bool BuildPrivateTerminfo(const std::string& term, const std::string& folder) {
    const std::string original = folder + "/original.src";
    const std::string edited = folder + "/edited.src";
    if (!RunQuietly({"infocmp", "-x", "-1", term}, original)) return false;
    std::ifstream in(original, std::ios::binary);
    std::stringstream source;
    source << in.rdbuf();
    const std::string text = source.str();
    if (text.empty()) return false;
    {
        std::ofstream out(edited, std::ios::binary | std::ios::trunc);
        out << ncrules::WithoutAlternateScreen(text);
        if (!out) return false;
    }
    return RunQuietly({"tic", "-x", "-o", folder + "/db", edited}, "");
}

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

std::string Capability(const char* name) {
    char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    return value;
}

bool LocaleIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

}  // namespace

// ---------------------------------------------------------------------------

struct NcursesTerminal::State {
    SCREEN* screen = nullptr;
    bool normalScreen = false;  // drawing on the normal screen (no smcup)
    bool utf8 = true;
    ncrules::ColorMode colorMode = ncrules::ColorMode::Mono;
    KeyDecoder decoder{KeyDecoder::Charset::Utf8};
    int wakeRead = -1;
    int wakeWrite = -1;
    Elapsed escapeDelay = std::chrono::milliseconds(25);
    Elapsed pendingSince{0};

    int rows = 0;
    int columns = 0;
    bool small = false;

    Screen wanted;          // what the program last asked to show
    Screen shown;           // what the grid on the terminal holds
    bool anyShown = false;  // shown is valid
    bool forceFull = true;  // redraw every cell on the next Show

    int cursorMode = 1;     // what curs_set last set: 0, 1 or 2
    std::string setShape;   // Ss, the cursor-style capability, when the terminal has it
    std::string resetShape; // Se
    int shapeSent = -1;     // DECSCUSR value last sent, -1 for none

    int consecutiveReadErrors = 0;
};

NcursesTerminal::NcursesTerminal() : state_(std::make_unique<State>()) {
    if (gInstanceAlive) throw std::logic_error("only one NcursesTerminal at a time");
    if (!StandardStreamsAreTerminals()) throw std::runtime_error("standard input and output must be a terminal");
    State& s = *state_;

    // ncursesw needs the character type of the user's locale; main normally
    // set it already.
    if (const char* ctype = std::setlocale(LC_CTYPE, nullptr);
        ctype == nullptr || std::strcmp(ctype, "C") == 0 || std::strcmp(ctype, "POSIX") == 0) {
        std::setlocale(LC_CTYPE, "");
    }
    s.utf8 = LocaleIsUtf8();
    s.decoder = KeyDecoder(s.utf8 ? KeyDecoder::Charset::Utf8 : KeyDecoder::Charset::Latin1);
    s.escapeDelay = std::chrono::milliseconds(ncrules::EscapeDelayMilliseconds(std::getenv("ESCDELAY")));

    if (::tcgetattr(STDIN_FILENO, &gSavedTermios) != 0) throw std::runtime_error("cannot read the terminal's settings");

    const char* termValue = std::getenv("TERM");
    const std::string term = termValue ? termValue : "";

    int pipeFds[2];
    if (::pipe(pipeFds) != 0) throw std::runtime_error("cannot create a pipe");
    for (int fd : pipeFds) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    s.wakeRead = pipeFds[0];
    s.wakeWrite = pipeFds[1];
    gWakeWrite = s.wakeWrite;
    gTerminationSignal = 0;
    gResized = 0;
    // What a crash writes until the terminal's own sequences are known.
    static constexpr char kPlainReset[] = "\033[0m\033[?25h\r\n";
    gResetLength = sizeof kPlainReset - 1;
    std::memcpy(gResetBytes, kPlainReset, gResetLength);
    gInstalled = 1;
    // Our handlers go in before newterm, so that ncurses installs none of its
    // own for these signals.
    InstallSignalHandlers();

    // Open the screen on a private terminfo entry without the alternate
    // screen when one can be made, else on the terminal's own entry.
    if (ncrules::IsSafeTerminalName(term)) {
        TemporaryFolder folder;
        if (!folder.Path().empty() && BuildPrivateTerminfo(term, folder.Path())) {
            ScopedEnvironment terminfo("TERMINFO", folder.Path() + "/db");
            s.screen = newterm(term.c_str(), stdout, stdin);
        }
    }
    if (s.screen == nullptr && !term.empty()) s.screen = newterm(term.c_str(), stdout, stdin);
    auto giveUp = [&](const std::string& why) {
        if (s.screen != nullptr) {
            endwin();
            delscreen(s.screen);
            ::tcsetattr(STDIN_FILENO, TCSADRAIN, &gSavedTermios);
        }
        RestoreSignalHandlers();
        gInstalled = 0;
        gWakeWrite = -1;
        ::close(s.wakeRead);
        ::close(s.wakeWrite);
        throw std::runtime_error(why);
    };
    if (s.screen == nullptr) giveUp("cannot use the terminal type \"" + term + "\"");
    // A terminal that cannot place the cursor (TERM=dumb) cannot show the screen.
    if (Capability("cup").empty()) giveUp("the terminal type \"" + term + "\" cannot place the cursor");
    s.normalScreen = Capability("smcup").empty();
    set_term(s.screen);

    raw();
    noecho();
    nonl();
    typeahead(-1);  // never cut an update short: we read the input ourselves
    leaveok(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    idlok(stdscr, FALSE);

    if (has_colors()) {
        start_color();
        use_default_colors();  // without it endwin clears the last row
        s.colorMode = ncrules::ChooseColorMode(true, COLORS, COLOR_PAIRS);
        for (const auto& pair : ncrules::PairsToSetUp(s.colorMode)) init_pair(pair.pair, pair.foreground, pair.background);
    }

    s.setShape = Capability("Ss");
    s.resetShape = Capability("Se");

    // What a crash writes: attributes off, cursor shown, cursor shape reset.
    std::string reset = Capability("sgr0");
    if (reset.empty()) reset = "\033[0m";
    std::string normal = Capability("cnorm");
    reset += normal.empty() ? "\033[?25h" : normal;
    if (!s.setShape.empty()) reset += s.resetShape.empty() ? "\033[0 q" : s.resetShape;
    if (!s.normalScreen) reset += Capability("rmcup");
    reset += "\r\n";
    gResetLength = std::min(reset.size(), sizeof gResetBytes);
    std::memcpy(gResetBytes, reset.data(), gResetLength);
    gInstanceAlive = true;

    s.rows = LINES;
    s.columns = COLS;
    s.small = s.rows < kScreenRows || s.columns < kScreenColumns;
    s.cursorMode = 1;
    if (s.small) {
        // Show the message until the terminal grows.
        gResized = 1;
    }
}

NcursesTerminal::~NcursesTerminal() {
    State& s = *state_;
    set_term(s.screen);
    // The row below which the shell prompt goes.
    int lastRow = s.small ? 1 : (s.anyShown ? ncrules::LastDrawnRow(s.shown.grid) : 0);
    curs_set(1);
    attrset(A_NORMAL);
    refresh();
    endwin();

    std::string tail;
    if (s.shapeSent >= 0) tail += s.resetShape.empty() ? "\033[0 q" : s.resetShape;
    if (s.normalScreen) {
        const std::string cup = Capability("cup");
        const int target = std::min(lastRow, std::max(s.rows - 1, 0));  // 0-based row below the last drawn
        if (!cup.empty()) {
            if (const char* move = tiparm(cup.c_str(), target, 0)) tail += move;
        } else {
            tail += "\033[" + std::to_string(target + 1) + ";1H";
        }
        if (lastRow >= s.rows) tail += "\r\n";  // below the bottom row: scroll one line
    } else if (s.anyShown && !s.small) {
        // The alternate screen is gone with the last screen on it: print the
        // last screen again as text so that it stays readable.
        for (int row = 1; row <= lastRow; ++row) {
            std::string line;
            for (int column = 1; column <= kScreenColumns; ++column) {
                const std::uint8_t code = CellCharacter(s.shown.grid.At(row, column));
                if (s.utf8) AppendUtf8(line, ncrules::GlyphOf(code, true).value);
                else line += ncrules::AsciiLookAlike(code);
            }
            while (!line.empty() && line.back() == ' ') line.pop_back();
            tail += line;
            tail += "\r\n";
        }
    }
    WriteAll(STDOUT_FILENO, tail.data(), tail.size());

    delscreen(s.screen);
    ::tcsetattr(STDIN_FILENO, TCSADRAIN, &gSavedTermios);
    gInstalled = 0;
    RestoreSignalHandlers();
    gWakeWrite = -1;
    ::close(s.wakeRead);
    ::close(s.wakeWrite);
    gInstanceAlive = false;
}

bool NcursesTerminal::StandardStreamsAreTerminals() { return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO); }

bool NcursesTerminal::DrawsOnNormalScreen() const { return state_->normalScreen; }

void NcursesTerminal::Show(const Screen& screen) {
    State& s = *state_;
    set_term(s.screen);
    s.wanted = screen;
    if (gResized) {
        // Handled by NextKey; a Show in between draws nothing on a stale size.
        return;
    }
    if (s.small) return;

    const bool full = s.forceFull || !s.anyShown;
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kScreenColumns; ++column) {
            const Cell cell = screen.grid.At(row, column);
            if (!full && s.shown.grid.At(row, column) == cell) continue;
            const auto look = ncrules::LookOf(CellAttribute(cell), s.colorMode);
            const auto glyph = ncrules::GlyphOf(look.blank ? ' ' : CellCharacter(cell), s.utf8);
            attr_t attributes = A_NORMAL;
            if (look.bold) attributes |= A_BOLD;
            if (look.blink) attributes |= A_BLINK;
            if (look.reverse) attributes |= A_REVERSE;
            if (look.dim) attributes |= A_DIM;
            if (glyph.kind == ncrules::Glyph::Kind::Unicode) {
                wchar_t text[2] = {static_cast<wchar_t>(glyph.value), L'\0'};
                cchar_t wide;
                setcchar(&wide, text, attributes, look.pair, nullptr);
                mvwadd_wch(stdscr, row - 1, column - 1, &wide);
            } else {
                chtype character = glyph.kind == ncrules::Glyph::Kind::LineDrawing
                                       ? NCURSES_ACS(static_cast<unsigned char>(glyph.value))
                                       : static_cast<chtype>(glyph.value);
                mvwaddch(stdscr, row - 1, column - 1, character | attributes | COLOR_PAIR(look.pair));
            }
        }
    }
    s.shown.grid = screen.grid;
    s.anyShown = true;
    s.forceFull = false;

    // The cursor: column 81 (pending wrap) shows on column 80.
    const int row = std::clamp(screen.cursor.row, 1, kScreenRows);
    const int column = std::clamp(screen.cursor.column, 1, kScreenColumns);
    wmove(stdscr, row - 1, column - 1);
    int wantedMode = 0;
    if (screen.cursor.visible) {
        wantedMode = (s.setShape.empty() && screen.cursor.shape == CursorShape::Insert) ? 2 : 1;
    }
    if (wantedMode != s.cursorMode) {
        // From hidden to the very visible cursor through the normal one:
        // tmux keeps the cursor hidden after curs_set(0) then curs_set(2).
        if (wantedMode == 2 && s.cursorMode != 1) curs_set(1);
        curs_set(wantedMode);
        s.cursorMode = wantedMode;
    }
    s.shown.cursor = screen.cursor;
    wrefresh(stdscr);

    if (!s.setShape.empty() && screen.cursor.visible) {
        // DECSCUSR: 3 blinking underline (the PC's normal cursor), 1 blinking block (insert).
        const int style = screen.cursor.shape == CursorShape::Insert ? 1 : 3;
        if (style != s.shapeSent) {
            if (const char* sequence = tiparm(s.setShape.c_str(), style)) {
                WriteAll(STDOUT_FILENO, sequence, std::strlen(sequence));
                s.shapeSent = style;
            }
        }
    }
}

void NcursesTerminal::Bell() {
    set_term(state_->screen);
    beep();
}

std::optional<KeyStroke> NcursesTerminal::NextKey(std::optional<Elapsed> deadline) {
    State& s = *state_;
    set_term(s.screen);
    for (;;) {
        if (gTerminationSignal != 0) {
            const int signo = gTerminationSignal;
            throw ProgramEnd{128 + signo};
        }
        if (gResized) {
            gResized = 0;
            struct winsize size;
            if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
                s.rows = size.ws_row;
                s.columns = size.ws_col;
                resizeterm(s.rows, s.columns);
            }
            s.small = s.rows < kScreenRows || s.columns < kScreenColumns;
            if (s.small) {
                werase(stdscr);
                const std::string message = ncrules::SmallTerminalMessage(s.rows, s.columns);
                mvwaddnstr(stdscr, 0, 0, message.c_str(), static_cast<int>(message.size()));
                wmove(stdscr, 0, std::min(static_cast<int>(message.size()), std::max(s.columns - 1, 0)));
                clearok(curscr, TRUE);
                wrefresh(stdscr);
                s.anyShown = false;
            } else {
                werase(stdscr);
                clearok(curscr, TRUE);
                s.forceFull = true;
                Show(s.wanted);
            }
            continue;
        }
        if (auto key = s.decoder.TakeKey()) return key;

        const Elapsed now = clock_.Now();
        std::optional<Elapsed> wakeAt = deadline;
        if (s.decoder.Pending()) {
            const Elapsed flushAt = s.pendingSince + s.escapeDelay;
            if (now >= flushAt) {
                s.decoder.Flush();
                continue;
            }
            if (!wakeAt || flushAt < *wakeAt) wakeAt = flushAt;
        } else if (deadline && now >= *deadline) {
            // Past the deadline: take only what is already there.
            wakeAt = now;
        }
        int timeout = -1;
        if (wakeAt) {
            const auto left = std::max(Elapsed{0}, *wakeAt - now);
            timeout = static_cast<int>(std::min<std::int64_t>(
                std::chrono::ceil<std::chrono::milliseconds>(left).count(), 24 * 3600 * 1000));
        }

        struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {s.wakeRead, POLLIN, 0}};
        const int ready = ::poll(fds, 2, timeout);
        if (ready < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            throw ProgramEnd{129};
        }
        if (fds[1].revents & POLLIN) {
            char drain[64];
            while (::read(s.wakeRead, drain, sizeof drain) > 0) {
            }
        }
        if (fds[0].revents & POLLNVAL) throw ProgramEnd{129};
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            char buffer[512];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n > 0) {
                s.consecutiveReadErrors = 0;
                s.decoder.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
                // ESCDELAY counts from the last byte of an unfinished sequence.
                if (s.decoder.Pending()) s.pendingSince = clock_.Now();
                continue;
            }
            if (n == 0) throw ProgramEnd{129};  // end of input: the terminal is gone
            if (errno == EINTR || errno == EAGAIN) continue;
            if (errno == EIO || (fds[0].revents & (POLLHUP | POLLERR))) throw ProgramEnd{129};
            if (++s.consecutiveReadErrors >= 16) throw ProgramEnd{129};
            continue;
        }
        // A deadline that came while a sequence was half in waits for it to
        // finish (at most ESCDELAY) rather than lose it.
        if (ready == 0 && deadline && clock_.Now() >= *deadline && !s.decoder.Pending()) return std::nullopt;
    }
}

}  // namespace quol
