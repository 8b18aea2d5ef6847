// A child process that runs the real terminal on a pseudo-terminal's slave
// side, while the test plays the user (and the terminal) on the master side.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <string>

#include "terminal/tty_terminal.h"

namespace quol {

using namespace std::chrono_literals;
using Body = std::function<int(TtyTerminal&)>;

// "READY" in bright white on blue on row 1, the rest blank.
Screen ReadyScreen();
// Bodies: shows the ready screen and returns the first key's code (2 when none).
int FirstKeyCode(TtyTerminal& t);
// Shows the ready screen with the cursor hidden and waits for keys for ever.
int WaitWithTheCursorHidden(TtyTerminal& t);

struct Child {
    pid_t pid = -1;
    int master = -1;
    std::string output;  // everything the child wrote so far
    bool ended = false;
    int status = 0;
    struct rusage usage {};

    ~Child();
    // Reads what the child writes for up to `time`, or until `until` shows in
    // the output from `from` on.
    bool ReadUntil(const std::string& until, std::chrono::milliseconds time, std::size_t from = 0);
    void Send(const std::string& bytes);
    // Gives the pty a new size; the child gets SIGWINCH.
    void Resize(int rows, int columns);
    void Reap();
    // Waits for the end while reading the output; false after `time`.
    bool WaitEnd(std::chrono::milliseconds time);
    // Waits for the end reading nothing, as a terminal that stopped reading.
    bool WaitEndWithoutReading(std::chrono::milliseconds time);
    // Reading nothing, waits until the child sleeps in the kernel: for a body
    // that only draws, a sign that it waits on a terminal that does not read.
    bool WaitAsleepWithoutReading(std::chrono::milliseconds time) const;
    int ExitCode() const;
    double CpuSeconds() const;
};

// Forks a child on a new pty of this size with TERM=xterm-256color and a
// UTF-8 locale; it runs `body` on a TtyTerminal and exits with its result
// (a ProgramEnd's status, 99 for another exception, whose message goes to
// stderr). `prepare` runs in the
// child first; `afterEnd`, when given, runs once the terminal is given back
// and turns that code into the exit status.
void StartChild(Child& child, Body body, int rows = 25, int columns = 80,
                const char* escdelay = nullptr, const std::function<void()>& prepare = {},
                const std::function<int(int)>& afterEnd = {});

// Waits until the process is in this state of /proc/PID/stat ('S' asleep,
// 'T' stopped); false after `time`.
bool WaitForState(pid_t pid, char state, std::chrono::milliseconds time);

// The slave's settings as the master reports them.
termios SlaveSettings(const Child& child);

}  // namespace quol
