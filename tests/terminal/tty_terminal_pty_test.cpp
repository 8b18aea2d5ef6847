// The real terminal in a pseudo-terminal (pty_child.h): keys, waits,
// signals, hang-up, resize, restoring the terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <stdexcept>
#include <thread>

#include "pty_child.h"

namespace quol {
namespace {

// The last bytes: the cursor's shape reset (Se), the cursor shown, and moved
// to where the shell's prompt goes.
void ExpectTheWayOut(const std::string& end, const std::string& promptPlace) {
    EXPECT_NE(end.find("\033[2 q"), std::string::npos) << "shape reset";
    EXPECT_NE(end.find("\033[?25h"), std::string::npos) << "cursor shown";
    EXPECT_NE(end.find(promptPlace), std::string::npos) << "cursor where the prompt goes";
}

TEST(TtyTerminalPty, TakesOverAndRestoresTheTerminal) {
    Child child;
    StartChild(child, FirstKeyCode);
    ASSERT_TRUE(child.ReadUntil("READY", 5s)) << child.output;
    const termios during = SlaveSettings(child);
    EXPECT_FALSE(during.c_lflag & ICANON);
    EXPECT_FALSE(during.c_lflag & ECHO);
    EXPECT_FALSE(during.c_lflag & ISIG);  // Ctrl+C is a key
    child.Send("q");
    ASSERT_TRUE(child.WaitEnd(5s));
    EXPECT_EQ(child.ExitCode(), 'q');
    const termios after = SlaveSettings(child);
    EXPECT_TRUE(after.c_lflag & ICANON);
    EXPECT_TRUE(after.c_lflag & ECHO);
    EXPECT_TRUE(after.c_lflag & ISIG);
    // Normal screen: no switch to the alternate screen, cursor shown at the end.
    EXPECT_EQ(child.output.find("\033[?1049h"), std::string::npos);
    EXPECT_NE(child.output.rfind("\033[?25h"), std::string::npos);
}

TEST(TtyTerminalPty, DecodesKeysAndWaitsEscdelayForALoneEscape) {
    Child child;
    StartChild(child, [](TtyTerminal& t) {
        t.Show(ReadyScreen());
        std::string got;
        for (int i = 0; i < 4; ++i) {
            auto key = t.NextKey(std::nullopt);
            if (!key) return 2;
            got += std::to_string(key->code) + ":" + std::to_string(key->scan) + " ";
        }
        return got == "0:72 27:0 0:115 130:0 " ? 0 : 1;
    });
    ASSERT_TRUE(child.ReadUntil("READY", 5s));
    child.Send("\033[A");
    std::this_thread::sleep_for(10ms);
    child.Send("\033");  // alone: Esc after ESCDELAY (25 ms)
    std::this_thread::sleep_for(150ms);
    // A sequence split over reads is the decoder's own test; a gap within a
    // longer ESCDELAY is the next test. Here no timing can split it.
    child.Send("\033[1;5D\xc3\xa9");
    ASSERT_TRUE(child.WaitEnd(5s));
    EXPECT_EQ(child.ExitCode(), 0);
}

TEST(TtyTerminalPty, EscdelayFromTheEnvironment) {
    Child child;
    StartChild(
        child,
        [](TtyTerminal& t) {
            t.Show(ReadyScreen());
            auto key = t.NextKey(std::nullopt);
            return key ? key->scan : 1;
        },
        25, 80, "5000");
    ASSERT_TRUE(child.ReadUntil("READY", 5s));
    child.Send("\033");
    std::this_thread::sleep_for(
        100ms);  // past the 25 ms default, within the 5 s: still one sequence
    child.Send("[A");
    ASSERT_TRUE(child.WaitEnd(5s));
    EXPECT_EQ(child.ExitCode(), 72);
}

TEST(TtyTerminalPty, DeadlinePassesWithoutSpinning) {
    Child child;
    StartChild(child, [](TtyTerminal& t) {
        t.Show(ReadyScreen());
        const Elapsed start = t.Time().Now();
        auto key = t.NextKey(start + 1s);
        const Elapsed waited = t.Time().Now() - start;
        if (key) return 2;
        if (waited < 1s) return 3;
        if (waited > 10s) return 4;  // not a deadline in another unit
        // A deadline already passed: returns, as no key is coming.
        if (t.NextKey(t.Time().Now() - 1ms)) return 5;
        return 0;
    });
    ASSERT_TRUE(child.WaitEnd(30s));
    EXPECT_EQ(child.ExitCode(), 0);
    EXPECT_LT(child.CpuSeconds(), 0.5) << "a second of waiting should cost next to no CPU";
}

TEST(TtyTerminalPty, TerminalGoneEndsWith129WithoutSpinning) {
    Child child;
    StartChild(child, [](TtyTerminal& t) {
        ::signal(SIGHUP, SIG_IGN);  // only the read side tells that the terminal went away
        t.Show(ReadyScreen());
        for (;;) t.NextKey(std::nullopt);
        return 0;
    });
    ASSERT_TRUE(child.ReadUntil("READY", 5s));
    ::close(child.master);
    child.master = -1;
    // The body waits for keys for ever: only the hang-up can end it.
    ASSERT_TRUE(child.WaitEnd(30s));
    EXPECT_EQ(child.ExitCode(), 129);
    EXPECT_LT(child.CpuSeconds(), 0.5);
}

TEST(TtyTerminalPty, CrashRestoresTheTerminal) {
    Child child;
    StartChild(child, [](TtyTerminal& t) {
        Screen screen = ReadyScreen();
        screen.cursor.visible = false;
        t.Show(screen);
        std::abort();
        return 0;
    });
    ASSERT_TRUE(child.WaitEnd(5s));
    EXPECT_TRUE(WIFSIGNALED(child.status));
    if (WIFSIGNALED(child.status)) {
        EXPECT_EQ(WTERMSIG(child.status), SIGABRT);
    }
    EXPECT_TRUE(SlaveSettings(child).c_lflag & ICANON);
    EXPECT_TRUE(SlaveSettings(child).c_lflag & ECHO);
    EXPECT_NE(child.output.rfind("\033[?25h"), std::string::npos);
}

TEST(TtyTerminalPty, OnlyChangedCellsAreSent) {
    Child child;
    StartChild(child, [](TtyTerminal& t) {
        Screen screen = ReadyScreen();
        for (int row = 2; row <= 25; ++row)
            for (int column = 1; column <= 80; ++column)
                screen.grid.At(row, column) =
                    MakeCell(static_cast<std::uint8_t>('a' + (row + column) % 26), 0x17);
        t.Show(screen);
        if (!t.NextKey(std::nullopt)) return 2;
        screen.grid.At(12, 40) = MakeCell('#', 0x4E);
        t.Show(screen);
        t.Show(screen);  // nothing changed: nothing sent
        if (!t.NextKey(std::nullopt)) return 3;
        return 0;
    });
    // The first screen's last bytes are its cursor's shape.
    ASSERT_TRUE(child.ReadUntil("\033[3 q", 5s));
    const std::size_t before = child.output.size();
    EXPECT_GT(before,
              1920u);  // the whole grid went out once: a byte for each of its 24 rows' letters
    child.Send("a");
    child.ReadUntil("#", 2s);
    child.ReadUntil("", 200ms);
    const std::string update = child.output.substr(before);
    EXPECT_NE(update.find('#'), std::string::npos);
    EXPECT_LT(update.size(), 64u) << "one cell changed";
    child.Send("b");
    ASSERT_TRUE(child.WaitEnd(5s));
    EXPECT_EQ(child.ExitCode(), 0);
}

// On an entry whose smacs shifts to the second character set (vt100: ^N),
// that set is made the line-drawing one (enacs) before a frame is drawn.
TEST(TtyTerminalPty, TheLineDrawingSetIsChosenBeforeAFrameIsDrawn) {
    Child child;
    StartChild(
        child,
        [](TtyTerminal& t) {
            Screen screen = ReadyScreen();
            screen.grid.At(2, 1) = MakeCell(0xCD, 0x07);  // a double line
            t.Show(screen);
            return 0;
        },
        25, 80, nullptr,
        [] {
            ::setenv("TERM", "vt100", 1);
            ::setenv("LC_ALL", "C", 1);
            std::setlocale(LC_ALL, "C");
        });
    ASSERT_TRUE(child.WaitEnd(5s));
    const std::size_t chosen = child.output.find("\033(B\033)0");
    const std::size_t shifted = child.output.find('\016');
    ASSERT_NE(chosen, std::string::npos) << child.output;
    ASSERT_NE(shifted, std::string::npos) << child.output;
    EXPECT_LT(chosen, shifted);
}

TEST(TtyTerminalPty, SmallTerminalShowsAMessageUntilLargeEnough) {
    Child child;
    StartChild(child, [](TtyTerminal& t) {
        t.Show(ReadyScreen());
        for (;;) {
            auto key = t.NextKey(std::nullopt);
            if (key && key->code == 'q') return 0;
        }
    });
    ASSERT_TRUE(child.ReadUntil("READY", 5s));
    child.Resize(20, 70);  // the child gets SIGWINCH
    ASSERT_TRUE(child.ReadUntil("Please make this window at least 80 x 25 (it is 70 x 20).", 3s))
        << child.output;
    const std::size_t mark = child.output.size();
    child.Resize(30, 100);
    EXPECT_TRUE(child.ReadUntil("READY", 5s, mark)) << "the grid is drawn again";
    child.Send("q");
    ASSERT_TRUE(child.WaitEnd(5s));
    EXPECT_EQ(child.ExitCode(), 0);
}

TEST(TtyTerminalPty, StartsSmallWithTheNoticeWhereKeysAreDroppedAndCtrlCQuits) {
    Child child;
    StartChild(child, FirstKeyCode, 24, 80);
    ASSERT_TRUE(child.ReadUntil("Please make this window at least 80 x 25 (it is 80 x 24).", 3s))
        << child.output;
    ASSERT_TRUE(child.ReadUntil("Or press Ctrl+C to quit.", 3s)) << child.output;
    EXPECT_EQ(child.output.find("READY"), std::string::npos);
    child.Send("q x\r");
    EXPECT_FALSE(child.WaitEnd(300ms)) << "keys under the notice are not taken";
    child.Send("\x03");
    ASSERT_TRUE(child.WaitEnd(2s));
    EXPECT_EQ(child.ExitCode(), 130);
    EXPECT_TRUE(SlaveSettings(child).c_lflag & ICANON);
}

TEST(TtyTerminalPty, KeysTypedUnderTheNoticeAreNotActedOnLater) {
    Child child;
    StartChild(child, FirstKeyCode);
    ASSERT_TRUE(child.ReadUntil("READY", 5s));
    child.Resize(20, 70);
    ASSERT_TRUE(child.ReadUntil("(it is 70 x 20)", 3s)) << child.output;
    child.Send("x");
    child.ReadUntil("", 200ms);
    child.Resize(25, 80);
    child.ReadUntil("", 300ms);
    child.Send("q");
    ASSERT_TRUE(child.WaitEnd(5s));
    EXPECT_EQ(child.ExitCode(), 'q') << "the x typed under the notice was dropped";
}

TEST(TtyTerminalPty, CtrlCUnderTheNoticeGivesTheTerminalBackWhole) {
    Child child;
    StartChild(child, FirstKeyCode);
    ASSERT_TRUE(child.ReadUntil("\033[3 q", 5s)) << "the normal shape sent";
    child.Resize(20, 70);
    ASSERT_TRUE(child.ReadUntil("Or press Ctrl+C to quit.", 3s)) << child.output;
    const std::size_t mark = child.output.size();
    child.Send("\x03");
    ASSERT_TRUE(child.WaitEnd(5s));
    EXPECT_EQ(child.ExitCode(), 130);
    ExpectTheWayOut(child.output.substr(mark), "\033[3;1H");  // below the notice's two lines
}

TEST(TtyTerminalPty, CursorShapesBellAndTheEnd) {
    Child child;
    StartChild(child, [](TtyTerminal& t) {
        Screen screen = ReadyScreen();
        screen.cursor.row = 3;
        screen.cursor.column = 81;  // pending wrap: shown on column 80
        t.Show(screen);
        if (!t.NextKey(std::nullopt)) return 2;
        screen.cursor.shape = CursorShape::Insert;
        screen.grid.At(2, 1) = MakeCell('I', 0x07);
        t.Show(screen);
        t.Bell();
        if (!t.NextKey(std::nullopt)) return 3;
        return 0;
    });
    ASSERT_TRUE(child.ReadUntil("READY", 5s));
    EXPECT_TRUE(child.ReadUntil("\033[3;80H", 5s)) << "cursor on row 3, column 80";
    EXPECT_TRUE(child.ReadUntil("\033[3 q", 5s)) << "normal shape: underline";
    child.Send("a");
    ASSERT_TRUE(child.ReadUntil("\a", 2s));
    EXPECT_NE(child.output.find("\033[1 q"), std::string::npos) << "insert shape: block";
    const std::size_t mark = child.output.size();
    child.Send("b");
    ASSERT_TRUE(child.WaitEnd(5s));
    EXPECT_EQ(child.ExitCode(), 0);
    ExpectTheWayOut(child.output.substr(mark), "\033[3;1H");  // below the last row drawn (2)
}

TEST(TtyTerminalPty, OneTerminalAtATime) {
    Child child;
    StartChild(child, [](TtyTerminal&) {
        try {
            TtyTerminal second;
        } catch (const std::logic_error&) {
            return 0;
        }
        return 1;
    });
    ASSERT_TRUE(child.WaitEnd(5s));
    EXPECT_EQ(child.ExitCode(), 0);
}

}  // namespace
}  // namespace quol
