#include "terminal/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "runtime/errors.h"

namespace quol {
namespace {

// The signals that end the process by default without a core dump or that a
// user sends to stop it: the program ends through its normal way out.
constexpr int kTerminationSignals[] = {SIGTERM,   SIGHUP,  SIGINT,    SIGQUIT, SIGPIPE,
                                       SIGUSR1,   SIGUSR2, SIGALRM,   SIGXCPU, SIGXFSZ,
                                       SIGVTALRM, SIGPROF, SIGSTKFLT, SIGIO,   SIGPWR};
// Faults in the program itself: the terminal is restored and the signal raised again.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr int kMaxSignal = 65;
// How long the last bytes may wait for a terminal that does not read.
constexpr std::chrono::milliseconds kFarewellPatience{200};
constexpr std::chrono::hours kLongestPoll{24};

volatile sig_atomic_t gTerminationSignal = 0;
volatile sig_atomic_t gResized = 0;
volatile sig_atomic_t gStopAsked = 0;
volatile sig_atomic_t gContinued = 0;
volatile sig_atomic_t gInstalled = 0;
bool gAlive = false;
int gWakeRead = -1, gWakeWrite = -1;
int gTerminalLock = -1;
struct termios gSavedSettings;
int gSavedInputFlags = 0, gSavedOutputFlags = 0;

// The actions a set of handlers replaced, to be put back. Only an action
// other than the default is kept in the table: the default is put back as a
// fresh one, so the table's pages, in .bss, are written only where needed.
struct ReplacedActions {
    enum Replaced : std::uint8_t { kNot, kTheDefault, kKept };
    struct sigaction previous[kMaxSignal];
    Replaced replaced[kMaxSignal] = {};
};
ReplacedActions gSessionActions;

// The farewell in two buffers: the main flow fills the one not in use (which
// may grow it), then switches, so a handler never reads a half-written one.
std::string gFarewells[2];
volatile sig_atomic_t gFarewellInUse = 0;

// Async-signal-safe: writes what the terminal takes within `patience`.
void WriteWithoutBlocking(const char* bytes, std::size_t length,
                          std::chrono::milliseconds patience) {
    const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
    // Without the flags the write may block, but at most as long as the terminal takes to read.
    if (flags >= 0) ::fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
    while (length > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes, length);
        if (n > 0) {
            bytes += n;
            length -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        struct pollfd out = {STDOUT_FILENO, POLLOUT, 0};
        if (n < 0 && errno == EAGAIN && ::poll(&out, 1, static_cast<int>(patience.count())) > 0 &&
            (out.revents & POLLOUT))
            continue;
        break;
    }
    if (flags >= 0) ::fcntl(STDOUT_FILENO, F_SETFL, flags);
}

// Async-signal-safe: settings, descriptor flags and the farewell back. Each
// call's failure is ignored: on the way out nothing better can be done, and
// the other steps still help.
void RestoreTerminal() {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &gSavedSettings);
    const std::string& farewell = gFarewells[gFarewellInUse];
    WriteWithoutBlocking(farewell.data(), farewell.size(), kFarewellPatience);
    ::fcntl(STDOUT_FILENO, F_SETFL, gSavedOutputFlags);
    ::fcntl(STDIN_FILENO, F_SETFL, gSavedInputFlags);
}

void Wake() {
    const char byte = 's';
    // A full pipe (EAGAIN) already wakes the wait; nothing else can fail here.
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

// Resize, stop and continue: a flag for the main flow, and the wait woken.
template <volatile sig_atomic_t& Flag>
void OnFlagSignal(int) {
    const int savedErrno = errno;
    Flag = 1;
    Wake();
    errno = savedErrno;
}

// Async-signal-safe, as memset and sigemptyset are.
struct sigaction DefaultAction() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    return action;
}

// Async-signal-safe: the action the handler replaced, back. Fails only for a
// bad signal number or action, which were valid when saved.
void PutBack(int signo, const ReplacedActions& actions) {
    if (actions.replaced[signo] == ReplacedActions::kKept) {
        ::sigaction(signo, &actions.previous[signo], nullptr);
        return;
    }
    const struct sigaction fresh = DefaultAction();
    ::sigaction(signo, &fresh, nullptr);
}

void OnCrashSignal(int signo) {
    if (gInstalled) RestoreTerminal();
    // Hand the signal to whoever had it before (the default action, or a
    // sanitizer's report), then raise it again. Should the handler not come
    // back, SA_RESETHAND already made this one the default.
    PutBack(signo, gSessionActions);
    ::raise(signo);
}

void Install(int signo, void (*handler)(int), int flags,
             ReplacedActions& actions = gSessionActions) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    struct sigaction previous;
    if (::sigaction(signo, nullptr, &previous) != 0) return;
    // A signal ignored on purpose (nohup, a parent's choice) stays ignored.
    if (previous.sa_handler == SIG_IGN) return;
    // A signal that cannot be handled keeps its default action and is not restored.
    if (::sigaction(signo, &action, nullptr) != 0) return;
    if (previous.sa_handler == SIG_DFL && (previous.sa_flags & SA_SIGINFO) == 0) {
        actions.replaced[signo] = ReplacedActions::kTheDefault;
        return;
    }
    actions.previous[signo] = previous;
    actions.replaced[signo] = ReplacedActions::kKept;
}

void RestoreHandlers(ReplacedActions& actions = gSessionActions) {
    for (int signo = 1; signo < kMaxSignal; ++signo) {
        if (actions.replaced[signo] != ReplacedActions::kNot) PutBack(signo, actions);
        actions.replaced[signo] = ReplacedActions::kNot;
    }
}

void InstallHandlers() {
    // Without SA_RESTART, so that a write blocked on the terminal returns to the main flow.
    for (int signo : kTerminationSignals) Install(signo, OnTerminationSignal, 0);
    for (int signo = SIGRTMIN; signo <= SIGRTMAX && signo < kMaxSignal; ++signo)
        Install(signo, OnTerminationSignal, 0);
    for (int signo : kCrashSignals) Install(signo, OnCrashSignal, SA_RESETHAND | SA_NODEFER);
    Install(SIGWINCH, OnFlagSignal<gResized>, SA_RESTART);
    Install(SIGTSTP, OnFlagSignal<gStopAsked>, SA_RESTART);
    Install(SIGCONT, OnFlagSignal<gContinued>, SA_RESTART);
}

// Stops the process as SIGTSTP's default action does. In an orphaned process
// group, where no shell could continue it, the kernel drops the signal and
// this returns at once.
void StopAsTheDefaultDoes() {
    const struct sigaction stop = DefaultAction();
    struct sigaction ours;
    if (::sigaction(SIGTSTP, &stop, &ours) != 0) return;  // cannot stop: carry on
    ::raise(SIGTSTP);
    // Ours was installed with the same call a moment ago.
    ::sigaction(SIGTSTP, &ours, nullptr);
}

struct termios RawSettings(struct termios settings) {
    settings.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    settings.c_cflag |= CS8;
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    return settings;
}

// Closing a descriptor of our own fails only for a bad descriptor: nothing to do.
void CloseQuietly(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

void MakePipe() {
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) throw std::runtime_error("cannot create a pipe");
    gWakeRead = fds[0];
    gWakeWrite = fds[1];
}

std::runtime_error SystemFailure(const std::string& what) {
    return std::runtime_error(what + ": " + std::strerror(errno));
}

// Output on another terminal than the keys would keep its own settings.
bool StandardStreamsAreOneTerminal() {
    struct stat input, output;
    if (::fstat(STDIN_FILENO, &input) != 0 || ::fstat(STDOUT_FILENO, &output) != 0) return false;
    return input.st_rdev == output.st_rdev;
}

// A lock on the terminal device, through a description of our own: the one
// standard input shares with the shell and its other children would not keep
// a second copy out. A terminal without a name or that cannot be opened
// again goes unlocked.
void LockTerminal() {
    // ttyname's buffer would stay on the heap for the program's life.
    char name[PATH_MAX];
    if (::ttyname_r(STDIN_FILENO, name, sizeof name) != 0) return;
    const int fd = ::open(name, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        gTerminalLock = fd;
        return;
    }
    const bool taken = errno == EWOULDBLOCK;
    ::close(fd);  // never written: its close cannot lose anything
    if (taken)
        throw std::runtime_error(
            "another copy of the program is using this terminal (a stopped one: fg)");
}

// Blocking descriptors and raw mode, from the settings saved at the start;
// the step that failed (errno telling why), or nullptr.
const char* TakeTerminalOver() {
    // Another program may have left the terminal non-blocking: waits and writes block here.
    if (::fcntl(STDIN_FILENO, F_SETFL, gSavedInputFlags & ~O_NONBLOCK) != 0 ||
        ::fcntl(STDOUT_FILENO, F_SETFL, gSavedOutputFlags & ~O_NONBLOCK) != 0)
        return "cannot make the terminal blocking";
    const struct termios raw = RawSettings(gSavedSettings);
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return "cannot set the terminal's raw mode";
    return nullptr;
}

// Everything the session holds given back, in the reverse order of taking.
void EndSession() {
    RestoreTerminal();
    gInstalled = 0;
    RestoreHandlers();
    CloseQuietly(gWakeRead);
    CloseQuietly(gWakeWrite);
    CloseQuietly(gTerminalLock);
    gAlive = false;
}

}  // namespace

TerminalSession::TerminalSession() {
    if (gAlive) throw std::logic_error("only one terminal session at a time");
    if (!StandardStreamsAreTerminals())
        throw std::runtime_error("standard input and output must be a terminal");
    if (!StandardStreamsAreOneTerminal())
        throw std::runtime_error("standard input and output must be the same terminal");
    if (::tcgetattr(STDIN_FILENO, &gSavedSettings) != 0)
        throw SystemFailure("cannot read the terminal's settings");
    gSavedInputFlags = ::fcntl(STDIN_FILENO, F_GETFL);
    gSavedOutputFlags = ::fcntl(STDOUT_FILENO, F_GETFL);
    if (gSavedInputFlags < 0 || gSavedOutputFlags < 0)
        throw SystemFailure("cannot read the terminal's flags");
    LockTerminal();
    try {
        MakePipe();
    } catch (...) {
        CloseQuietly(gTerminalLock);
        throw;
    }
    gAlive = true;
    gTerminationSignal = 0;
    gResized = 0;
    gStopAsked = 0;
    gContinued = 0;
    gFarewells[0].clear();
    gFarewells[1].clear();
    gFarewellInUse = 0;
    gInstalled = 1;
    InstallHandlers();
    if (const char* failed = TakeTerminalOver()) {
        const std::runtime_error failure = SystemFailure(failed);
        EndSession();
        throw failure;
    }
}

TerminalSession::~TerminalSession() { EndSession(); }

int PollTimeout(std::optional<Elapsed> wait) {
    if (!wait) return -1;
    const Elapsed bounded = std::clamp<Elapsed>(*wait, Elapsed{0}, kLongestPoll);
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(bounded).count());
}

bool TerminalSession::StandardStreamsAreTerminals() {
    return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
}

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
        if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL))
            throw ProgramEnd{exit_status::kTerminalGone};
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
    gFarewells[spare].assign(bytes);
    // The spare one whole before a handler may read it.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    gFarewellInUse = spare;
}

bool TerminalSession::TakeOverAgainWhenContinued() {
    if (gStopAsked) {
        gStopAsked = 0;
        RestoreTerminal();
        StopAsTheDefaultDoes();
        gContinued = 1;  // stopped or not, the terminal was given back: take it again
    }
    if (!gContinued) return false;
    gContinued = 0;
    // A hang-up continues the process too: a terminal that cannot be taken again is gone.
    if (TakeTerminalOver() != nullptr) throw ProgramEnd{exit_status::kTerminalGone};
    return true;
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
        if (session_.TakeOverAgainWhenContinued()) takenOverAgain_();
        const Elapsed left = when - Now();
        if (left <= Elapsed{0}) return;
        // Standard input only for a hang-up: what is typed stays there.
        struct pollfd fds[2] = {{STDIN_FILENO, 0, 0}, {session_.WakeDescriptor(), POLLIN, 0}};
        if (::poll(fds, 2, PollTimeout(left)) < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            throw ProgramEnd{exit_status::kTerminalGone};  // as every other wait on the terminal
                                                           // that cannot wait
        }
        if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))
            throw ProgramEnd{exit_status::kTerminalGone};
        if (fds[1].revents & POLLIN) session_.DrainWake();
    }
}

namespace {

std::string gStartUpMessage;
ReplacedActions gStartUpActions;

void OnStartUpSignal(int signo) {
    // Nothing to restore yet: the terminal is not taken over. A failed write
    // cannot be reported anywhere else.
    [[maybe_unused]] const ssize_t n =
        ::write(STDERR_FILENO, gStartUpMessage.data(), gStartUpMessage.size());
    ::_exit(exit_status::BySignal(signo));
}

}  // namespace

StartUpSignals::StartUpSignals(std::string_view doing) {
    gStartUpMessage =
        std::string(program_invocation_short_name) + ": " + std::string(doing) + ": interrupted\n";
    for (int signo : kTerminationSignals) Install(signo, OnStartUpSignal, 0, gStartUpActions);
}

StartUpSignals::~StartUpSignals() { RestoreHandlers(gStartUpActions); }

bool TerminalSession::TakeResize() {
    if (!gResized) return false;
    gResized = 0;
    return true;
}

}  // namespace quol
