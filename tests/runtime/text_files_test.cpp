/*
 * Checks TextFiles against real bytes: a test writes files into a temporary folder, opens them by
 * name under a file number, and compares the lines read back, or the error number raised, with
 * what it expects. RaisedError turns a failing call into its number and gives 0 when nothing was
 * raised. The tests go from how bytes split into lines, through which file numbers may be used and
 * when, to how a name given by a program leads to a file on the host. A number stays taken until
 * CloseAllFiles, so helpers and loops that reuse number 1 close it first or start with a new
 * TextFiles.
 */
#include "runtime/text_files.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/errors.h"
#include "support/raised_error.h"
#include "support/temp_folder.h"

namespace quol {
namespace {

using test::RaisedError;
using test::TempFolder;
using namespace std::string_literals;

// Reads on from the current position, not from the start, so it also collects what is left after
// an earlier read or error. An error raised by a read passes through to the caller.
std::vector<std::string> ReadAllLines(TextFiles& files, int fileNumber) {
    std::vector<std::string> lines;
    while (!files.AtEndOfFile(fileNumber)) lines.push_back(files.ReadTextLine(fileNumber));
    return lines;
}

// ---- Line rules ----

struct LineCase {
    const char* title;
    // A std::string, not a char pointer, so that NULs inside a case survive; those cases need the
    // s suffix or a count, as a plain literal would stop at its first NUL.
    std::string bytes;
    std::vector<std::string> lines;
};

// GoogleTest finds this by its name and argument type, and shows the title in messages instead of
// the raw bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.title; }

class LineRules : public testing::TestWithParam<LineCase> {};

TEST_P(LineRules, ReadsTheLinesThenIsAtItsEnd) {
    TempFolder folder;
    folder.Write("LINES.TXT", GetParam().bytes);
    TextFiles files(folder.Path());
    files.OpenTextFile("LINES.TXT", 1);

    EXPECT_EQ(ReadAllLines(files, 1), GetParam().lines);
    EXPECT_TRUE(files.AtEndOfFile(1));
    // Reading at the end is an error, not an empty line, so an empty line in the file cannot be
    // mistaken for the end.
    EXPECT_EQ(RaisedError([&] { files.ReadTextLine(1); }), 62);
}

// Puts the next byte at offset 511, the last of a 512-byte block. In k511 + "\r\nB" the CR is then
// the last byte of one block and the LF the first of the next, so the pair must be recognized
// across a refill.
const std::string k511 = std::string(511, 'x');

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    TextFiles, LineRules,
    testing::Values(
        LineCase{"EmptyFileIsAtItsEndAtOnce", "", {}},
        LineCase{"CrLfEndsALineAndTheLastNeedsNone", "A\r\nB", {"A", "B"}},
        LineCase{"FinalCrLfGivesNoExtraLine", "A\r\n", {"A"}},
        LineCase{"BareLfStaysInTheText", "A\nB\r\n", {"A\nB"}},
        LineCase{"BareLfFileIsOneLine", "A\nB\nC\n", {"A\nB\nC\n"}},
        LineCase{"CrRightAfterLfIsText", "A\n\rB\r\nC", {"A\n\rB", "C"}},
        LineCase{"LoneCrEndsALineAndKeepsTheNextCharacter", "A\rB", {"A", "B"}},
        LineCase{"CrCrLfGivesAnEmptyLine", "A\r\r\nB", {"A", "", "B"}},
        LineCase{"NulIsDropped", "A\0B\r\n\0\0\r\n"s, {"AB", ""}},
        LineCase{"CtrlZEndsTheFile", "A\r\n\x1a" "B\r\n", {"A"}},
        LineCase{"CtrlZEndsTheLineBeingRead", "AB\x1a" "CD", {"AB"}},
        LineCase{"CtrlZAfterCrIsNotConsumedAsLf", "A\r\x1a", {"A"}},
        LineCase{"CrLfSplitAcrossTheBuffer", k511 + "\r\nB", {k511, "B"}},
        LineCase{"CrAfterLfAcrossTheBufferIsText", k511 + "\n\rB\r\nC", {k511 + "\n\rB", "C"}},
        LineCase{"CrAfterLfAndNulsIsText", "A\n\0\0\rB\r\n"s, {"A\n\rB"}},
        LineCase{"NulAtTheBufferEnd", k511 + '\0' + "B\r\n", {k511 + "B"}},
        LineCase{"CtrlZAtTheBufferStart", k511 + "x\x1a" "B", {k511 + "x"}},
        LineCase{"LineLongerThanTheBuffer", std::string(1500, 'y') + "\r\nB",
                 {std::string(1500, 'y'), "B"}},
        LineCase{"LineOfTheLongestLength", std::string(32767, 'z'), {std::string(32767, 'z')}},
        LineCase{"LineOfTheLongestLengthInNuls", std::string(32767, '\0') + "\r\nB",
                 {"", "B"}}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.title); });
// clang-format on

// The dropped NULs count toward a line's length, so NULs alone end a read too.
TEST(TextFiles, LineTakingMoreThan32767BytesRaises5) {
    // Each is one byte over the limit. In the third the text alone would fit, at 32767; only the
    // dropped NUL after it takes the line to 32768.
    const std::string lines[] = {
        std::string(32768, 'a'),
        std::string(32768, '\0'),
        std::string(32767, 'a') + '\0',
    };
    for (const std::string& line : lines) {
        TempFolder folder;
        folder.Write("LONG.TXT", line + "\r\n");
        TextFiles files(folder.Path());
        files.OpenTextFile("LONG.TXT", 1);
        EXPECT_EQ(RaisedError([&] { files.ReadTextLine(1); }), 5);
    }
}

// The read stops right after the byte that made the line too long.
TEST(TextFiles, AReadAfterError5GoesOnAfterTheByteThatOverran) {
    TempFolder folder;
    // The second line starts at offset 3 and its 32768th byte, the last 'a', overruns. The next
    // read therefore starts at 'b' and gives the rest of the same line, "bcd", as if it were a
    // line.
    folder.Write("LONG.TXT", "x\r\n" + std::string(32768, 'a') + "bcd\r\nE");
    TextFiles files(folder.Path());
    files.OpenTextFile("LONG.TXT", 1);
    EXPECT_EQ(files.ReadTextLine(1), "x");
    EXPECT_EQ(RaisedError([&] { files.ReadTextLine(1); }), 5);
    EXPECT_EQ(ReadAllLines(files, 1), (std::vector<std::string>{"bcd", "E"}));
}

TEST(TextFiles, FileLengthIsTheLengthOnDisk) {
    TempFolder folder;
    folder.Write("TWO.TXT", "A\r\nB\0\r\n"s);
    TextFiles files(folder.Path());
    files.OpenTextFile("TWO.TXT", 1);
    // Three bytes for the first line and four for the second: the NUL and the line ends count
    // here, though reading drops them.
    EXPECT_EQ(files.FileLength(1), 7u);
    EXPECT_EQ(RaisedError([&] { files.FileLength(2); }), 52);
}

TEST(TextFiles, AtEndOfFileLeavesTheReadPosition) {
    TempFolder folder;
    folder.Write("TWO.TXT", "A\r\nB\r\n");
    TextFiles files(folder.Path());
    files.OpenTextFile("TWO.TXT", 1);
    EXPECT_FALSE(files.AtEndOfFile(1));
    EXPECT_FALSE(files.AtEndOfFile(1));
    EXPECT_EQ(files.ReadTextLine(1), "A");
    EXPECT_EQ(files.ReadTextLine(1), "B");
}

// ---- File numbers ----

class FileNumbers : public testing::Test {
protected:
    FileNumbers() : files(folder.Path()) { folder.Write("A.1", "A\r\n"); }
    // Must stay declared before files: members are built in this order, and files is built from
    // the folder's path.
    TempFolder folder;
    TextFiles files;
};

TEST_F(FileNumbers, OutsideOneTo255OrAnEmptyNameRaise52) {
    EXPECT_EQ(RaisedError([&] { files.OpenTextFile("A.1", 0); }), 52);
    EXPECT_EQ(RaisedError([&] { files.OpenTextFile("A.1", 256); }), 52);
    EXPECT_EQ(RaisedError([&] { files.OpenTextFile("", 1); }), 52);
    // The lowest and highest numbers are accepted, and both hold the same file open at once.
    EXPECT_EQ(RaisedError([&] { files.OpenTextFile("A.1", 1); }), 0);
    EXPECT_EQ(RaisedError([&] { files.OpenTextFile("A.1", 255); }), 0);
}

TEST_F(FileNumbers, ANumberNotOpenRaises52InReadingAndTesting) {
    files.OpenTextFile("A.1", 1);
    EXPECT_EQ(RaisedError([&] { files.ReadTextLine(2); }), 52);
    EXPECT_EQ(RaisedError([&] { files.AtEndOfFile(2); }), 52);
    EXPECT_EQ(RaisedError([&] { files.AtEndOfFile(0); }), 52);
}

TEST_F(FileNumbers, ANumberStillOpenRaises55UntilAllAreClosed) {
    files.OpenTextFile("A.1", 1);
    files.OpenTextFile("A.1", 2);
    // The number is what is taken, not the file: A.1 was just opened a second time under 2 without
    // an error.
    EXPECT_EQ(RaisedError([&] { files.OpenTextFile("A.1", 1); }), 55);

    files.CloseAllFiles();
    EXPECT_EQ(RaisedError([&] { files.AtEndOfFile(2); }), 52);
    // Number 1 is free again, and the new open starts at the first line.
    files.OpenTextFile("A.1", 1);
    EXPECT_EQ(files.ReadTextLine(1), "A");
}

TEST_F(FileNumbers, CloseAllFilesWithNoneOpenDoesNothing) {
    files.CloseAllFiles();
    files.OpenTextFile("A.1", 1);
    EXPECT_EQ(files.ReadTextLine(1), "A");
}

// ---- File names ----

// Each fixture file holds its own host name as its one line, so a test sees
// which file a name opened.
class FileNames : public testing::Test {
protected:
    FileNames() : files(folder.Path()) {
        for (const char* name : {"A.1", "ah.2", "ABCDEFGH.IJK", "LONGNAME.TXT", "sub/X.TXT"}) {
            folder.Write(name, std::string(name) + "\r\n");
        }
    }
    // Needs number 1 free on entry, and frees it again so that it can be called in a loop.
    std::string FirstLineOf(const std::string& name) {
        files.OpenTextFile(name, 1);
        std::string line = files.ReadTextLine(1);
        files.CloseAllFiles();
        return line;
    }
    TempFolder folder;
    TextFiles files;
};

TEST_F(FileNames, OpenTheFileTheSystemWouldStoreThemAs) {
    struct Case {
        const char* name;
        // The host's name for the file, which is also the line it holds. For "abcdefghijklmno" the
        // dot goes in after eight characters, giving ABCDEFGH.IJKLMNO, and the extension is cut to
        // three: ABCDEFGH.IJK.
        const char* opened;
    };
    // clang-format off
    const Case cases[] = {
        {"A.1", "A.1"},
        {"a.1", "A.1"},                           // upper-cased
        {"AH.2", "ah.2"},                         // same name in another case
        {"C:A.1", "A.1"},                         // the current drive
        {"c:\\a.1", "A.1"},
        {"\\A.1", "A.1"},
        {"/A.1", "A.1"},
        {"SUB\\X.TXT", "sub/X.TXT"},              // folders are found in any case too
        {"sub/x.txt", "sub/X.TXT"},
        {"C:/SUB\\X.TXT", "sub/X.TXT"},
        {"abcdefghijklmno", "ABCDEFGH.IJK"},      // a dot before the ninth character
        {"LONGNAMEANDMORE.TXT1", "LONGNAME.TXT"}, // base and extension cut
        {".\\A.1", "A.1"},
        {"SUB\\..\\A.1", "A.1"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FirstLineOf(c.name), c.opened);
    }
}

TEST_F(FileNames, RefusalsRaiseTheirNumbers) {
    struct Case {
        std::string name;
        // For the length cases, "C:\" and 126 characters make 129, which is allowed, so the file
        // is merely not found (53); 127 make 130 and raise 64. The length is taken before the name
        // is cut to eight and three, since both names would be cut to the same one.
        int error;
    };
    // clang-format off
    const Case cases[] = {
        // Forbidden characters and wildcards.
        {"A*.1", 64}, {"A?.1", 64}, {"A<B", 64}, {"A>B", 64}, {"A\"B", 64}, {"A+B", 64},
        {"A,B", 64}, {"A;B", 64}, {"A=B", 64}, {"A[B", 64}, {"A]B", 64}, {"A|B", 64},
        {"A\x1f" "B", 64}, {"A\tB", 64},
        // A colon only as the second character, after a drive letter.
        {"AB:C", 64}, {"1:A.1", 64}, {"C:A:1", 64},
        // A second dot within one name part, a file's or a folder's.
        {"A.B.C", 64}, {"S.U.B\\A.1", 64}, {"...\\A.1", 64},
        // The full path C:\... has at most 129 characters.
        {std::string(126, 'Q'), 53}, {std::string(127, 'Q'), 64},
        {"\\" + std::string(126, 'Q'), 53}, {"C:\\" + std::string(127, 'Q'), 64},
        // Only the current drive exists.
        {"D:A.1", 68}, {"a:A.1", 68}, {"Z:", 68},
        // The system's refusals.
        {"NOSUCH.1", 53},
        {"NOSUCH\\A.1", 76}, {"A.1\\X", 76}, {"..\\A.1", 76}, {"SUB\\\\X.TXT", 76},
        {"SUB\\", 76},
        {"SUB", 75}, {"C:", 75}, {"\\", 75},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RaisedError([&] { files.OpenTextFile(c.name, 1); }), c.error);
        // If a case opens a file against expectation, this keeps the next ones from failing with
        // 55 as well.
        files.CloseAllFiles();
    }
}

TEST_F(FileNames, ARefusedOpenLeavesTheNumberFree) {
    EXPECT_EQ(RaisedError([&] { files.OpenTextFile("NOSUCH.1", 1); }), 53);
    EXPECT_EQ(RaisedError([&] { files.AtEndOfFile(1); }), 52);
    // Would raise 55 if the refused open had kept number 1.
    EXPECT_EQ(FirstLineOf("A.1"), "A.1");
}

// Lowers this process's file limit while it lives, so that the next open fails.
class NoFreeHandles {
public:
    NoFreeHandles() {
        getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit lowered = saved_;
        // Only the soft limit is lowered, since a process without privileges could not raise the
        // hard one again. Descriptors are then handed out only below 16, so a few opens use them
        // up.
        lowered.rlim_cur = 16;
        setrlimit(RLIMIT_NOFILE, &lowered);
        // Runs until an open fails, which is the state the test needs.
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken_.push_back(fd);
    }
    ~NoFreeHandles() {
        for (int fd : taken_) ::close(fd);
        setrlimit(RLIMIT_NOFILE, &saved_);
    }

private:
    rlimit saved_{};
    std::vector<int> taken_;
};

// The sanitizers' runtime needs free descriptors of its own while an error is thrown.
#if defined(__SANITIZE_ADDRESS__)
#define QUOL_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang is asked through __has_feature, in an #if of its own because a preprocessor without it
// could not parse the call; GCC defines __SANITIZE_ADDRESS__ instead.
#define QUOL_SANITIZED_BUILD 1
#endif
#endif

TEST_F(FileNames, NoFreeSystemHandleRaises67) {
#ifdef QUOL_SANITIZED_BUILD
    // Also returns from the test, so the descriptors are not used up in such a build.
    GTEST_SKIP() << "needs a build without sanitizers";
#endif
    // Comes after the fixture has written its files, so A.1 exists and the error can only come
    // from the lack of descriptors. It is destroyed at the end of the test body, before the
    // fixture's folder, which gets its descriptors back for the cleanup.
    NoFreeHandles exhausted;
    EXPECT_EQ(RaisedError([&] { files.OpenTextFile("A.1", 1); }), 67);
}

}  // namespace
}  // namespace quol
