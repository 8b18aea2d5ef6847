#include "terminal/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

#include "runtime/errors.h"

namespace quol {
namespace {

// The signals that end the process by default without a core dump or that a
// user sends to stop it: the program ends through its normal way out.
constexpr int kTerminationSignals[] = {SIGTERM, SIGHUP,    SIGINT,  SIGQUIT,   SIGPIPE, SIGUSR1,
                                       SIGUSR2, SIGALRM,   SIGXCPU, SIGXFSZ,   SIGVTALRM, SIGPROF,
                                       SIGSTKFLT, SIGIO,   SIGPWR};
// Faults in the program itself: the terminal is restored and the signal raised again.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr int kMaxSignal = 65;
// How long the last bytes may wait for a terminal that does not read.
constexpr std::chrono::milliseconds kFarewellPatience{200};
constexpr std::chrono::hours kLongestPoll{24};

volatile sig_atomic_t gTerminationSignal = 0;
volatile sig_atomic_t gResized = 0;
volatile sig_atomic_t gInstalled = 0;
bool gAlive = false;
int gWakeRead = -1, gWakeWrite = -1;
struct termios gSavedSettings;
int gSavedInputFlags = 0, gSavedOutputFlags = 0;
struct sigaction gPreviousActions[kMaxSignal];
bool gHandled[kMaxSignal] = {};

// The farewell in two buffers: the main flow fills the one not in use, then
// switches, so a handler never reads a half-written one.
struct Farewell {
    char bytes[512];
    std::size_t length = 0;
};
Farewell gFarewells[2];
volatile sig_atomic_t gFarewellInUse = 0;

// Async-signal-safe: writes what the terminal takes within `patience`.
void WriteWithoutBlocking(const char* bytes, std::size_t length, std::chrono::milliseconds patience) {
    const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
    ::fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
    while (length > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes, length);
        if (n > 0) {
            bytes += n;
            length -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        struct pollfd out = {STDOUT_FILENO, POLLOUT, 0};
        if (n < 0 && errno == EAGAIN && ::poll(&out, 1, static_cast<int>(patience.count())) > 0 && (out.revents & POLLOUT)) continue;
        break;
    }
    ::fcntl(STDOUT_FILENO, F_SETFL, flags);
}

// Async-signal-safe: settings, descriptor flags and the farewell back.
void RestoreTerminal() {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &gSavedSettings);
    const Farewell& farewell = gFarewells[gFarewellInUse];
    WriteWithoutBlocking(farewell.bytes, farewell.length, kFarewellPatience);
    ::fcntl(STDOUT_FILENO, F_SETFL, gSavedOutputFlags);
    ::fcntl(STDIN_FILENO, F_SETFL, gSavedInputFlags);
}

void Wake() {
    const char byte = 's';
    [[maybe_unused]] ssize_t n = ::write(gWakeWrite, &byte, 1);
}

void OnTerminationSignal(int signo) {
    const int savedErrno = errno;
    if (gTerminationSignal != 0) {
        // A second one before the first was acted on: end now.
        RestoreTerminal();
        ::_exit(128 + signo);
    }
    gTerminationSignal = signo;
    Wake();
    errno = savedErrno;
}

void OnResize(int) {
    const int savedErrno = errno;
    gResized = 1;
    Wake();
    errno = savedErrno;
}

void OnCrashSignal(int signo) {
    if (gInstalled) RestoreTerminal();
    // Hand the signal to whoever had it before (the default action, or a
    // sanitizer's report), then raise it again.
    ::sigaction(signo, &gPreviousActions[signo], nullptr);
    ::raise(signo);
}

void Install(int signo, void (*handler)(int), int flags) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    struct sigaction previous;
    if (::sigaction(signo, nullptr, &previous) != 0) return;
    // A signal ignored on purpose (nohup, a parent's choice) stays ignored.
    if (previous.sa_handler == SIG_IGN) return;
    ::sigaction(signo, &action, &gPreviousActions[signo]);
    gHandled[signo] = true;
}

void InstallHandlers() {
    // Without SA_RESTART, so that a write blocked on the terminal returns to the main flow.
    for (int signo : kTerminationSignals) Install(signo, OnTerminationSignal, 0);
    for (int signo = SIGRTMIN; signo <= SIGRTMAX && signo < kMaxSignal; ++signo) Install(signo, OnTerminationSignal, 0);
    for (int signo : kCrashSignals) Install(signo, OnCrashSignal, SA_RESETHAND | SA_NODEFER);
    Install(SIGWINCH, OnResize, SA_RESTART);
}

void RestoreHandlers() {
    for (int signo = 1; signo < kMaxSignal; ++signo) {
        if (gHandled[signo]) ::sigaction(signo, &gPreviousActions[signo], nullptr);
        gHandled[signo] = false;
    }
}

struct termios RawSettings(struct termios settings) {
    settings.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    settings.c_cflag |= CS8;
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    return settings;
}

void MakePipe() {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("cannot create a pipe");
    for (int fd : fds) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    gWakeRead = fds[0];
    gWakeWrite = fds[1];
}

}  // namespace

TerminalSession::TerminalSession() {
    if (gAlive) throw std::logic_error("only one terminal session at a time");
    if (!StandardStreamsAreTerminals()) throw std::runtime_error("standard input and output must be a terminal");
    if (::tcgetattr(STDIN_FILENO, &gSavedSettings) != 0) throw std::runtime_error("cannot read the terminal's settings");
    MakePipe();
    gAlive = true;
    gTerminationSignal = 0;
    gResized = 0;
    gFarewells[0].length = gFarewells[1].length = 0;
    gFarewellInUse = 0;
    // Another program may have left the terminal non-blocking: waits and writes block here.
    gSavedInputFlags = ::fcntl(STDIN_FILENO, F_GETFL);
    gSavedOutputFlags = ::fcntl(STDOUT_FILENO, F_GETFL);
    ::fcntl(STDIN_FILENO, F_SETFL, gSavedInputFlags & ~O_NONBLOCK);
    ::fcntl(STDOUT_FILENO, F_SETFL, gSavedOutputFlags & ~O_NONBLOCK);
    gInstalled = 1;
    InstallHandlers();
    const struct termios raw = RawSettings(gSavedSettings);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
}

TerminalSession::~TerminalSession() {
    RestoreTerminal();
    gInstalled = 0;
    RestoreHandlers();
    ::close(gWakeRead);
    ::close(gWakeWrite);
    gWakeRead = gWakeWrite = -1;
    gAlive = false;
}

int PollTimeout(std::optional<Elapsed> wait) {
    if (!wait) return -1;
    const Elapsed bounded = std::clamp<Elapsed>(*wait, Elapsed{0}, kLongestPoll);
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(bounded).count());
}

bool TerminalSession::StandardStreamsAreTerminals() { return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO); }

void TerminalSession::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        ThrowOnTerminationSignal();
        struct pollfd fds[2] = {{STDOUT_FILENO, POLLOUT, 0}, {gWakeRead, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            throw ProgramEnd{exit_status::kTerminalGone};
        }
        if (fds[1].revents & POLLIN) {
            // A termination signal ends here; a resize stays flagged for the next wait.
            ThrowOnTerminationSignal();
            DrainWake();
            continue;
        }
        if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) throw ProgramEnd{exit_status::kTerminalGone};
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
            throw ProgramEnd{exit_status::kTerminalGone};
        }
    }
}

void TerminalSession::SetFarewell(std::string_view bytes) {
    const int spare = 1 - gFarewellInUse;
    Farewell& farewell = gFarewells[spare];
    farewell.length = std::min(bytes.size(), sizeof farewell.bytes);
    std::memcpy(farewell.bytes, bytes.data(), farewell.length);
    gFarewellInUse = spare;
}

int TerminalSession::WakeDescriptor() const { return gWakeRead; }

void TerminalSession::DrainWake() {
    char drain[64];
    while (::read(gWakeRead, drain, sizeof drain) > 0) {
    }
}

void TerminalSession::ThrowOnTerminationSignal() const {
    if (gTerminationSignal != 0) throw ProgramEnd{exit_status::BySignal(gTerminationSignal)};
}

void SessionClock::SleepUntil(Elapsed when) {
    for (;;) {
        session_.ThrowOnTerminationSignal();
        const Elapsed left = when - Now();
        if (left <= Elapsed{0}) return;
        // Standard input only for a hang-up: what is typed stays there.
        struct pollfd fds[2] = {{STDIN_FILENO, 0, 0}, {session_.WakeDescriptor(), POLLIN, 0}};
        if (::poll(fds, 2, PollTimeout(left)) < 0 && errno != EINTR && errno != EAGAIN) return;
        if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) throw ProgramEnd{exit_status::kTerminalGone};
        if (fds[1].revents & POLLIN) session_.DrainWake();
    }
}

bool TerminalSession::TakeResize() {
    if (!gResized) return false;
    gResized = 0;
    return true;
}

}  // namespace quol
