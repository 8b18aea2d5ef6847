/*
 * Checks what the help viewer draws for a topic: frame, shadow, marks, scroll bar, focus and
 * coloured text. Many tests queue keys, run the viewer on a fixture and compare the screen left
 * behind with expected rows of characters and attribute letters. LoadedTopicTest drives the
 * drawing itself: the file is opened, a topic is loaded, its view is started and its frame drawn,
 * and only then are lines drawn, with the view state carried from one draw to the next. The
 * remaining cases hand strings straight to PrintCodedLine and RecolourCodes, where a 0 byte and
 * the attribute after it form a colour code.
 */
#include "helpviewer/topic_window.h"

#include <gtest/gtest.h>

#include <string>

#include "helpreader/help_reader.h"
#include "runtime/handle_files.h"
#include "support/golden_screen.h"
#include "viewer_session.h"

namespace quol::test {
namespace {

using TopicWindowTest = ViewerSession;

TEST_F(TopicWindowTest, FirstTopicHasFrameShadowMarksScrollBarAndFocus) {
    // No Esc is queued, so RunHelp gives false and the topic is still on the screen to compare.
    // Runs ended by Esc give true and put the caller's screen back, which would leave nothing to
    // check here.
    EXPECT_FALSE(RunHelp());
    ExpectRows(View(), RowsFrom(3, kStartWindow));
    // Frame F, text t, links L, focus R (with the cell before the link),
    // scroll arrows a (frame colours swapped), shadow s two columns wide and a
    // row deep; the shadow keeps the caller's characters.
    const Rows attributes = {
        ".........FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF.....",
        ".........Fttttttttttttttttttttttttttttttass...",
        ".........FRRRRRRtttttLLLLtttttttttttttttFss...",
        ".........FttttttttttttttttttttttttttttttFss...",
        ".........FtLLLLLttttttttttttttttttttttttFss...",
        ".........FttttttttttttttttttttttttttttttFss...",
        ".........FttttttttttttttttttttttttttttttFss...",
        ".........FttttttttttttttttttttttttttttttFss...",
        ".........Fttttttttttttttttttttttttttttttass...",
        ".........FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFss...",
        "...........ssssssssssssssssssssssssssssssss...",
    };
    // Screen row 3 is entry 0 of the table: ten rows of window and one of shadow make rows 3 to
    // 13.
    for (int row = 3; row <= 13; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        EXPECT_EQ(View().Attributes(row, 1, 46), attributes[static_cast<std::size_t>(row - 3)]);
    }
    // The focus colour starts at column 11, the cell before the link, but the cursor stands on the
    // link's own first character at column 12.
    const Cursor& cursor = console.Display().cursor;
    EXPECT_EQ(cursor.row, 5);
    EXPECT_EQ(cursor.column, 12);
    EXPECT_TRUE(cursor.visible);
}

TEST_F(TopicWindowTest, PageDownStopsAtTheLastPageWithTheThumbOnTheLastTrackRow) {
    Keys({key::kPageDown});
    EXPECT_FALSE(RunHelp());
    ExpectRows(View(), RowsFrom(3, kStartLastPage));
    // The focus went on to the first link in view.
    EXPECT_EQ(View().Attributes(7, 10, 17), "FRRRRRRt");
    // The other link in view keeps the link colour, and the cell before it stays text: only the
    // focused link is painted one cell early.
    EXPECT_EQ(View().Attributes(10, 10, 17), "FtLLLLLt");
}

TEST_F(TopicWindowTest, PageUpFromTheLastPageReturnsToTheFirst) {
    Keys({key::kPageDown, key::kPageUp});
    EXPECT_FALSE(RunHelp());
    ExpectRows(View(), RowsFrom(3, kStartWindow));
}

struct ScrollCase {
    const char* name;
    std::vector<KeyStroke> keys;
    Rows textRows;  // rows 4 to 11
};

class OneLineScrollTest : public ViewerSession, public testing::WithParamInterface<ScrollCase> {};

// Omega has 12 lines and no links: Down and Up scroll one line each, within
// lines 1 to 12; the thumb is on row 5 + (5 x (TopLine - 1)) div 4.
TEST_P(OneLineScrollTest, ScrollsWithinTheTopic) {
    // Only rows 4 to 11, the eight text rows inside the frame, are compared.
    const ScrollCase& c = GetParam();
    Keys(c.keys);
    EXPECT_FALSE(RunHelp(topic::kOmega));
    ExpectRows(View(), RowsFrom(4, c.textRows, 11));
}

// TopLine 1 puts the thumb on row 5 + 0 = 5, the first track row below the up arrow on row 4.
const Rows kOmegaFrom1 = {
    "         ║omega line 1                  ↑", "         ║omega line 2                  █",
    "         ║omega line 3                  ░", "         ║omega line 4                  ░",
    "         ║omega line 5                  ░", "         ║omega line 6                  ░",
    "         ║omega line 7                  ░", "         ║omega line 8                  ↓",
};
// TopLine 2 gives 5 + (5 x 1) div 4 = 6; the division drops the remainder.
const Rows kOmegaFrom2 = {
    "         ║omega line 2                  ↑", "         ║omega line 3                  ░",
    "         ║omega line 4                  █", "         ║omega line 5                  ░",
    "         ║omega line 6                  ░", "         ║omega line 7                  ░",
    "         ║omega line 8                  ░", "         ║omega line 9                  ↓",
};
// The last possible TopLine is 12 - 8 + 1 = 5, which gives row 5 + 20 div 4 = 10, right above the
// down arrow.
const Rows kOmegaFrom5 = {
    "         ║omega line 5                  ↑", "         ║omega line 6                  ░",
    "         ║omega line 7                  ░", "         ║omega line 8                  ░",
    "         ║omega line 9                  ░", "         ║omega line 10                 ░",
    "         ║omega line 11                 █", "         ║omega line 12                 ↓",
};

// Six Downs would take TopLine from 1 to 7; the first four reach 5 and the last two must change
// nothing.
INSTANTIATE_TEST_SUITE_P(Omega, OneLineScrollTest,
                         testing::Values(ScrollCase{"DownOneLine", {key::kDown}, kOmegaFrom2},
                                         ScrollCase{
                                             "DownThenUp", {key::kDown, key::kUp}, kOmegaFrom1},
                                         ScrollCase{"UpStopsAtLineOne", {key::kUp}, kOmegaFrom1},
                                         ScrollCase{"DownStopsWithTheLastLineInView",
                                                    {key::kDown, key::kDown, key::kDown, key::kDown,
                                                     key::kDown, key::kDown},
                                                    kOmegaFrom5}),
                         [](const auto& info) { return std::string(info.param.name); });

// Reading the fixture with the reader, without the viewer loop.
class LoadedTopicTest : public ViewerSession {
protected:
    // A constructor cannot use the ASSERT macros, since they return from the function, so the
    // result is kept in status and Load checks it.
    LoadedTopicTest() { status = OpenHelpFile(kFixtureName, 1, document); }

    // Fills topic, lineTable and links, which Draw depends on, so it must come before the first
    // Draw. It may be called again to change to another topic of the same open document. A failed
    // assertion leaves it before the view is started or the frame drawn.
    void Load(std::int16_t number) {
        ASSERT_EQ(status, kStatusOk);
        ASSERT_EQ(LoadTopic(document, number, topic, lineTable, links), kStatusOk);
        StartLoadedTopic(topic, view);
        DrawTopicFrame(console, topic, view);
    }
    ~LoadedTopicTest() override {
        // After a failed open there may be no handle to close.
        if (document.FileHandle != kNoHandle) CloseHandle(document.FileHandle);
    }

    // Asks for a top line, which may lie outside the topic: DrawTopicLines corrects view.TopLine
    // itself. The corrected value is then noted as DrawnTopLine, so the next call can tell a step
    // of one line from a jump. Noting the requested value instead would record a position that was
    // never on the screen.
    void Draw(std::int16_t topLine) {
        view.TopLine = topLine;
        DrawTopicLines(console, document, topic, view, lineTable);
        view.DrawnTopLine = view.TopLine;
    }

    HelpDocument document{};
    std::int16_t status = kStatusOk;
    // Shares its name with the scope in topic::kOmega. Both work side by side, because a name
    // before :: is looked up without regard to variables.
    HelpTopic topic{};
    ViewerState view{};
    LineTable lineTable{};
    LinkArray links{};
};

TEST_F(LoadedTopicTest, ALineOfScrollShiftsTheRowsAndDrawsOnlyTheUncoveredLine) {
    Load(topic::kOmega);
    Draw(2);
    // Marks that only a row shift carries along: a full redraw would wipe them.
    console.Display().grid.At(6, 30) = MakeCell('x', 0x17);
    Draw(3);
    EXPECT_EQ(CellCharacter(console.Display().grid.At(5, 30)), 'x');
    EXPECT_EQ(View().Text(11), "         ║omega line 10                 ↓");
    // The step back moves the mark down to row 6 again and uncovers the top row.
    Draw(2);
    EXPECT_EQ(CellCharacter(console.Display().grid.At(6, 30)), 'x');
    EXPECT_EQ(View().Text(4), "         ║omega line 2                  ↑");
    // A jump of two lines redraws every row.
    Draw(4);
    EXPECT_EQ(View().Text(6), "         ║omega line 6                  ░");
}

TEST_F(LoadedTopicTest, TopLineIsClampedToTheTopic) {
    Load(topic::kOmega);
    Draw(40);
    EXPECT_EQ(view.TopLine, 5);
    Draw(-3);
    EXPECT_EQ(view.TopLine, 1);
    Load(topic::kAlpha);  // two lines in a five-row window
    Draw(2);
    EXPECT_EQ(view.TopLine, 1);
    EXPECT_FALSE(view.ScrollBarShown);
}

struct FrameCase {
    std::int16_t topic;
    Rows rows;  // rows 5 to 7
};

class FrameStyleTest : public ViewerSession, public testing::WithParamInterface<FrameCase> {};

// Windows at column 5, row 5, one text row, without shadow. A mark needs the
// three cells between the corners, so the window of width 3 has no down mark.
TEST_P(FrameStyleTest, DrawsTheStyleAndTheMarksThatFit) {
    EXPECT_FALSE(RunHelp(GetParam().topic));
    ExpectRows(View(), RowsFrom(5, GetParam().rows));
    // Nothing may be drawn above the window.
    ExpectRows(View(), RowsFrom(1, {}, 4));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Styles, FrameStyleTest,
    testing::Values(FrameCase{topic::kFrameSingle, {"    ┌────┐", "    │abcd│", "    └────┘"}},
                    FrameCase{topic::kFrameDoubleHorizontal,
                              {"    ╒════╕", "    │abcd│", "    ╘════╛"}},
                    FrameCase{topic::kFrameDoubleVertical,
                              {"    ╓────╖", "    ║abcd║", "    ╙────╜"}},
                    FrameCase{topic::kFrameChar, {"    ******", "    *abcd*", "    ******"}},
                    FrameCase{topic::kNarrow, {"    ╔═══╗", "    ║abc║", "    ╚═══╝"}},
                    FrameCase{topic::kMarked, {"    ╔════╗", "    ║abcd║", "    ╚ ▼ ═╝"}}));
// clang-format on

// The painted run starts one cell before the link: for a link in the first
// column that is the frame's edge, whose character stays.
TEST_F(TopicWindowTest, AFocusedLinkInTheFirstColumnAlsoColoursTheFrameCellBeforeIt) {
    EXPECT_FALSE(RunHelp(topic::kGamma));
    EXPECT_EQ(View().Text(4), "         ║Edge at column one            ║");
    // The link Edge covers columns 11 to 14, so the focus colour runs from the frame at column 10
    // to 14.
    EXPECT_EQ(View().Attributes(4, 10, 16), "RRRRRtt");
}

// Texts with colour codes are given with a byte count, because a plain literal would stop at the 0
// byte. Their literals are split after the attribute where the next letter would otherwise be read
// as another hex digit.
struct CodedLineCase {
    const char* name;
    std::string text;
    int width;
    std::string shown;       // the width's cells
    // The g is attribute 32, the code of a space. A 0 that ends the text takes the first padding
    // space as its attribute, so the cells after it turn to 32.
    std::string attributes;  // one letter a cell: b base 31, n 14, g 32
};

class PrintCodedLineTest : public ViewerSession,
                           public testing::WithParamInterface<CodedLineCase> {};

TEST_P(PrintCodedLineTest, PrintsTheWidthWithTheCodesColours) {
    const CodedLineCase& c = GetParam();
    console.MoveCursor(3, 11);
    PrintCodedLine(console, c.text, c.width, 31);
    const Legend legend = {{31, 'b'}, {14, 'n'}, {32, 'g'}, {0x02, '.'}};
    const auto width = static_cast<std::size_t>(c.width);
    const std::string row = ScreenView(console.Display(), legend).Attributes(3);
    // The text starts at column 11, index 10 of the 80-column row.
    EXPECT_EQ(row.substr(10, width), c.attributes);
    // The 70 - width cells to the right must keep attribute 02: neither the padding nor a later
    // colour code may spill past the width.
    EXPECT_EQ(row.substr(10 + width), std::string(70 - width, '.'));
    EXPECT_EQ(View().Glyphs(3).substr(10, width), c.shown);
    // Printing leaves the cursor where it was, so a caller has to move it before the next line.
    EXPECT_EQ(console.Display().cursor.column, 11);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintCodedLineTest,
    testing::Values(
        CodedLineCase{"CodeInTheMiddle", std::string("ab\0\x0E" "cd", 6), 6, "abcd  ", "bbnnnn"},
        CodedLineCase{"NoCodesPadsWithSpaces", "abc", 5, "abc  ", "bbbbb"},
        CodedLineCase{"LongerTextIsCut", "abcdefgh", 4, "abcd", "bbbb"},
        CodedLineCase{"CodeBeyondTheWidthChangesNothing", std::string("abcde\0\x0E" "f", 8), 4,
                      "abcd", "bbbb"},
        CodedLineCase{"RunEndingAtTheLastColumn", std::string("\0\x0E" "abcd\0\x1F", 6), 4,
                      "abcd", "nnnn"},
        CodedLineCase{"CodeRightAfterTheWidth", std::string("ab\0\x0E" "cd\0\x1F" "ef", 8), 4,
                      "abcd", "bbnn"},
        CodedLineCase{"LoneZeroAtTheEndTakesASpaceAsItsColour", std::string("ab\0", 3), 5,
                      "ab   ", "bbggg"},
        CodedLineCase{"TwoCodesInARow", std::string("a\0\x1F\0\x0E" "b", 6), 3, "ab ", "bnn"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(TopicWindowTest, ACodedLineStopsAtTheScreensRightEdge) {
    // Columns 75 to 80 hold six cells, so a to f appear and the other four letters are dropped,
    // not wrapped to row 4.
    console.MoveCursor(3, 75);
    PrintCodedLine(console, "abcdefghij", 10, 31);
    EXPECT_EQ(View().Glyphs(3).substr(74), "abcdef");
    EXPECT_EQ(View().Text(4), "");
}

struct RecolourCase {
    const char* name;
    std::string text;
    std::string recoloured;
    // A letter as the colour keeps the expected strings readable; only the last case replaces it,
    // with 0.
    int linkColor = 'L';
};

class RecolourCodesTest : public testing::TestWithParam<RecolourCase> {};

// Text colour 'T'.
TEST_P(RecolourCodesTest, AlternatesLinkAndTextColour) {
    // The new colour depends on a code's place in the line, not on its old attribute: the first,
    // third and so on get the link colour, the others the text colour. The scan must step over
    // each attribute byte. In 0 0 a 0 5 the second 0 belongs to the first code; taken as a code of
    // its own it would overwrite the a.
    EXPECT_EQ(RecolourCodes(GetParam().text, GetParam().linkColor, 'T'), GetParam().recoloured);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, RecolourCodesTest,
    testing::Values(
        RecolourCase{"FourCodes", std::string("\0\x01" "a\0\x02" "b\0\x03" "c\0\x04" "d", 12),
                     std::string("\0L" "a\0T" "b\0L" "c\0T" "d", 12)},
        RecolourCase{"NoCodes", "plain", "plain"},
        RecolourCase{"AttributeByteLastInTheLine", std::string("ab\0\x01", 4),
                     std::string("ab\0L", 4)},
        RecolourCase{"ZeroLastInTheLineStays", std::string("\0\x01" "ab\0", 5),
                     std::string("\0L" "ab\0", 5)},
        RecolourCase{"ZeroAsAttributeIsNotACode", std::string("\0\0" "a\0\x05", 5),
                     std::string("\0L" "a\0T", 5)},
        // The written 0 is the attribute of the code before, as PrintCodedLine reads it.
        RecolourCase{"LinkColourZeroKeepsTheText", std::string("\0\x01" "a\0\x02" "b", 7),
                     std::string("\0\0" "a\0T" "b", 7), 0}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace quol::test
