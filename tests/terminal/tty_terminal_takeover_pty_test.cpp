// Taking the terminal over and giving it back in a pseudo-terminal, when the
// start or the run shares it: a stop and a continue, a second copy on the same
// terminal, output on another terminal, a terminfo entry that hangs or has
// long strings.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "pty_child.h"

namespace quol {
namespace {

// xterm-256color's farewell parts and keypad mode.
const std::string kCursorShown = "\033[?25h";
const std::string kKeypadOff = "\033[?1l";
const std::string kKeypadOn = "\033[?1h";

bool Cooked(const termios& settings) {
    return (settings.c_lflag & ICANON) && (settings.c_lflag & ECHO) && (settings.c_lflag & ISIG) &&
           (settings.c_oflag & OPOST);
}

bool Raw(const termios& settings) {
    return !(settings.c_lflag & (ICANON | ECHO | ISIG)) && !(settings.c_oflag & OPOST);
}

// Waits until the terminal's settings pass the check; false after `time`.
template <typename Check>
bool WaitForSettings(int fd, Check check, std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    for (;;) {
        termios settings{};
        if (::tcgetattr(fd, &settings) == 0 && check(settings)) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(10ms);
    }
}

// Plays an interactive shell: the body runs as a job, in a process group of
// its own in the foreground, whose parent stays in the session; so a stop is
// not dropped as in an orphaned group.
void RunAsAJob() {
    const pid_t job = ::fork();
    if (job < 0) ::_exit(98);
    if (job == 0) {
        ::setpgid(0, 0);
        ::signal(SIGTTOU, SIG_IGN);  // a background group may not take the foreground otherwise
        ::tcsetpgrp(STDIN_FILENO, ::getpid());
        ::signal(SIGTTOU, SIG_DFL);
        return;  // on to the body
    }
    int status = 0;
    while (::waitpid(job, &status, 0) < 0 && errno == EINTR) {
    }
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

// The foreground job once it is not the child itself.
pid_t ForegroundJob(const Child& child) {
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < end) {
        const pid_t group = ::tcgetpgrp(child.master);
        if (group > 0 && group != child.pid) return group;
        std::this_thread::sleep_for(10ms);
    }
    return -1;
}

TEST(TtyTerminalTakeover, AStopGivesTheTerminalBackAndTheContinueTakesItAndDrawsAgain) {
    Child child;
    StartChild(child, FirstKeyCode, 25, 80, nullptr, RunAsAJob);
    ASSERT_TRUE(child.ReadUntil("READY", 5s)) << child.output;
    const pid_t job = ForegroundJob(child);
    ASSERT_GT(job, 0);

    const std::size_t beforeStop = child.output.size();
    ::kill(job, SIGTSTP);
    ASSERT_TRUE(WaitForState(job, 'T', 5s)) << "stopped";
    ASSERT_TRUE(child.ReadUntil(kCursorShown, 2s, beforeStop));
    EXPECT_TRUE(Cooked(SlaveSettings(child))) << "the shell gets the terminal as after an exit";
    EXPECT_NE(child.output.find(kKeypadOff, beforeStop), std::string::npos);

    const std::size_t beforeContinue = child.output.size();
    ::kill(job, SIGCONT);
    ASSERT_TRUE(child.ReadUntil("READY", 5s, beforeContinue)) << "the screen drawn again";
    EXPECT_NE(child.output.find(kKeypadOn, beforeContinue), std::string::npos);
    EXPECT_TRUE(Raw(SlaveSettings(child)));
    child.Send("q");
    ASSERT_TRUE(child.WaitEnd(5s));
    EXPECT_EQ(child.ExitCode(), 'q');
    EXPECT_TRUE(Cooked(SlaveSettings(child)));
}

TEST(TtyTerminalTakeover, AContinueAfterAStopThatCouldNotBeHandledTakesTheTerminalAgain) {
    Child child;
    StartChild(child, FirstKeyCode);
    ASSERT_TRUE(child.ReadUntil("READY", 5s));
    ::kill(child.pid, SIGSTOP);
    ASSERT_TRUE(WaitForState(child.pid, 'T', 5s));
    // The shell takes the terminal back in its own modes while the job is stopped.
    termios cooked = SlaveSettings(child);
    cooked.c_lflag |= ICANON | ECHO | ISIG;
    cooked.c_oflag |= OPOST;
    ASSERT_EQ(::tcsetattr(child.master, TCSANOW, &cooked), 0);

    const std::size_t beforeContinue = child.output.size();
    ::kill(child.pid, SIGCONT);
    ASSERT_TRUE(child.ReadUntil("READY", 5s, beforeContinue)) << "the screen drawn again";
    EXPECT_TRUE(Raw(SlaveSettings(child)));
    child.Send("\r");  // Enter is a key at once, not the end of a cooked line
    ASSERT_TRUE(child.WaitEnd(5s));
    EXPECT_EQ(child.ExitCode(), '\r');
}

// A second copy of the program on the terminal A already runs on: A is the
// child's own child, started before the child's terminal.
pid_t gFirstCopy = -1;

void StartTheFirstCopy() {
    gFirstCopy = ::fork();
    if (gFirstCopy < 0) ::_exit(98);
    if (gFirstCopy == 0) {
        int code = 0;
        try {
            TtyTerminal first;
            code = FirstKeyCode(first);
        } catch (...) {
            code = 97;
        }
        ::_exit(code);
    }
    if (!WaitForSettings(STDIN_FILENO, Raw, 5s)) ::_exit(96);
}

// The second copy ends only after the first, so that no hang-up of the
// session leader ends the first.
int AfterTheFirstCopyEnds(int code) {
    int status = 0;
    while (::waitpid(gFirstCopy, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 'q' ? code : 95;
}

TEST(TtyTerminalTakeover, ASecondCopyOnTheSameTerminalIsRefusedAndTheFirstGivesItBackAsItWas) {
    Child child;
    StartChild(child, FirstKeyCode, 25, 80, nullptr, StartTheFirstCopy, AfterTheFirstCopyEnds);
    ASSERT_TRUE(child.ReadUntil("another copy of the program is using this terminal", 5s))
        << child.output;
    EXPECT_TRUE(Raw(SlaveSettings(child))) << "still the first copy's";
    child.Send("q");  // for the first copy
    ASSERT_TRUE(child.WaitEnd(5s));
    EXPECT_EQ(child.ExitCode(), 99)
        << "the second refused (99), the first ended on its key (not 95)";
    EXPECT_TRUE(Cooked(SlaveSettings(child)));
}

// The child's own action for one signal the terminal handles; the others it
// handles keep what they had (the default, or a sanitizer's for a crash),
// noted before the terminal is taken over.
void OnUserSignal(int) {}

constexpr int kSignalsNoted[] = {SIGUSR1, SIGUSR2, SIGSEGV, SIGWINCH};
void (*gHandlersBefore[std::size(kSignalsNoted)])(int) = {};

void (*HandlerOf(int signo))(int) {
    struct sigaction now {};
    if (::sigaction(signo, nullptr, &now) != 0) ::_exit(98);
    return now.sa_handler;
}

void SetOwnActionForSigusr1() {
    struct sigaction own {};
    own.sa_handler = OnUserSignal;
    sigemptyset(&own.sa_mask);
    own.sa_flags = SA_RESTART;
    if (::sigaction(SIGUSR1, &own, nullptr) != 0) ::_exit(98);
    for (std::size_t i = 0; i < std::size(kSignalsNoted); ++i)
        gHandlersBefore[i] = HandlerOf(kSignalsNoted[i]);
}

int WithTheActionsPutBack(int code) {
    for (std::size_t i = 0; i < std::size(kSignalsNoted); ++i)
        if (HandlerOf(kSignalsNoted[i]) != gHandlersBefore[i]) return 94;
    return HandlerOf(SIGRTMIN) == SIG_DFL ? code : 94;
}

TEST(TtyTerminalTakeover, TheSignalActionsItReplacedAreBackOnceItGivesTheTerminalBack) {
    Child child;
    StartChild(child, FirstKeyCode, 25, 80, nullptr, SetOwnActionForSigusr1, WithTheActionsPutBack);
    ASSERT_TRUE(child.ReadUntil("READY", 5s)) << child.output;
    child.Send("q");
    ASSERT_TRUE(child.WaitEnd(5s));
    EXPECT_EQ(child.ExitCode(), 'q') << "94: an action not put back";
}

TEST(TtyTerminalTakeover, OutputOnAnotherTerminalIsRefused) {
    int otherMaster = -1;
    Child child;
    StartChild(child, FirstKeyCode, 25, 80, nullptr, [&otherMaster] {
        int otherSlave = -1;
        if (::openpty(&otherMaster, &otherSlave, nullptr, nullptr, nullptr) != 0) ::_exit(98);
        ::dup2(otherSlave, STDOUT_FILENO);
    });
    ASSERT_TRUE(child.ReadUntil("standard input and output must be the same terminal", 5s))
        << child.output;
    ASSERT_TRUE(child.WaitEnd(5s));
    EXPECT_EQ(child.ExitCode(), 99);
    EXPECT_TRUE(Cooked(SlaveSettings(child)));
}

// A terminfo folder of its own for the child: TERMINFO names it.
class TerminfoFolder {
public:
    TerminfoFolder() {
        char pattern[] = "/tmp/quol-terminfo-XXXXXX";
        if (::mkdtemp(pattern) != nullptr) path_ = pattern;
    }
    ~TerminfoFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

TEST(TtyTerminalTakeover, AStartThatHangsInTheTerminfoEntryEndsOnCtrlCWithAMessage) {
    TerminfoFolder folder;
    ASSERT_FALSE(folder.path().empty());
    // The entry's two places: the letter's folder and its hexadecimal code.
    for (const char* letter : {"x", "78"}) {
        std::filesystem::create_directory(folder.path() / letter);
        ASSERT_EQ(::mkfifo((folder.path() / letter / "xterm-256color").c_str(), 0600), 0);
    }
    Child child;
    const std::string terminfo = folder.path().string();
    StartChild(child, FirstKeyCode, 25, 80, nullptr, [&terminfo] {
        ::setenv("TERMINFO", terminfo.c_str(), 1);
        ::signal(SIGINT, SIG_DFL);  // as a shell gives it to a job in the foreground, even when the
                                    // tests run in the background
    });
    ASSERT_TRUE(child.WaitAsleepWithoutReading(5s)) << "opening the FIFO";
    EXPECT_TRUE(Cooked(SlaveSettings(child))) << "nothing taken over before the entry is loaded";
    child.Send("\003");
    ASSERT_TRUE(child.WaitEnd(5s)) << "Ctrl+C ends the start";
    EXPECT_EQ(child.ExitCode(), 128 + SIGINT);
    EXPECT_NE(child.output.find("loading the terminal type's entry: interrupted"),
              std::string::npos)
        << child.output;
}

TEST(TtyTerminalTakeover, AFarewellLongerThanAnyFixedBufferIsWrittenWhole) {
    TerminfoFolder folder;
    ASSERT_FALSE(folder.path().empty());
    std::string longReset, longShow;
    for (int i = 0; i < 100; ++i) longReset += "\\E[m";
    for (int i = 0; i < 100; ++i) longShow += "\\E[?25h";
    const std::filesystem::path source = folder.path() / "long.src";
    std::ofstream(source) << "quol-long|xterm-256color with long strings,\n\tsgr0=" << longReset
                          << ",\n\tcnorm=" << longShow << ",\n\tuse=xterm-256color,\n";
    const std::string compile =
        "tic -x -o '" + folder.path().string() + "' '" + source.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(compile.c_str()), 0) << compile;

    Child child;
    const std::string terminfo = folder.path().string();
    StartChild(child, FirstKeyCode, 25, 80, nullptr, [&terminfo] {
        ::setenv("TERMINFO", terminfo.c_str(), 1);
        ::setenv("TERM", "quol-long", 1);
    });
    ASSERT_TRUE(child.ReadUntil("READY", 5s)) << child.output;
    const std::size_t beforeEnd = child.output.size();
    child.Send("q");
    ASSERT_TRUE(child.WaitEnd(5s));
    EXPECT_EQ(child.ExitCode(), 'q');
    std::string reset, show;
    for (int i = 0; i < 100; ++i) reset += "\033[m";
    for (int i = 0; i < 100; ++i) show += "\033[?25h";
    const std::string end = child.output.substr(beforeEnd);
    EXPECT_NE(end.find(reset + show), std::string::npos) << "attributes off, cursor shown";
    EXPECT_TRUE(end.ends_with("\033[?1l\033>\033[2;1H"))
        << "to the end: keypad off, below the last row drawn";
}

}  // namespace
}  // namespace quol
