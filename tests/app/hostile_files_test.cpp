// Whole lookups on data files built to hurt: past the table limits, too long,
// full of control codes, or no file at all. Each is shown or refused, and the
// next lookup still works.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/shell.h"
#include "runtime/console.h"
#include "runtime/strings.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

namespace quol {
namespace {

using namespace std::chrono_literals;
using test::ProgramRun;
using test::TempFolder;

using test::kPastTitles;
// A good file, OW.2, and its lookup from the main menu.
constexpr std::string_view kGoodLookup = "2ow\row\r";
constexpr std::string_view kGoodFile = "-OW  cow words\r\ncow\r\n";
const char kMainMenuRow[] = "║ Enter number  ║";

constexpr int kIllegalFunctionCall = 5;
constexpr int kPathFileAccessError = 75;

using test::GroupPageRow;
const std::string& kQuestionRow = test::kGroupPageQuestion;

class HostileFilesTest : public testing::Test {
protected:
    HostileFilesTest() { folder.Write("OW.2", std::string(kGoodFile)); }

    // After the keys, the good lookup still works.
    void ExpectNextLookupWorks(const std::string& keys) {
        EXPECT_EQ(ProgramRun(folder, keys + std::string(kGoodLookup)).View().Text(3),
                  GroupPageRow("cow"));
    }

    TempFolder folder;
};

struct RefusedFile {
    const char* name;
    std::string contents;
    const char* search;  // the letters typed at the prompt, if it comes
};

std::string LinesOf(const std::string& header, int count) {
    std::string lines = header + "\r\n";
    for (int i = 1; i < count; ++i) lines += "w" + std::to_string(i) + "\r\n";
    return lines;
}

// Error 5 has the page for other errors: a key, then the main menu.
class RefusedFiles : public HostileFilesTest, public testing::WithParamInterface<RefusedFile> {};

TEST_P(RefusedFiles, EndOnTheErrorPageThenTheMainMenu) {
    folder.Write("OW.1", GetParam().contents);
    const std::string keys = std::string(kPastTitles) + "1ow\r" + GetParam().search + " ";
    const ProgramRun run(folder, keys);
    EXPECT_EQ(run.app().shell.TrappedError, kIllegalFunctionCall);
    EXPECT_EQ(run.View().Text(9), kMainMenuRow);
    ExpectNextLookupWorks(keys);
}

INSTANTIATE_TEST_SUITE_P(
    HostileFilesTest, RefusedFiles,
    testing::Values(
        // Over the 32767-byte string limit: the load fails.
        RefusedFile{"Line40000Bytes", "-OW  \r\n" + std::string(40000, 'w') + "\r\n", ""}),
    [](const testing::TestParamInfo<RefusedFile>& info) { return info.param.name; });

// The error keeps its number and name; the page adds the limit the file is over.
TEST_F(HostileFilesTest, TheErrorPageOfALineOverTheLimitNamesTheFileAndTheLimit) {
    folder.Write("OW.1", "-OW  \r\n" + std::string(40000, 'w') + "\r\n");
    const ProgramRun page(folder, std::string(kPastTitles) + "1ow\r");
    EXPECT_EQ(page.View().Text(1), "***** ERROR *****  Illegal function call");
    EXPECT_EQ(page.View().Text(10), "The lookup in the rhyme file OW.1 was abandoned.");
    EXPECT_EQ(page.View().Text(11), "OW.1 has a line over 32767 bytes.");
    EXPECT_EQ(page.View().Text(13),
              "The program goes on: the main menu follows, ready for another lookup.");
}

// Pipes and devices could keep the load waiting or reading NULs for ever. The
// page names the error and waits, so that the refusal is seen.
TEST_F(HostileFilesTest, AFolderAPipeOrADeviceIsRefusedAsAnAccessError) {
    const std::filesystem::path data = folder.Path() / "OW.1";
    const std::vector<std::pair<const char*, std::function<void()>>> makers = {
        {"folder", [&] { std::filesystem::create_directory(data); }},
        {"pipe", [&] { ASSERT_EQ(::mkfifo(data.c_str(), 0600), 0); }},
        {"endless NULs", [&] { std::filesystem::create_symlink("/dev/zero", data); }},
    };
    const std::string keys = std::string(kPastTitles) + "1ow\r";
    for (const auto& [what, make] : makers) {
        SCOPED_TRACE(what);
        std::filesystem::remove(data);
        make();
        const ProgramRun run(folder, keys);
        EXPECT_EQ(run.app().shell.TrappedError, kPathFileAccessError);
        EXPECT_EQ(run.View().Text(1), "***** ERROR *****  Path/File access error");
        EXPECT_EQ(run.View().Text(7), "Looked for OW.1 in the folder " + folder.Path().string());
        EXPECT_EQ(run.View().Text(10), "The lookup in the rhyme file OW.1 was abandoned.");
        EXPECT_EQ(ProgramRun(folder, keys + " ").View().Text(9), kMainMenuRow);
        ExpectNextLookupWorks(keys + " ");
    }
}

// A gibibyte of NULs, sparse so that it costs no disk, is refused before it is
// read, its page shown at once.
TEST_F(HostileFilesTest, AFileLargerThanTheTablesCanHoldIsRefusedAtOnce) {
    folder.Write("OW.1", "");
    std::filesystem::resize_file(folder.Path() / "OW.1", std::uintmax_t{1} << 30);
    const std::string keys = std::string(kPastTitles) + "1ow\r";
    const ProgramRun run(folder, keys);
    EXPECT_EQ(run.View().Text(1), "***** ERROR *****  Out of memory");
    EXPECT_EQ(run.View().Text(10), "The lookup in the rhyme file OW.1 was abandoned.");
    ExpectNextLookupWorks(keys + " ");
}

TEST_F(HostileFilesTest, OnlyTheFirst1000LinesOf5000AreRead) {
    std::string file = LinesOf("-A  ", 999) + "-EDGE  \r\n";
    for (int i = 1001; i <= 5000; ++i) file += "-PAST" + std::to_string(i) + "  \r\n";
    folder.Write("OW.1", file);
    std::string keys = std::string(kPastTitles) + "1ow\r";
    const ProgramRun index(folder, keys);
    EXPECT_EQ(index.View().Text(3), "║ -a                         ║");
    EXPECT_EQ(index.View().Text(4), "║ -edge                      ║");
    EXPECT_EQ(index.View().Text(5), "║                            ║");

    keys += "edge\r";
    const ProgramRun lastLine(folder, keys);
    EXPECT_EQ(lastLine.View().Text(2), GroupPageRow("-EDGE"));
    EXPECT_EQ(lastLine.View().Text(3), kQuestionRow);

    keys += "ypast1001\r";
    const ProgramRun past(folder, keys);
    EXPECT_EQ(past.View().Text(2), GroupPageRow("No group -PAST1001 in OW.1"));
    EXPECT_EQ(past.View().Text(3), kQuestionRow);
    EXPECT_EQ(past.View().Text(5), "");
    ExpectNextLookupWorks(keys + "n");
}

TEST_F(HostileFilesTest, ThreeHundredHeadersIndexTheFirst100AndAllCanBeFound) {
    std::string file;
    for (int g = 1; g <= 300; ++g)
        file += "-G" + std::to_string(g) + "  \r\nw" + std::to_string(g) + "\r\n";
    folder.Write("OW.1", file);
    std::string keys = std::string(kPastTitles) + "1ow\r";
    const ProgramRun index(folder, keys);
    EXPECT_EQ(index.View().Text(22), "║ -g20   -g40   -g60   -g80   -g100 ║");
    EXPECT_FALSE(index.View().Shows("-g101"));

    for (const char* group : {"g150", "g300"}) {
        SCOPED_TRACE(group);
        keys += std::string(group) + "\r";
        const ProgramRun found(folder, keys);
        EXPECT_EQ(found.View().Text(2), GroupPageRow("-" + UpperCase(group)));
        EXPECT_EQ(found.View().Text(3), GroupPageRow("w" + std::string(group + 1)));
        keys += "y";
    }
    ExpectNextLookupWorks(keys + "\rn");
}

TEST_F(HostileFilesTest, NulsAreDroppedAndCtrlZEndsTheFile) {
    using namespace std::string_literals;
    folder.Write("OW.1", "-N\0UL  \r\nwo\0rd\r\n\0\r\nlast\r\n\x1a-AFTER  \r\nhidden\r\n"s);
    std::string keys = std::string(kPastTitles) + "1ow\r";
    const ProgramRun index(folder, keys);
    EXPECT_EQ(index.View().Text(3), "║ -nul                       ║");
    EXPECT_EQ(index.View().Text(4), "║                            ║");

    keys += "nul\r";
    const ProgramRun group(folder, keys);
    EXPECT_EQ(group.View().Text(2), GroupPageRow("-NUL"));
    EXPECT_EQ(group.View().Text(3), GroupPageRow("word"));
    EXPECT_EQ(group.View().Text(4), GroupPageRow(""));
    EXPECT_EQ(group.View().Text(5), GroupPageRow("last"));

    keys += "yafter\r";
    EXPECT_EQ(ProgramRun(folder, keys).View().Text(2), GroupPageRow("No group -AFTER in OW.1"));
    ExpectNextLookupWorks(keys + "n");
}

// Every code a line can hold below 32, and 127: CR only ends a line and
// Ctrl+Z only ends the file.
std::string EveryControlCode() {
    std::string codes;
    for (int c = 1; c < 32; ++c) {
        if (c != 13 && c != 26) codes += static_cast<char>(c);
    }
    return codes + '\x7f';
}

// An index entry with a cursor move, a home and a clear in it.
const std::string kControlEntry = "-\x1b[1;1H\x0b\x0c ";
// A header whose free text would set the title and clear the screen.
const std::string kControlHeader = "-C  \x1b]0;PWNED\x07\x1b[2J";

TEST_F(HostileFilesTest, ControlCodesInHeadersAndLinesAreHeldAsTheirCodes) {
    folder.Write("OW.1", kControlHeader + "\r\n" + EveryControlCode() + "\r\nend\r\n" +
                             kControlEntry + " \r\n");
    std::string keys = std::string(kPastTitles) + "1ow\r";
    const ProgramRun index(folder, keys);
    EXPECT_EQ(index.View().Text(1), "╔════════════════════════════╗");
    EXPECT_EQ(index.View().Codes(3, 3, 6), "-c  ");
    // Lower-cased like any entry: the H of the cursor move becomes h.
    EXPECT_EQ(index.View().Codes(4, 3, 2 + static_cast<int>(kControlEntry.size())),
              "-\x1b[1;1h\x0b\x0c ");
    EXPECT_EQ(index.View().Text(23),
              "║                            ║    Enter search letter group: -");

    keys += "c\r";
    const ProgramRun group(folder, keys);
    EXPECT_EQ(group.View().Text(1), test::kGroupPageTop);
    EXPECT_EQ(group.View().Codes(2, 2, 1 + static_cast<int>(kControlHeader.size())),
              kControlHeader);
    EXPECT_EQ(group.View().Codes(3, 2, 1 + static_cast<int>(EveryControlCode().size())),
              EveryControlCode());
    // Nothing moved the cursor: the next line and the frame's edges are in place.
    EXPECT_EQ(group.View().Codes(3, 80, 80), "\xba");
    EXPECT_EQ(group.View().Text(4), GroupPageRow("end"));
    EXPECT_EQ(group.View().Text(5), kQuestionRow);
    EXPECT_EQ(group.Backend().Bells(), 0);
    ExpectNextLookupWorks(keys + "n");
}

// ---- The real program in a pseudo-terminal ----

// The program in an 80 x 25 pseudo-terminal, started in a data folder; the
// test types its keys and keeps every byte it writes.
class TerminalRun {
public:
    explicit TerminalRun(const std::filesystem::path& folder) {
        struct winsize size = {};
        size.ws_row = kScreenRows;
        size.ws_col = kScreenColumns;
        pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            if (::chdir(folder.c_str()) == 0) {
                ::setenv("TERM", "xterm-256color", 1);
                ::setenv("LC_ALL", "C.UTF-8", 1);
                ::execl(QUOL_PROGRAM, QUOL_PROGRAM, static_cast<char*>(nullptr));
            }
            ::_exit(127);
        }
    }
    ~TerminalRun() {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) ::close(master_);
    }
    TerminalRun(const TerminalRun&) = delete;
    TerminalRun& operator=(const TerminalRun&) = delete;

    bool Started() const { return pid_ > 0; }

    // Reads until the text has been written, at most for `within`.
    bool ReadUntil(std::string_view text, std::chrono::milliseconds within) {
        const auto deadline = std::chrono::steady_clock::now() + within;
        while (output_.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left <= 0ms || !ReadSome(left)) return false;
        }
        return true;
    }

    void Type(std::string_view keys) {
        ASSERT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // Reads what is left and waits for the end; the exit status, -1 when the
    // program did not end within `within`.
    int ExitStatus(std::chrono::milliseconds within) {
        const auto deadline = std::chrono::steady_clock::now() + within;
        while (std::chrono::steady_clock::now() < deadline) {
            ReadSome(20ms);
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                ended_ = true;
                while (ReadSome(0ms)) {
                }
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
        }
        return -1;
    }

    const std::string& Output() const { return output_; }

private:
    // False when nothing came within `within` or the terminal is closed.
    bool ReadSome(std::chrono::milliseconds within) {
        struct pollfd ready = {master_, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(within.count())) <= 0) return false;
        char buffer[4096];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) return false;
        output_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int master_ = -1;
    bool ended_ = false;
    std::string output_;
};

// Where the escape sequence at `at` ends, or npos when it is not of a form a
// terminal library sends: a control sequence (ESC [, parameter bytes,
// intermediate bytes, a final byte) or ESC, intermediate bytes and a final
// byte (character sets, keypad modes, saving the cursor).
std::size_t EscapeSequenceEnd(const std::string& out, std::size_t at) {
    auto inRange = [&](std::size_t i, char low, char high) {
        return i < out.size() && out[i] >= low && out[i] <= high;
    };
    std::size_t i = at + 1;
    // ESC ] starts an operating-system command, ESC P a device control string.
    if (i == out.size() || out[i] == ']' || out[i] == 'P') return std::string::npos;
    const bool control = out[i] == '[';
    if (control) {
        ++i;
        while (inRange(i, 0x30, 0x3F)) ++i;
    }
    while (inRange(i, 0x20, 0x2F)) ++i;
    const bool final = control ? inRange(i, 0x40, 0x7E) : inRange(i, 0x30, 0x7E);
    return final ? i + 1 : std::string::npos;
}

// The first byte that a terminal would act on and a terminal library does
// not send: a control code other than BS, LF and CR, or an ESC that does not
// start a well-formed sequence. npos when there is none.
std::size_t FirstForeignControl(const std::string& out) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c == 0x1B) {
            const std::size_t end = EscapeSequenceEnd(out, i);
            if (end == std::string::npos) return i;
            i = end - 1;
        } else if ((c < 0x20 && c != '\b' && c != '\n' && c != '\r') || c == 0x7F) {
            return i;
        }
    }
    return std::string::npos;
}

// The output near a byte, control codes written as hex escapes.
std::string Around(const std::string& out, std::size_t at) {
    std::string shown;
    for (std::size_t i = at < 20 ? 0 : at - 20; i < std::min(out.size(), at + 20); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
        shown += c < 0x20 || c == 0x7F ? std::string(escaped) : std::string(1, out[i]);
    }
    return shown;
}

// Whatever a data file holds reaches the terminal as glyphs, never as codes it
// would act on: no title change, no cursor report, no screen switch, no bell.
TEST(HostileFilesInATerminal, ControlCodesFromAFileNeverReachTheTerminal) {
    TempFolder folder;
    const std::string attacks =
        "\x1b]0;PWNED\x07\x1b[6n\x1b[?1049h\x1bP+q\x1b\\\x1b"
        "c";
    folder.Write("OW.1",
                 "-C  " + attacks + "\r\n" + EveryControlCode() + "\r\n" + kControlEntry + " \r\n");
    TerminalRun run(folder.Path());
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.ReadUntil("THE QUOLVANTESSA", 10s)) << run.Output();
    for (const auto& [keys, shown] :
         std::vector<std::pair<std::string, std::string>>{{" ", "chime"},
                                                          {" ", "1 - Single"},
                                                          {"1", "vowel sound desired"},
                                                          {"ow\r", "Enter search letter group"},
                                                          {"c\r", "Search for another group?"},
                                                          {"n", "1 - Single"}}) {
        run.Type(keys);
        ASSERT_TRUE(run.ReadUntil(shown, 10s)) << "after " << keys;
    }
    run.Type("x");
    EXPECT_EQ(run.ExitStatus(10s), 0);

    const std::string& out = run.Output();
    // The header's free text, shown as the glyphs of ESC and BEL.
    EXPECT_NE(out.find("←]0;PWNED•←[6n←[?1049h←P+q←\\←c"), std::string::npos);
    for (const char* attack : {"\x1b]", "PWNED\x07", "\x1b[6n", "\x1b[?1049h", "\x1bP",
                               "\x1b"
                               "c"}) {
        EXPECT_EQ(out.find(attack), std::string::npos) << Around(out, out.find(attack));
    }
    const std::size_t foreign = FirstForeignControl(out);
    EXPECT_EQ(foreign, std::string::npos) << Around(out, foreign);
}

}  // namespace
}  // namespace quol
