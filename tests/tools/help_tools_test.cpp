// The compiler and the dump as programs: exit status, messages, output files.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "helpc/help_dump.h"
#include "helpreader/help_reader.h"
#include "runtime/handle_files.h"
#include "support/current_folder.h"
#include "support/temp_folder.h"

namespace quol::helpc {
namespace {

using namespace std::string_literals;

// Topic 1 sets its own window and holds one link, while <here> is plain text in angle brackets;
// topic 2 leaves its window to the defaults. The sizes and columns expected from the dump below
// are worked out from this text, so the two must change together.
const std::string kSource =
    "[start]\n"
    "window = 10 5 30 6\n"
    "---\n"
    "See {the end|end} <here>.\n"
    "[end]\n"
    "frame = single\n"
    "shadow = no\n"
    "---\n"
    "Bye \\xDB\n";

class HelpToolsTest : public ::testing::Test {
protected:
    HelpToolsTest() : inFolder_(folder_.Path()) { folder_.Write("help.txt", kSource); }

    // Runs a tool with its output and errors going to files; returns its exit status.
    static int Run(const std::string& tool, const std::string& arguments) {
        // The shell sends both streams to fixed names in the current folder, so another run
        // overwrites them; read out.txt and err.txt before the next call.
        const int status = std::system((tool + " " + arguments + " >out.txt 2>err.txt").c_str());
        // A run that did not end in a normal exit gives -1, a status no test expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Members are built in this order and destroyed in reverse: the folder must exist before it is
    // made current, and is left before it goes away.
    test::TempFolder folder_;
    test::CurrentFolder inFolder_;
};

TEST_F(HelpToolsTest, AnErrorIsReportedAsFileLineMessageAndNoFileIsWritten) {
    folder_.Write("bad.txt", "[a]\nshadow = maybe\n---\n{x|nowhere}\n");
    EXPECT_EQ(Run(QUOLHELPC, "-o help.hlp bad.txt"), 1);
    EXPECT_EQ(test::ReadFileBytes("err.txt"),
              "bad.txt:2: shadow is yes or no\nbad.txt:4: no topic named 'nowhere'\n");
    EXPECT_FALSE(std::filesystem::exists("help.hlp"));
    EXPECT_FALSE(std::filesystem::exists("help.hlp.partial"));
}

// A full disk may refuse only the last bytes, which the close writes.
TEST_F(HelpToolsTest, AWriteThatFailsOnlyAtTheCloseFailsAndLeavesNoFile) {
    std::filesystem::create_symlink("/dev/full", "help.hlp.partial");
    EXPECT_EQ(Run(QUOLHELPC, "-o help.hlp help.txt"), 1);
    EXPECT_EQ(test::ReadFileBytes("err.txt"), "help.hlp: cannot write the file\n");
    // symlink_status looks at the name itself, where a plain exists would follow a link left
    // behind to its target.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("help.hlp")));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("help.hlp.partial")));
}

TEST_F(HelpToolsTest, AMissingSourceOrBadArgumentsFail) {
    EXPECT_EQ(Run(QUOLHELPC, "-o help.hlp missing.txt"), 1);
    EXPECT_EQ(test::ReadFileBytes("err.txt"), "missing.txt: cannot read the file\n");
    // Without -o the command line itself is wrong, which gives 2; a named file that cannot be read
    // gives 1.
    EXPECT_EQ(Run(QUOLHELPC, "help.txt"), 2);
    EXPECT_EQ(Run(QUOLHELPC, "--append-to missing.exe -o help.hlp help.txt"), 1);
    EXPECT_FALSE(std::filesystem::exists("help.hlp"));
}

TEST_F(HelpToolsTest, WritesAPlainFileOrAppendsToACopyOfAnother) {
    folder_.Write("program.exe", "MZ" + std::string(3000, 'p'));
    ASSERT_EQ(Run(QUOLHELPC, "-o plain.hlp help.txt"), 0);
    ASSERT_EQ(Run(QUOLHELPC, "--append-to program.exe -o joined.exe help.txt"), 0);
    EXPECT_EQ(test::ReadFileBytes("program.exe").size(), 3002u)
        << "the other file is left as it was";
    const std::string plain = test::ReadFileBytes("plain.hlp");
    const std::string joined = test::ReadFileBytes("joined.exe");
    EXPECT_EQ(joined.substr(0, 3002), test::ReadFileBytes("program.exe"));
    EXPECT_EQ(joined.size(), 3002 + plain.size() + 188);
    for (const char* name : {"plain.hlp", "joined.exe"}) {
        SCOPED_TRACE(name);
        HelpDocument document;
        // The same reader calls must work on both files, so the help has to be found whether it
        // starts the file or follows 3002 other bytes.
        ASSERT_EQ(OpenHelpFile(name, 2, document), kStatusOk);
        HelpTopic topic;
        LineTable lineTable{};
        LinkArray links{};
        ASSERT_EQ(LoadTopic(document, 2, topic, lineTable, links), kStatusOk);
        EXPECT_EQ(FetchLine(document, topic, 1, lineTable), "Bye \xDB");
        CloseHandle(document.FileHandle);
    }
}

TEST_F(HelpToolsTest, TheDumpShowsContainerHeadersTopicsLinksAndVisibleCodes) {
    ASSERT_EQ(Run(QUOLHELPC, "-o help.hlp help.txt"), 0);
    std::ostringstream dump;
    EXPECT_TRUE(DumpHelpFile("help.hlp", dump));
    EXPECT_EQ(dump.str(),
              "container: plain; help header at 0\n"
              "header: FormatVersion 200, Signature FDFC, TopicCount 2, TopicTablePos 68, "
              "LinkTargetTablePos 88\n"
              "topic 1\n"
              "  window: left 10, top 5, width 30, height 6; frame style 2 with shadow\n"
              "  colours: frame 1F, text 17, link 1E, focus 70\n"
              "  lines 1, links 1, initial link 1, overlay 0, continues 0, history mode 1\n"
              "  link 1: line 1, column 4, length 7, key T, target entry 1 -> topic 2\n"
              "  line 1 (20 bytes, compressed): See <1E>the end<17> <<here>.\n"
              "topic 2\n"
              "  window: left 3, top 2, width 74, height 20; frame style 1\n"
              "  colours: frame 1F, text 17, link 1E, focus 70\n"
              "  lines 1, links 0, initial link 0, overlay 0, continues 0, history mode 1\n"
              "  line 1 (5 bytes): Bye \xE2\x96\x88\n");
}

TEST_F(HelpToolsTest, TheDumpProgramReportsAFileThatIsNotAHelpFile) {
    // The letter j is 6A, so a two-byte field reads 6A6A = 27242 and a four-byte one 6A6A6A6A =
    // 1785358954. The header is printed although the file is refused.
    folder_.Write("junk.bin", std::string(300, 'j'));
    EXPECT_EQ(Run(QUOLHELPDUMP, "junk.bin"), 1);
    EXPECT_EQ(test::ReadFileBytes("out.txt"),
              "container: plain; help header at 0\n"
              "header: FormatVersion 1785358954, Signature 6A6A, TopicCount 27242, TopicTablePos "
              "1785358954, LinkTargetTablePos 1785358954\n"
              "status -1, not a help file\n");
    EXPECT_EQ(Run(QUOLHELPDUMP, "missing.hlp"), 1);
    EXPECT_EQ(test::ReadFileBytes("out.txt"), "missing.hlp: status 53, file error 53\n");
}

TEST_F(HelpToolsTest, TheDumpProgramOpensAFileInAnotherFolder) {
    std::filesystem::create_directories("deep/folder");
    ASSERT_EQ(Run(QUOLHELPC, "-o deep/folder/help.hlp help.txt"), 0);
    EXPECT_EQ(Run(QUOLHELPDUMP, (folder_.Path() / "deep/folder/help.hlp").string()), 0);
    EXPECT_NE(test::ReadFileBytes("out.txt").find("topic 2\n"), std::string::npos);
}

TEST(VisibleLineTest, ShowsCodesAndEscapesTheirMarker) {
    // The literal is split so that b is not taken as another digit of \x1E, and the s suffix keeps
    // the zero bytes, the last of which has no colour after it.
    EXPECT_EQ(VisibleLine("a\0\x1E"
                          "b<c\0"s),
              "a<1E>b<<c<>");
    // With no 0 before it, 1E is a glyph and not a colour.
    EXPECT_EQ(VisibleLine("\x1E\xB0"), "\xE2\x96\xB2\xE2\x96\x91");
}

}  // namespace
}  // namespace quol::helpc
