/*
 * Runs a test body on a real terminal in a forked child and lets the test drive it through the
 * pty's master. StartChild fills in `pid` and `master`; after that, reading and waiting both poll
 * in short slices and call Reap, which records the end. ExitCode and CpuSeconds read what Reap
 * stored, so they hold the child's results only once `ended` is true.
 */
#include "pty_child.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "runtime/errors.h"

namespace quol {

Screen ReadyScreen() {
    Screen screen;
    const std::string text = "READY";
    // Grid columns count from 1: the 'Y' at index 4 lands in column 5.
    for (std::size_t i = 0; i < text.size(); ++i)
        screen.grid.At(1, static_cast<int>(i) + 1) =
            MakeCell(static_cast<std::uint8_t>(text[i]), 0x1F);
    return screen;
}

int FirstKeyCode(TtyTerminal& t) {
    t.Show(ReadyScreen());
    const std::optional<KeyStroke> key = t.NextKey(std::nullopt);
    return key ? key->code : 2;
}

int WaitWithTheCursorHidden(TtyTerminal& t) {
    Screen screen = ReadyScreen();
    screen.cursor.visible = false;
    t.Show(screen);
    // Left only by an exception or a signal; otherwise the Child's destructor kills the process.
    for (;;) t.NextKey(std::nullopt);
}

Child::~Child() {
    // Once reaped, the pid may belong to another process, so it must not be signalled.
    if (!ended && pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    if (master >= 0) ::close(master);
}

bool Child::ReadUntil(const std::string& until, std::chrono::milliseconds time, std::size_t from) {
    const auto shows = [&] {
        // An empty `until` never matches, which makes the call read for the whole `time`.
        return !until.empty() && output.find(until, from) != std::string::npos;
    };
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        if (shows()) return true;
        if (master < 0) break;
        struct pollfd fd = {master, POLLIN, 0};
        // The 20 ms slice lets the deadline and the child's end be noticed while the child is
        // silent.
        if (::poll(&fd, 1, 20) > 0) {
            char buffer[4096];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0) output.append(buffer, static_cast<std::size_t>(n));
            else if (n < 0 && errno != EINTR && errno != EAGAIN) break;
        }
        Reap();
    }
    // The last read may have completed the text just as the time ran out.
    return shows();
}

void Child::Send(const std::string& bytes) {
    // A failed assertion returns from this function only; the caller runs on.
    ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

void Child::Resize(int rows, int columns) {
    struct winsize size = {};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ASSERT_EQ(::ioctl(master, TIOCSWINSZ, &size), 0);
}

void Child::Reap() {
    if (ended) return;
    int s = 0;
    // WNOHANG gives 0 while the child still runs, so nothing is recorded until its end.
    if (::wait4(pid, &s, WNOHANG, &usage) == pid) {
        ended = true;
        status = s;
    }
}

bool Child::WaitEnd(std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (!ended && std::chrono::steady_clock::now() < end) {
        // Draining the pty matters: a child blocked on a full one would never end.
        if (master >= 0) ReadUntil("", 20ms);
        else std::this_thread::sleep_for(10ms);
        // ReadUntil skips its own Reap when a read fails, as it does on Linux once the slave is
        // closed.
        Reap();
    }
    return ended;
}

bool Child::WaitEndWithoutReading(std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (!ended && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(10ms);
        Reap();
    }
    return ended;
}

bool Child::WaitAsleepWithoutReading(std::chrono::milliseconds time) const {
    return WaitForState(pid, 'S', time);
}

bool WaitForState(pid_t pid, char state, std::chrono::milliseconds time) {
    const std::string wanted = std::string(") ") + state;
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        // The state is the field after the command's name in parentheses.
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        const std::string line{std::istreambuf_iterator<char>(stat), {}};
        // The last parenthesis counts, as the name may hold some itself: in "42 (a) b) S 1" the
        // match is ") S".
        const std::size_t nameEnd = line.rfind(')');
        if (nameEnd != std::string::npos && line.compare(nameEnd, 3, wanted) == 0) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

int Child::ExitCode() const {
    // Death by signal stays apart from exit codes 0 to 255: SIGKILL gives 1009.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

double Child::CpuSeconds() const {
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void StartChild(Child& child, Body body, int rows, int columns, const char* escdelay,
                const std::function<void()>& prepare, const std::function<int(int)>& afterEnd) {
    struct winsize size = {};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    const pid_t pid = ::forkpty(&child.master, nullptr, nullptr, &size);
    ASSERT_GE(pid, 0) << "forkpty";
    if (pid == 0) {
        ::setenv("TERM", "xterm-256color", 1);
        ::unsetenv("LINES");
        ::unsetenv("COLUMNS");
        if (escdelay) ::setenv("ESCDELAY", escdelay, 1);
        else ::unsetenv("ESCDELAY");
        std::setlocale(LC_ALL, "C.UTF-8");
        if (prepare) prepare();
        int code = 0;
        try {
            // Destroyed on leaving the try block, before `afterEnd` or a handler runs; _exit would
            // not run its destructor.
            TtyTerminal terminal;
            code = body(terminal);
        } catch (const ProgramEnd& end) {
            code = end.status;
        } catch (const std::exception& failure) {
            // On the pty's stderr, for the test to read.
            std::fprintf(stderr, "%s\n", failure.what());
            code = 99;
        }
        ::_exit(afterEnd ? afterEnd(code) : code);
    }
    // Only the parent gets here, as the child leaves through _exit.
    child.pid = pid;
}

termios SlaveSettings(const Child& child) {
    termios settings{};
    ::tcgetattr(child.master, &settings);  // a pty's master reports the slave's settings
    return settings;
}

}  // namespace quol
