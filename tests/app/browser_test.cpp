/*
 * Checks the rhyme file browser as a user would see it: keys go into a scripted terminal, a whole
 * lookup runs, and the screen's text, colour runs and bell count are compared with what is
 * expected. The fixture ties a console and an app to a temporary folder with one rhyme file, which
 * a test may write over first. Keys must be queued before the lookup starts; it then runs until it
 * returns or wants a key that is not there, which leaves the waiting page on the screen. Console,
 * terminal and folder live on between the lookups of one test.
 */
#include "app/browser.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/shell.h"
#include "runtime/console.h"
#include "runtime/scan_codes.h"
#include "support/golden_screen.h"
#include "support/raised_error.h"
#include "support/scripted_terminal.h"
#include "support/temp_folder.h"

namespace quol {
namespace {

using test::ExpectRows;
using test::Legend;
using test::RaisedError;
using test::Rows;
using test::RowsFrom;
using test::Runs;
using test::ScreenView;
using test::TempFolder;

// Frame in 12 on 1, text in 15 on 1, white (7) and bright white (15) on black.
const Legend kLegend = {{0x1C, 'F'}, {0x1F, 'T'}, {0x07, '.'}, {0x0F, 'W'}};

// Four groups, each from a line that begins with a dash up to the next such line. -X has no blanks
// after its letter, and the index test expects its slot, the third, to be empty rather than taken
// by -OWN.
const char kSmallFile[] =
    "-OW  cow words\r\n"
    "cow\r\n"
    "now\r\n"
    "-OWL  \r\n"
    "owl\r\n"
    "-X\r\n"
    "-OWN  \r\n"
    "own\r\n";

// GoogleTest builds a new fixture for each test, so files, colours and bell counts do not leak
// from one test to another; within a test they add up over its calls of Browse.
class BrowserTest : public testing::Test {
protected:
    BrowserTest() : console(terminal), app(console, folder.Path()) {
        app.shell.RhymeType = RhymeType::Single;
        app.shell.VowelCode = "OW";
        // The first index page is expected in this colour outside its frame, which is why those
        // cells read as '.' in the attribute runs.
        console.SetColor(7, 0);
        // With the vowel code OW and the single rhyme type the lookup reads OW.1. A test that
        // needs other data writes over this name before it calls Browse.
        folder.Write("OW.1", kSmallFile);
    }

    // Runs a new lookup on the typed keys until it returns (true) or waits for
    // a key the script does not have (false).
    bool Browse(std::string_view keys) {
        // The keys join whatever is already queued, so a test can queue extended keys first and
        // then call Browse with an empty string.
        terminal.Type(keys);
        // Only the end of the script is caught. An error raised by the lookup passes through to
        // the caller, which the test of the missing file relies on.
        try {
            BrowseRhymeFile(app);
            return true;
        } catch (const ScriptExhausted&) {
            // The exception leaves the lookup in the middle of its wait, but the console outlives
            // it, so the test can look at the page that asked for the key.
            return false;
        }
    }

    // Built anew from the console's display at each call, so a view taken after a second Browse
    // shows the second result.
    ScreenView View() const { return ScreenView(console.Display(), kLegend); }

    // Every row of the screen; rows past the expected ones must be blank.
    void ExpectScreen(const Rows& expected) const { ExpectRows(View(), RowsFrom(1, expected)); }

    // The order of these members matters: they are built from top to bottom, and the console needs
    // the terminal, while the app needs both the console and the folder's path. Destruction runs
    // the other way, so nothing outlives what it refers to.
    TempFolder folder;
    ScriptedTerminal terminal;
    Console console;
    App app;
};

// ---- Index page ----

TEST_F(BrowserTest, IndexListsTheEntriesInTheNarrowFrameAndPromptsBelow) {
    // There is no Enter after the letters, so the lookup is still at the prompt, with the typed
    // letters echoed after its dash.
    EXPECT_FALSE(Browse("ow"));
    ExpectScreen({
        "╔════════════════════════════╗",
        "║   Search Letters for (ow)  ║",
        "║ -ow                        ║",
        "║ -owl                       ║",
        "║                            ║",
        "║ -own                       ║",
        "║                            ║",
        "║                            ║",
        "║                            ║",
        "║                            ║",
        "║                            ║",
        "║                            ║",
        "║                            ║",
        "║                            ║",
        "║                            ║",
        "║                            ║",
        "║                            ║",
        "║                            ║",
        "║                            ║",
        "║                            ║",
        "║                            ║",
        "║                            ║",
        "║                            ║    Enter search letter group: -ow",
        "╚════════════════════════════╝",
    });
    EXPECT_EQ(View().Attributes(1), Runs({{30, 'F'}, {50, '.'}}));
    // The runs of a row add up to 80. Here the border and three blanks make 4, the title is 23
    // long, two blanks and the border make 3, and the 50 cells right of the frame keep the old
    // colour.
    EXPECT_EQ(View().Attributes(2), Runs({{4, 'F'}, {23, 'T'}, {3, 'F'}, {50, '.'}}));
    // An entry's slot is five cells wide whatever its length: -owl fills four, and the blank after
    // it is in the text colour too.
    EXPECT_EQ(View().Attributes(4), Runs({{2, 'F'}, {5, 'T'}, {23, 'F'}, {50, '.'}}));
    // The prompt and the typing keep the text colours, outside the frame too.
    EXPECT_EQ(View().Attributes(23), Runs({{30, 'F'}, {4, '.'}, {30, 'T'}, {16, '.'}}));
    // The frame ends on row 24, so the last row must stay as it was cleared.
    EXPECT_EQ(View().Attributes(25), Runs({{80, '.'}}));
}

// One file size and the rows expected for it. The rows are matched by position with the row
// numbers in the test body, so both lists must keep the same order and length.
struct IndexLayoutCase {
    int groups;
    Rows rows;  // rows 1, 3, 21, 22, 23 and 24
};

// GoogleTest finds this overload by the argument's namespace and uses it to name the case in
// messages; without it the struct would be printed as raw bytes.
void PrintTo(const IndexLayoutCase& c, std::ostream* out) { *out << c.groups << " groups"; }

class IndexLayout : public BrowserTest, public testing::WithParamInterface<IndexLayoutCase> {};

// Slots run down from row 3 to row 22: -g1 is on row 3, -g19 on row 21, -g20 on row 22, and -g21
// starts the next column on row 3 again. Columns start 7 cells apart, at 3, 10, 17 and 24, which
// fits the frame of 30; a fifth at 31 needs the frame of 37.
TEST_P(IndexLayout, FillsColumnsOf20AndWidensTheFrameForFive) {
    std::string file;
    // These groups consist of their header alone, since the index is all that is looked at.
    for (int g = 1; g <= GetParam().groups; ++g) file += "-G" + std::to_string(g) + "  \r\n";
    folder.Write("OW.1", file);
    EXPECT_FALSE(Browse(""));
    // The two edges, the first slot, slots 19 and 20, and the row of the prompt: the places where
    // a wrong column height or frame width would show.
    const int checked[] = {1, 3, 21, 22, 23, 24};
    for (std::size_t i = 0; i < std::size(checked); ++i) {
        // The comparison below is one line for all six rows, so the trace has to say which row
        // failed.
        SCOPED_TRACE("row " + std::to_string(checked[i]));
        EXPECT_EQ(View().Text(checked[i]), GetParam().rows[i]);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    BrowserTest, IndexLayout,
    testing::Values(
        IndexLayoutCase{19,
                        {"╔════════════════════════════╗",
                         "║ -g1                        ║",
                         "║ -g19                       ║",
                         "║                            ║",
                         "║                            ║    Enter search letter group: -",
                         "╚════════════════════════════╝"}},
        // 20 groups make two columns by count, still in the narrow frame.
        IndexLayoutCase{20,
                        {"╔════════════════════════════╗",
                         "║ -g1                        ║",
                         "║ -g19                       ║",
                         "║ -g20                       ║",
                         "║                            ║    Enter search letter group: -",
                         "╚════════════════════════════╝"}},
        // 80 groups count as five columns: the wide frame, its fifth column
        // empty, and the prompt right of it.
        IndexLayoutCase{80,
                        {"╔═══════════════════════════════════╗",
                         "║ -g1    -g21   -g41   -g61         ║",
                         "║ -g19   -g39   -g59   -g79         ║",
                         "║ -g20   -g40   -g60   -g80         ║",
                         "║                                   ║    Enter search letter group: -",
                         "╚═══════════════════════════════════╝"}},
        IndexLayoutCase{100,
                        {"╔═══════════════════════════════════╗",
                         "║ -g1    -g21   -g41   -g61   -g81  ║",
                         "║ -g19   -g39   -g59   -g79   -g99  ║",
                         "║ -g20   -g40   -g60   -g80   -g100 ║",
                         "║                                   ║    Enter search letter group: -",
                         "╚═══════════════════════════════════╝"}},
        // Headers past 100 are not indexed: the frame and slots stay as for 100.
        IndexLayoutCase{130,
                        {"╔═══════════════════════════════════╗",
                         "║ -g1    -g21   -g41   -g61   -g81  ║",
                         "║ -g19   -g39   -g59   -g79   -g99  ║",
                         "║ -g20   -g40   -g60   -g80   -g100 ║",
                         "║                                   ║    Enter search letter group: -",
                         "╚═══════════════════════════════════╝"}}),
    [](const testing::TestParamInfo<IndexLayoutCase>& info) {
        // Test names must be unique within the suite and hold no blanks or punctuation, so the
        // count of groups goes into a single word such as 19Groups.
        return std::to_string(info.param.groups) + "Groups";
    });
// clang-format on

// ---- Group page ----

TEST_F(BrowserTest, GroupPageShowsTheGroupInAFullWidthFrameWithTheQuestion) {
    // The letters are typed in lower case and must find the header in upper case. The group stops
    // before -OWL, although that header starts with the same letters.
    EXPECT_FALSE(Browse("ow\r"));
    ExpectScreen({
        "╔══════════════════════════════════════════════════════════════════════════════╗",
        "║-OW  cow words                                                                ║",
        "║cow                                                                           ║",
        "║now                                                                           ║",
        "║                       Search for another group? Y/N                          ║",
        "╚══════════════════════════════════════════════════════════════════════════════╝",
    });
    // The frame now spans the whole width, so no cell of the row keeps the old colour.
    EXPECT_EQ(View().Attributes(1), Runs({{80, 'F'}}));
    // Only the 14 characters of the line itself are in the text colour; the rest of the row, up to
    // and including the border, is in the frame's.
    EXPECT_EQ(View().Attributes(2), Runs({{1, 'F'}, {14, 'T'}, {65, 'F'}}));
    // The question in white on black over the frame's inside, Y/N in bright white.
    EXPECT_EQ(View().Attributes(5), Runs({{24, 'F'}, {25, '.'}, {1, 'F'}, {3, 'W'}, {27, 'F'}}));
    EXPECT_EQ(View().Attributes(7), Runs({{80, '.'}}));
}

TEST_F(BrowserTest, AnEmptyFileShowsOnlyTheTitleAndFindsNothing) {
    // The file is there but holds nothing. That is not an error, unlike a missing file, which
    // raises 53.
    folder.Write("OW.1", "");
    EXPECT_FALSE(Browse(""));
    ExpectScreen({
        "╔════════════════════════════╗",
        "║   Search Letters for (ow)  ║",
        "║                            ║",
        "║                            ║",
        "║                            ║",
        "║                            ║",
        "║                            ║",
        "║                            ║",
        "║                            ║",
        "║                            ║",
        "║                            ║",
        "║                            ║",
        "║                            ║",
        "║                            ║",
        "║                            ║",
        "║                            ║",
        "║                            ║",
        "║                            ║",
        "║                            ║",
        "║                            ║",
        "║                            ║",
        "║                            ║",
        "║                            ║    Enter search letter group: -",
        "╚════════════════════════════╝",
    });

    // A new lookup on the same empty file. The notice stands where a group's only line would, on
    // row 2, so the question comes on row 3.
    EXPECT_FALSE(Browse("ow\r"));
    ExpectScreen({
        "╔══════════════════════════════════════════════════════════════════════════════╗",
        "║No group -OW in OW.1                                                          ║",
        "║                       Search for another group? Y/N                          ║",
        "╚══════════════════════════════════════════════════════════════════════════════╝",
    });
}

// Groups of a file with a one-line group at its end and groups of 21 to 26 lines.
std::string GroupSizesFile() {
    // The number in a name counts the header as well: T21 is its header and 20 lines, which is
    // what fills rows 2 to 22.
    std::string file = "-T21  \r\n";
    for (int i = 1; i <= 20; ++i)
        file += "w" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\r\n";
    file += "-T22  \r\n";
    for (int i = 1; i <= 21; ++i)
        file += "x" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\r\n";
    file += "-T23  \r\n";
    for (int i = 1; i <= 22; ++i) file += "y" + std::to_string(i) + "\r\n";
    file += "-T26  \r\n";
    for (int i = 1; i <= 25; ++i) file += "z" + std::to_string(i) + "\r\n";
    // The file ends without a line break, and ONE stands inside the line with no dash before it.
    // This makes the last line reachable by its key alone.
    return file + "end  ONE  ";
}

TEST_F(BrowserTest, AKeyOnlyOnTheLastLineGivesAOneLineGroup) {
    folder.Write("OW.1", GroupSizesFile());
    // The letters are found although the line is no header, so a group can start at such a line.
    // Nothing follows it, which leaves a page of one line.
    EXPECT_FALSE(Browse("one\r"));
    ExpectScreen({
        "╔══════════════════════════════════════════════════════════════════════════════╗",
        "║end  ONE                                                                      ║",
        "║                       Search for another group? Y/N                          ║",
        "╚══════════════════════════════════════════════════════════════════════════════╝",
    });
}

TEST_F(BrowserTest, TwentyOneLinesEndTheFrameOnRow24) {
    folder.Write("OW.1", GroupSizesFile());
    // A page's lines start on row 2, so 21 of them end on row 22; the question takes row 23, the
    // edge row 24, and row 25 stays blank.
    EXPECT_FALSE(Browse("t21\r"));
    ExpectScreen({
        "╔══════════════════════════════════════════════════════════════════════════════╗",
        "║-T21                                                                          ║",
        "║w01                                                                           ║",
        "║w02                                                                           ║",
        "║w03                                                                           ║",
        "║w04                                                                           ║",
        "║w05                                                                           ║",
        "║w06                                                                           ║",
        "║w07                                                                           ║",
        "║w08                                                                           ║",
        "║w09                                                                           ║",
        "║w10                                                                           ║",
        "║w11                                                                           ║",
        "║w12                                                                           ║",
        "║w13                                                                           ║",
        "║w14                                                                           ║",
        "║w15                                                                           ║",
        "║w16                                                                           ║",
        "║w17                                                                           ║",
        "║w18                                                                           ║",
        "║w19                                                                           ║",
        "║w20                                                                           ║",
        "║                       Search for another group? Y/N                          ║",
        "╚══════════════════════════════════════════════════════════════════════════════╝",
    });
}

// The question on row 24 must not scroll the page: the frame's top edge stays.
TEST_F(BrowserTest, TwentyTwoLinesFillTheScreenWithTheQuestionOnRow24) {
    folder.Write("OW.1", GroupSizesFile());
    // One line more than the test above: the lines end on row 23, the question takes row 24 and
    // the edge row 25, which leaves no spare row.
    EXPECT_FALSE(Browse("t22\r"));
    ExpectScreen({
        "╔══════════════════════════════════════════════════════════════════════════════╗",
        "║-T22                                                                          ║",
        "║x01                                                                           ║",
        "║x02                                                                           ║",
        "║x03                                                                           ║",
        "║x04                                                                           ║",
        "║x05                                                                           ║",
        "║x06                                                                           ║",
        "║x07                                                                           ║",
        "║x08                                                                           ║",
        "║x09                                                                           ║",
        "║x10                                                                           ║",
        "║x11                                                                           ║",
        "║x12                                                                           ║",
        "║x13                                                                           ║",
        "║x14                                                                           ║",
        "║x15                                                                           ║",
        "║x16                                                                           ║",
        "║x17                                                                           ║",
        "║x18                                                                           ║",
        "║x19                                                                           ║",
        "║x20                                                                           ║",
        "║x21                                                                           ║",
        "║                       Search for another group? Y/N                          ║",
        "╚══════════════════════════════════════════════════════════════════════════════╝",
    });
    // The same runs as in the question of a short group: its colours must not depend on the row it
    // lands on.
    EXPECT_EQ(View().Attributes(24), Runs({{24, 'F'}, {25, '.'}, {1, 'F'}, {3, 'W'}, {27, 'F'}}));
}

// A page of the group: its first row and its question row.
struct PageCase {
    // The four codes stand for extended keys, which have no character of their own to put in a
    // string; TypeKeys turns them into scan codes.
    std::string keys;  // \x01 PgDn, \x02 PgUp, \x03 Down, \x04 Up
    std::string header;
    // The number of lines on the page plus 2, because they start on row 2. Part 1 of -P has a
    // header and two lines, so its question is on row 5.
    int questionRow;
    std::string hint;  // after "Y/N"
    // The total for the whole lookup, not only for the page shown at its end.
    int bells;
};

void PrintTo(const PageCase& c, std::ostream* out) { *out << c.header << " " << c.hint; }

// Three parts, a part the file lacks, a group too tall for one screen.
std::string PagedFile() {
    // -P has all its three parts, -M lacks its second, and -TALL names no parts at all, so only
    // its height can split it.
    std::string file =
        "-P  as in a (1 of 3)\r\na1\r\na2\r\n-P2  as in b (2 of 3)\r\nb1\r\n"
        "-P3  as in c (3 of 3)\r\nc1\r\nc2\r\nc3\r\n"
        "-M  as in m (1 of 3)\r\nm1\r\n-M3  as in o (3 of 3)\r\no1\r\n"
        "-TALL  \r\n";
    // More lines than the pages show: the header and t1 to t24 are expected, and t25 to t30 are
    // not.
    for (int i = 1; i <= 30; ++i) file += "t" + std::to_string(i) + "\r\n";
    // A group of one part, on which the paging keys must act as ordinary answers.
    return file + "-OW  \r\ncow\r\n";
}

// Adds to the fixture a way to queue extended keys among typed ones. Tests call TypeKeys first and
// then Browse with no keys of its own.
class PagingTest : public BrowserTest, public testing::WithParamInterface<PageCase> {
protected:
    void TypeKeys(const std::string& keys) {
        // The order must follow the codes given at PageCase::keys, as the code less 1 is the
        // index: \x03 takes entry 2, the Down key.
        constexpr std::uint8_t kScans[] = {scan::kPageDown, scan::kPageUp, scan::kDown, scan::kUp};
        for (const char c : keys) {
            if (c >= 1 && c <= 4) {
                terminal.PressExtended(kScans[c - 1]);
            } else {
                // Enter, letters and the space go in as characters. The space matters here, since
                // on a split group it turns to the next part.
                terminal.Type(std::string(1, c));
            }
        }
    }
};

std::string QuestionRow(const std::string& hint) {
    // 23 blanks and the 29 characters of the question make 52, which leaves 26 of the 78 cells
    // inside the frame: a blank and a hint of at most 25. A longer hint would make the padding
    // below wrap round to a huge count.
    const std::string text =
        std::string(23, ' ') + "Search for another group? Y/N" + (hint.empty() ? "" : " " + hint);
    // The borders are added after the padding is worked out, because each takes several bytes in
    // UTF-8 and would spoil a count made with size().
    return "║" + text + std::string(78 - text.size(), ' ') + "║";
}

TEST_P(PagingTest, KeysTurnThePagesOfASplitGroupAndRingPastItsEnds) {
    folder.Write("OW.1", PagedFile());
    TypeKeys(GetParam().keys);
    EXPECT_FALSE(Browse(""));
    const std::string header = GetParam().header;
    EXPECT_EQ(View().Text(2), "║" + header + std::string(78 - header.size(), ' ') + "║");
    // The row is compared whole, so a hint left over from the page before, or a wrong part number,
    // fails here.
    EXPECT_EQ(View().Text(GetParam().questionRow), QuestionRow(GetParam().hint));
    EXPECT_EQ(terminal.Bells(), GetParam().bells);
}

// In the case with three bells, two PgDn reach part 3, and then PgDn, Down and the space ring once
// each. Where -M2 is missing, its notice takes the part's place and counts as the end: a second
// key the same way rings, and the hint offers only the way back.
INSTANTIATE_TEST_SUITE_P(
    Browser, PagingTest,
    testing::Values(PageCase{"p\r", "-P  as in a (1 of 3)", 5, "PgDn: part 2 of 3", 0},
                    PageCase{"p\r\x01", "-P2  as in b (2 of 3)", 4, "PgUp: 1, PgDn: 3 of 3", 0},
                    PageCase{"p\r\x03 ", "-P3  as in c (3 of 3)", 6, "PgUp: part 2 of 3", 0},
                    PageCase{"p\r\x01\x01\x01\x03 ", "-P3  as in c (3 of 3)", 6,
                             "PgUp: part 2 of 3", 3},
                    PageCase{"p\r\x02\x04", "-P  as in a (1 of 3)", 5, "PgDn: part 2 of 3", 2},
                    PageCase{"p\r  \x02\x04", "-P  as in a (1 of 3)", 5, "PgDn: part 2 of 3", 0},
                    // Letters of a later part open that part.
                    PageCase{"p3\r\x02", "-P2  as in b (2 of 3)", 4, "PgUp: 1, PgDn: 3 of 3", 0},
                    // A part the file lacks ends the paging with its notice, either way.
                    PageCase{"m\r\x01", "No group -M2 in OW.1", 3, "PgUp: part 1 of 3", 0},
                    PageCase{"m\r\x01\x01", "No group -M2 in OW.1", 3, "PgUp: part 1 of 3", 1},
                    PageCase{"m3\r\x02\x02", "No group -M2 in OW.1", 3, "PgDn: part 3 of 3", 1},
                    // 25 of its lines are kept: a header and 21 of them, then the header and 3.
                    PageCase{"tall\r", "-TALL", 24, "PgDn: part 2 of 2", 0},
                    PageCase{"tall\r\x01", "-TALL", 6, "PgUp: part 1 of 2", 0}));

TEST_F(PagingTest, ATallGroupShowsEveryLineKeptOnceOverItsPages) {
    folder.Write("OW.1", PagedFile());
    TypeKeys("tall\r");
    EXPECT_FALSE(Browse(""));
    // The header stands on row 2 of both pages, so the lines proper begin on row 3, and t1 to t21
    // reach row 23.
    EXPECT_EQ(View().Text(3), "║t1" + std::string(76, ' ') + "║");
    EXPECT_EQ(View().Text(23), "║t21" + std::string(75, ' ') + "║");
    // Each Browse starts a new lookup at the index, so the group has to be opened again before
    // PgDn can turn its page.
    TypeKeys("tall\r\x01");
    EXPECT_FALSE(Browse(""));
    EXPECT_EQ(View().Text(3), "║t22" + std::string(75, ' ') + "║");
    // t22 to t24 take rows 3 to 5, so no line is repeated or skipped between the two pages.
    EXPECT_EQ(View().Text(5), "║t24" + std::string(75, ' ') + "║");
}

// Y and every other key keep their meaning on a split group's page; on a
// group of one part the paging keys end the search like any other key.
TEST_F(PagingTest, OtherKeysAnswerTheQuestionAsBefore) {
    folder.Write("OW.1", PagedFile());
    // The answer is given on part 2, to show that it works on a page reached by paging and not
    // just on the first.
    TypeKeys("p\r\x01y");
    EXPECT_FALSE(Browse(""));
    EXPECT_EQ(View().Text(2), "║   Search Letters for (ow)  ║");
    TypeKeys("p\r\x01n");
    EXPECT_TRUE(Browse(""));
    // PgDn, Down and the space on a group of one part: the lookup must return instead of waiting
    // for another key.
    for (const char* key : {"\x01", "\x03", " "}) {
        TypeKeys(std::string("ow\r") + key);
        // The key is printed as a number on failure because two of the three are unprintable
        // codes.
        EXPECT_TRUE(Browse("")) << static_cast<int>(key[0]);
    }
    // The count covers all five lookups above, so a paging key that ends a search must not ring
    // either.
    EXPECT_EQ(terminal.Bells(), 0);
}

TEST_F(BrowserTest, LinesWiderThanTheFrameAreCutAtItsEdgeWithAMark) {
    // 78 characters are exactly the inside of the frame and stay whole. With 79 or 200 the first
    // 77 are kept and the mark takes the last cell. A long line still uses one row, so the tail
    // follows directly.
    folder.Write("OW.1", "-L  \r\n" + std::string(78, 'a') + "\r\n" + std::string(79, 'b') +
                             "\r\n" + std::string(200, 'c') + "\r\ntail\r\n");
    EXPECT_FALSE(Browse("l\r"));
    ExpectScreen({
        "╔══════════════════════════════════════════════════════════════════════════════╗",
        "║-L                                                                            ║",
        "║" + std::string(78, 'a') + "║",
        "║" + std::string(77, 'b') + "»║",
        "║" + std::string(77, 'c') + "»║",
        "║tail                                                                          ║",
        "║                       Search for another group? Y/N                          ║",
        "╚══════════════════════════════════════════════════════════════════════════════╝",
    });
}

// Nothing in a data file acts on the screen: control codes show as their glyphs.
TEST_F(BrowserTest, ControlCodesFromTheFileShowAsGlyphs) {
    // clang-format off
    folder.Write("OW.1",
                 "-\x07" "A  \r\n"
                 "a\x07" "b\tc\n\rd\x1b" "e\x0c" "f\x0bg\x1ch\x1di\x1ej\x1fk\r\n");
    // clang-format on
    EXPECT_FALSE(Browse(""));
    // The control code is kept as part of the entry's name, and only the letter is put in lower
    // case.
    EXPECT_EQ(View().Text(3), "║ -•a                        ║");

    // The typed letter finds the header although a control code stands between it and the dash. In
    // the line below, LF followed by CR does not end the line, as CR LF does: both appear as
    // glyphs within it.
    EXPECT_FALSE(Browse("a\r"));
    ExpectScreen({
        "╔══════════════════════════════════════════════════════════════════════════════╗",
        "║-•A                                                                           ║",
        "║a•b○c◙♪d←e♀f♂g∟h↔i▲j▼k                                                        ║",
        "║                       Search for another group? Y/N                          ║",
        "╚══════════════════════════════════════════════════════════════════════════════╝",
    });
    // The code 7 from the file must be drawn and not sent on as a bell.
    EXPECT_EQ(terminal.Bells(), 0);
}

// ---- Another search ----

TEST_F(BrowserTest, YInEitherCaseShowsTheIndexAgainOnABlackScreen) {
    for (const char* answer : {"y", "Y"}) {
        SCOPED_TRACE(answer);
        const std::string again = std::string("ow\r") + answer;
        // The script ends right after the answer, which leaves the second index on the screen.
        EXPECT_FALSE(Browse(again));
        EXPECT_EQ(View().Text(2), "║   Search Letters for (ow)  ║");
        // The page is cleared in the last colour set: 15 on 0.
        EXPECT_EQ(View().Attributes(25), Runs({{80, 'W'}}));
        // The frame is drawn in its own colour again; only the cells outside it show the bright
        // white that the group page used for Y/N.
        EXPECT_EQ(View().Attributes(1), Runs({{30, 'F'}, {50, 'W'}}));

        // Goes one step further than the lookup above: the second index must accept letters and
        // open a different group, with nothing of the first left in these rows.
        EXPECT_FALSE(Browse(again + "owl\r"));
        EXPECT_EQ(View().Text(2), "║-OWL" + std::string(74, ' ') + "║");
        EXPECT_EQ(View().Text(3), "║owl" + std::string(75, ' ') + "║");
        // After a second group the question must still end the lookup on another answer.
        EXPECT_TRUE(Browse(again + "owl\rn"));
    }
}

TEST_F(BrowserTest, AnyOtherAnswerEndsOnAClearedScreen) {
    // An extended key reaches the answer as the character 0.
    const std::string answers[] = {"n", "N", "\r", "\x1b", " ", std::string(1, '\0')};
    for (const std::string& answer : answers) {
        SCOPED_TRACE(static_cast<int>(answer[0]));
        // Both the joined string and the string_view that Browse takes carry their length, so the
        // NUL in the last answer reaches the script instead of ending the text.
        EXPECT_TRUE(Browse("ow\r" + answer));
        ExpectScreen({});
        // Cleared in 7 on 0, unlike after Y, where the bright white stays: the ending has to set
        // the colour back before it clears.
        EXPECT_EQ(View().Attributes(1), Runs({{80, '.'}}));
        EXPECT_EQ(View().Attributes(25), Runs({{80, '.'}}));
    }
}

TEST_F(BrowserTest, AMissingFileRaises53BeforeAnythingIsDrawn) {
    // The folder holds only OW.1, so no file matches this vowel code.
    app.shell.VowelCode = "UR";
    EXPECT_EQ(RaisedError([&] { Browse(""); }), 53);
    // The screen was blank before the call, so a title or a frame drawn before the file was opened
    // would show up here.
    ExpectScreen({});
}

}  // namespace
}  // namespace quol
