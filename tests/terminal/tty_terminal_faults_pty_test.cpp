// Hostile conditions for the real terminal in a pseudo-terminal: a terminal
// that stops reading, signals that end the process, a non-blocking terminal,
// a flood of keys, a terminal of unknown size, old-style mouse reports, a crash.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "runtime/console.h"

#include "pty_child.h"

namespace quol {
namespace {

// Shows a different full screen over and over, never waiting for a key.
int ShowForEver(TtyTerminal& t) {
    Screen screen;
    for (std::uint8_t round = 0;; ++round) {
        for (int row = 1; row <= kScreenRows; ++row)
            for (int column = 1; column <= kScreenColumns; ++column)
                screen.grid.At(row, column) =
                    MakeCell(static_cast<std::uint8_t>('a' + (row + column + round) % 26),
                             static_cast<std::uint8_t>(0x10 + round % 7));
        t.Show(screen);
    }
}

// The keypad mode xterm-256color's entry sends first, once the signals are handled.
const std::string kTakenOver = "\033[?1h";

TEST(TtyTerminalFaults, ATerminationSignalEndsTheProgramWhileTheTerminalDoesNotRead) {
    Child child;
    StartChild(child, ShowForEver);
    ASSERT_TRUE(child.ReadUntil(kTakenOver, 30s));
    ASSERT_TRUE(child.WaitAsleepWithoutReading(30s))
        << "the pty's buffer full: the child waits on its output";
    ::kill(child.pid, SIGTERM);
    // The body never ends by itself: only the signal can end its wait.
    ASSERT_TRUE(child.WaitEndWithoutReading(30s)) << "still alive 30 s after SIGTERM";
    EXPECT_EQ(child.ExitCode(), 128 + SIGTERM);
    EXPECT_TRUE(SlaveSettings(child).c_lflag & ICANON);
}

// A flash or the pause before the last key sleeps on the terminal's clock; an
// hour, so that an end within the test's wait is the signal's or the hang-up's.
int SleepAnHour(TtyTerminal& t) {
    t.Show(ReadyScreen());
    t.Time().SleepUntil(t.Time().Now() + 1h);
    return 0;
}

TEST(TtyTerminalFaults, ASignalOrAHangUpEndsASleepAtOnce) {
    {
        Child child;
        StartChild(child, SleepAnHour);
        ASSERT_TRUE(child.ReadUntil("READY", 5s));
        ::kill(child.pid, SIGTERM);
        ASSERT_TRUE(child.WaitEnd(30s));
        EXPECT_EQ(child.ExitCode(), 128 + SIGTERM);
    }
    {
        Child child;
        StartChild(child, SleepAnHour, 25, 80, nullptr, [] { ::signal(SIGHUP, SIG_IGN); });
        ASSERT_TRUE(child.ReadUntil("READY", 5s));
        ::close(child.master);
        child.master = -1;
        ASSERT_TRUE(child.WaitEnd(30s));
        EXPECT_EQ(child.ExitCode(), 129);
    }
}

// Starts the body and waits for its ready screen and the cursor hidden; `mark`
// is where the output then stands.
bool StartWithTheCursorHidden(Child& child, const Body& body, std::size_t& mark) {
    StartChild(child, body);
    if (!child.ReadUntil("READY", 5s)) return false;
    child.ReadUntil("\033[?25l", 1s);
    mark = child.output.size();
    return true;
}

// Cooked mode, echo and output processing back, and the cursor shown again
// after the output from `mark` on.
void ExpectTerminalRestored(const Child& child, std::size_t mark) {
    const termios after = SlaveSettings(child);
    EXPECT_TRUE(after.c_lflag & ICANON);
    EXPECT_TRUE(after.c_lflag & ECHO);
    EXPECT_TRUE(after.c_oflag & OPOST);
    EXPECT_NE(child.output.find("\033[?25h", mark), std::string::npos) << "cursor shown again";
}

TEST(TtyTerminalFaults, EverySignalThatEndsTheProcessRestoresTheTerminal) {
    for (int signo : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU,
                      SIGXFSZ, SIGVTALRM, SIGPROF, SIGTRAP, SIGSYS, SIGRTMIN + 1}) {
        SCOPED_TRACE(strsignal(signo));
        Child child;
        std::size_t mark = 0;
        ASSERT_TRUE(StartWithTheCursorHidden(child, WaitWithTheCursorHidden, mark));
        ::kill(child.pid, signo);
        ASSERT_TRUE(child.WaitEnd(3s));
        const bool crash = signo == SIGTRAP || signo == SIGSYS;
        if (crash) EXPECT_TRUE(WIFSIGNALED(child.status) && WTERMSIG(child.status) == signo);
        else EXPECT_EQ(child.ExitCode(), 128 + signo);
        ExpectTerminalRestored(child, mark);
    }
}

// Shows the ready screen with the cursor hidden, then never asks the terminal
// for anything again: an ending signal is never acted on, so only a second one
// can end the process.
int NeverWaitOnTheTerminal(TtyTerminal& t) {
    Screen screen = ReadyScreen();
    screen.cursor.visible = false;
    t.Show(screen);
    for (;;) ::pause();
}

// Two different signals, so that neither merges into the other while pending.
TEST(TtyTerminalFaults, ASecondEndingSignalEndsAtOnceAndStillRestoresTheTerminal) {
    Child child;
    std::size_t mark = 0;
    ASSERT_TRUE(StartWithTheCursorHidden(child, NeverWaitOnTheTerminal, mark));
    ::kill(child.pid, SIGTERM);
    ::kill(child.pid, SIGUSR1);
    ASSERT_TRUE(child.WaitEnd(30s)) << "still alive after two ending signals";
    EXPECT_TRUE(child.ExitCode() == 128 + SIGTERM || child.ExitCode() == 128 + SIGUSR1)
        << "exit status " << child.ExitCode();
    ExpectTerminalRestored(child, mark);
}

TEST(TtyTerminalFaults, ANonBlockingTerminalThatDoesNotReadCostsNoCpuAndKeepsItsFlags) {
    Child child;
    StartChild(child, ShowForEver, 25, 80, nullptr, [] {
        for (int fd : {STDIN_FILENO, STDOUT_FILENO})
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    });
    ASSERT_TRUE(child.ReadUntil(kTakenOver, 30s));
    std::this_thread::sleep_for(2s);  // nobody reads
    ::kill(child.pid, SIGTERM);
    ASSERT_TRUE(child.WaitEndWithoutReading(3s));
    EXPECT_EQ(child.ExitCode(), 128 + SIGTERM);
    EXPECT_LT(child.CpuSeconds(), 0.5) << "two seconds of a terminal that does not read";
}

TEST(TtyTerminalFaults, DescriptorFlagsComeBackAtTheEnd) {
    Child child;
    StartChild(
        child,
        [](TtyTerminal& t) {
            const bool blocking = !(::fcntl(STDOUT_FILENO, F_GETFL) & O_NONBLOCK);
            t.Show(ReadyScreen());
            return blocking ? 0 : 1;
        },
        25, 80, nullptr,
        [] { ::fcntl(STDOUT_FILENO, F_SETFL, ::fcntl(STDOUT_FILENO, F_GETFL) | O_NONBLOCK); },
        [](int code) { return (::fcntl(STDOUT_FILENO, F_GETFL) & O_NONBLOCK) ? code : 7; });
    ASSERT_TRUE(child.WaitEnd(5s));
    EXPECT_EQ(child.ExitCode(), 0) << "blocking while it ran (0), non-blocking again after (not 7)";
}

TEST(TtyTerminalFaults, KeysTypedAheadStopAtAKeyboardBuffersWorth) {
    Child child;
    StartChild(child, [](TtyTerminal& t) {
        t.Show(ReadyScreen());
        std::this_thread::sleep_for(500ms);  // the keys arrive meanwhile
        int keys = 0;
        while (t.NextKey(t.Time().Now() + 200ms)) ++keys;
        return keys;
    });
    ASSERT_TRUE(child.ReadUntil("READY", 5s));
    child.Send(std::string(40, '\r'));
    ASSERT_TRUE(child.WaitEnd(5s));
    EXPECT_EQ(child.ExitCode(), 15);
}

// Waits until standard input holds at least this many bytes, so that they
// reach the program in one burst, as a paste does.
void WaitForPendingInput(std::size_t bytes) {
    int pending = 0;
    while (::ioctl(STDIN_FILENO, FIONREAD, &pending) == 0 &&
           static_cast<std::size_t>(pending) < bytes)
        std::this_thread::sleep_for(5ms);
}

TEST(TtyTerminalFaults, APasteAtALineArrivesInOrderWholeUpToItsWidthWithItsEnter) {
    const std::string forty = "pneumonoultramicroscopicsilicovolcanoses";
    std::string huge;
    for (std::size_t i = 0; i < 100000; ++i) huge += static_cast<char>('a' + i % 26);
    const struct {
        int width;
        std::string paste;
        std::string line;
        bool endedByThePaste;  // else cut: the line waits for an Enter of its own
    } cases[] = {
        {15, "anthropologists\r", "anthropologists", true},
        {40, forty + "\r", forty, true},
        {15, "anesthesiologist\r", "anesthesiologis", false},
        {40, huge, huge.substr(0, 40), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Child child;
        // The pty's input buffer holds 4 KiB; the rest of a longer paste waits for room.
        const std::size_t burst = std::min<std::size_t>(c.paste.size(), 4000);
        StartChild(child, [&c, burst](TtyTerminal& t) {
            Console console(t);
            console.WriteText("READY");
            console.MoveCursor(5, kScreenColumns - c.width);
            console.Present();
            WaitForPendingInput(burst);
            const std::string line = console.ReadLineOnRow("");
            std::fprintf(stderr, "LINE[%s]\n", line.c_str());
            return 0;
        });
        ASSERT_TRUE(child.ReadUntil("READY", 5s));
        const std::size_t beforePaste = child.output.size();
        std::thread paste([&] { child.Send(c.paste); });
        const bool shown = c.endedByThePaste || child.ReadUntil(c.line, 10s, beforePaste);
        if (!shown) ::kill(child.pid, SIGKILL);  // so that the paste's write ends
        paste.join();
        ASSERT_TRUE(shown) << "the cut line shown";
        // An Enter typed while the rest of the paste still fills the keys typed
        // ahead is dropped with it: another one, until the line ends.
        for (int enters = 0; !c.endedByThePaste && enters < 20; ++enters) {
            child.Send("\r");
            if (child.ReadUntil("LINE[", 500ms, beforePaste)) break;
        }
        ASSERT_TRUE(child.ReadUntil("LINE[", 10s, beforePaste));
        const std::size_t start = child.output.find("LINE[") + 5;
        ASSERT_TRUE(child.ReadUntil("]", 5s, start));
        EXPECT_EQ(child.output.substr(start, child.output.find(']', start) - start), c.line);
        ASSERT_TRUE(child.WaitEnd(5s));
    }
}

TEST(TtyTerminalFaults, ATerminalOfUnknownSizeIsTakenToBe80By25AndSaysSoAtTheEnd) {
    Child child;
    StartChild(child, FirstKeyCode, 0, 0);
    ASSERT_TRUE(child.ReadUntil("READY", 3s)) << child.output;
    EXPECT_EQ(child.output.find("Please make this window"), std::string::npos);
    child.Send("q");
    ASSERT_TRUE(child.WaitEnd(5s));
    EXPECT_EQ(child.ExitCode(), 'q');
    EXPECT_NE(child.output.find("The terminal did not tell its size: it was taken to be 80 x 25."),
              std::string::npos);
}

TEST(TtyTerminalFaults, OldStyleMouseReportsAreNoKeys) {
    Child child;
    StartChild(child, FirstKeyCode);
    ASSERT_TRUE(child.ReadUntil("READY", 5s));
    child.Send("\033[M !!q");  // button 1 pressed at the top left, then q
    ASSERT_TRUE(child.WaitEnd(5s));
    EXPECT_EQ(child.ExitCode(), 'q');
}

TEST(TtyTerminalFaults, ACrashLeavesTheCursorBelowTheLastRowDrawn) {
    Child child;
    StartChild(child, [](TtyTerminal& t) {
        Screen screen = ReadyScreen();
        screen.grid.At(7, 1) = MakeCell('x', 0x07);
        screen.cursor.visible = false;
        t.Show(screen);
        ::raise(SIGSEGV);
        return 0;
    });
    ASSERT_TRUE(child.WaitEnd(5s));
    // Raised again: the default action, or under AddressSanitizer its report and exit.
    if (WIFSIGNALED(child.status)) {
        EXPECT_EQ(WTERMSIG(child.status), SIGSEGV);
    }
    const std::size_t hidden = child.output.rfind("\033[?25l");
    ASSERT_NE(hidden, std::string::npos);
    const std::string end = child.output.substr(hidden);
    EXPECT_NE(end.find("\033[?25h"), std::string::npos) << "cursor shown";
    EXPECT_NE(end.find("\033[8;1H"), std::string::npos) << "on row 8, below the last row drawn (7)";
}

}  // namespace
}  // namespace quol
