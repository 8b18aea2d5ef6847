// The real terminal's input: reading standard input, decoding it, waiting
// with deadlines and ESCDELAY, and the signals and resizes that end a wait.
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/control_codes.h"
#include "runtime/errors.h"
#include "terminal/tty_terminal.h"

namespace quol {
namespace {

constexpr KeyStroke kCtrlC{control::kBreak, 0};
constexpr int kMaxConsecutiveReadErrors = 16;

}  // namespace

std::optional<KeyStroke> TtyTerminal::TakeKey() {
    while (std::optional<KeyStroke> key = decoder_.TakeKey()) {
        if (!size_.TooSmall()) return key;
        // Under the notice keys are dropped, not acted on later; Ctrl+C ends the program.
        if (*key == kCtrlC) throw ProgramEnd{exit_status::kInterrupted};
    }
    return std::nullopt;
}

bool TtyTerminal::ReadInput(std::optional<Elapsed> wait) {
    struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {session_.WakeDescriptor(), POLLIN, 0}};
    const int ready = ::poll(fds, 2, PollTimeout(wait));
    if (ready < 0) {
        if (errno == EINTR || errno == EAGAIN) return false;
        throw ProgramEnd{exit_status::kTerminalGone};
    }
    if (fds[1].revents & POLLIN) session_.DrainWake();
    if (fds[0].revents & POLLNVAL) throw ProgramEnd{exit_status::kTerminalGone};
    if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) return false;
    char buffer[512];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n > 0) {
        consecutiveReadErrors_ = 0;
        decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
        // ESCDELAY counts from the last byte of an unfinished sequence.
        if (decoder_.Pending()) pendingSince_ = clock_.Now();
        return true;
    }
    if (n == 0) throw ProgramEnd{exit_status::kTerminalGone};  // end of input: the terminal is gone
    if (errno == EINTR || errno == EAGAIN) return false;
    if (errno == EIO || (fds[0].revents & (POLLHUP | POLLERR)))
        throw ProgramEnd{exit_status::kTerminalGone};
    if (++consecutiveReadErrors_ >= kMaxConsecutiveReadErrors)
        throw ProgramEnd{exit_status::kTerminalGone};
    return false;
}

std::optional<KeyStroke> TtyTerminal::NextKey(std::optional<Elapsed> deadline) {
    for (;;) {
        session_.ThrowOnTerminationSignal();
        if (session_.TakeOverAgainWhenContinued()) {
            TakeOverAgain();
            continue;
        }
        if (session_.TakeResize()) {
            TakeNewSize();
            continue;
        }
        // Everything already typed is read first, so that the keys typed ahead keep their limit.
        while (ReadInput(Elapsed{0})) {
        }
        if (std::optional<KeyStroke> key = TakeKey()) return key;

        const Elapsed now = clock_.Now();
        std::optional<Elapsed> wakeAt = deadline;
        if (decoder_.Pending()) {
            const Elapsed flushAt = pendingSince_ + escapeDelay_;
            if (now >= flushAt) {
                decoder_.Flush();
                continue;
            }
            // A deadline that came while a sequence was half in waits for it
            // to finish (at most ESCDELAY) rather than lose it.
            if (!deadline || *deadline <= now || flushAt < *deadline) wakeAt = flushAt;
        } else if (deadline && now >= *deadline) {
            return std::nullopt;
        }
        ReadInput(wakeAt ? std::optional<Elapsed>(*wakeAt - now) : std::nullopt);
    }
}

}  // namespace quol
