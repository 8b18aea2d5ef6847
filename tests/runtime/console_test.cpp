/*
 * Checks a text console of 25 rows by 80 columns: where text lands and wraps, how rows 1 to 24
 * scroll while row 25 stays, and how control codes, colours, cursor moves, keys and pauses behave.
 * A test gets a new console on a scripted terminal, sets up cells and cursor, makes a call and
 * compares the grid and the cursor. Key and pause tests script keys with delays and read the
 * scripted clock, so hours pass without real waiting. Refused arguments raise error 5 and must
 * leave the state as it was.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "console_fixture.h"
#include "runtime/console.h"
#include "runtime/errors.h"
#include "support/raised_error.h"

namespace quol::test {
namespace {

using namespace std::chrono_literals;

std::string Shown(std::optional<int> value) {
    return value ? std::to_string(*value) : std::string("omitted");
}

// ---- Writing text: the fit rule and the pending-wrap column ----

struct FitCase {
    const char* name;
    int startColumn;  // 81: the pending-wrap position
    int length;
    int firstRow, firstColumn;  // where the first character lands
    int endRow, endColumn;      // the raw cursor afterwards (81: pending wrap)
};

class FitRuleTest : public ConsoleTest, public ::testing::WithParamInterface<FitCase> {};

// Text moves to the next row as a whole when it does not fit the rest of its row. Ten characters
// from column 75 would reach 84, so they start at column 1 of row 6 and leave the cursor at 11;
// from 71 they reach 80 exactly and leave it at 81.
TEST_P(FitRuleTest, TextStartsWhereTheRuleSays) {
    const FitCase& c = GetParam();
    // Sets the cursor directly, since MoveCursor refuses column 81.
    PlaceCursor(5, c.startColumn);
    console.WriteText(std::string(static_cast<std::size_t>(c.length), 'x'));
    EXPECT_EQ(View().Codes(c.firstRow, c.firstColumn, c.firstColumn), "x");
    if (c.firstColumn > 1) {
        EXPECT_EQ(View().Codes(c.firstRow, c.firstColumn - 1, c.firstColumn - 1), " ");
    }
    EXPECT_EQ(cursor().row, c.endRow);
    EXPECT_EQ(cursor().column, c.endColumn);
}

INSTANTIATE_TEST_SUITE_P(
    Console, FitRuleTest,
    ::testing::Values(FitCase{"TooLongMovesToNextRow", 75, 10, 6, 1, 6, 11},
                      FitCase{"ExactFitEndsInPendingWrap", 71, 10, 5, 71, 5, 81},
                      FitCase{"OneCharacterFitsColumn80", 80, 1, 5, 80, 5, 81},
                      FitCase{"TwoCharactersFromColumn80Move", 80, 2, 6, 1, 6, 3},
                      FitCase{"PendingWrapHasNoRoom", 81, 1, 6, 1, 6, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsoleTest, TextFromColumn1LongerThanARowWrapsOntoTheNextRow) {
    console.MoveCursor(5, 1);
    // A text of 82 characters is longer than a row, and a new row would give no more room, so it
    // starts where it is and wraps.
    console.WriteText(std::string(80, 'a') + "bc");
    EXPECT_EQ(View().Codes(5), std::string(80, 'a'));
    EXPECT_EQ(View().Codes(6), FullRow("bc"));
}

struct PendingWrapCase {
    int row;
    int expectedRow;
};
// GoogleTest finds PrintTo through the argument's type, so it has to stay in the same namespace as
// the struct. Without it a failure shows the parameter as raw bytes.
void PrintTo(const PendingWrapCase& c, std::ostream* out) { *out << "row " << c.row; }

class PendingWrapPositionTest : public ConsoleTest,
                                public ::testing::WithParamInterface<PendingWrapCase> {};

// Ten characters from column 71 fill the row and leave the wrap pending. The reported position is
// where the next character will go: row 6 after row 5, but row 24 after 24, where the screen
// scrolls first, and row 24 after 25 as well.
TEST_P(PendingWrapPositionTest, ReportsWhereTheNextCharacterGoes) {
    PlaceCursor(GetParam().row, 71);
    console.WriteText("0123456789");
    ASSERT_EQ(cursor().column, kPendingWrapColumn);
    EXPECT_EQ(cursor().row, GetParam().row) << "the raw cursor stays on its row";
    EXPECT_EQ(console.CursorRow(), GetParam().expectedRow);
    EXPECT_EQ(console.CursorColumn(), 1);
}

INSTANTIATE_TEST_SUITE_P(Console, PendingWrapPositionTest,
                         ::testing::Values(PendingWrapCase{1, 2}, PendingWrapCase{5, 6},
                                           PendingWrapCase{23, 24}, PendingWrapCase{24, 24},
                                           PendingWrapCase{25, 24}));

// The last cell of the screen is still an ordinary position: no wrap is pending, so row 25 is
// reported and not 24.
TEST_F(ConsoleTest, CursorRowAndColumnOutsidePendingWrapAreTheCursor) {
    console.MoveCursor(25, 80);
    EXPECT_EQ(console.CursorRow(), 25);
    EXPECT_EQ(console.CursorColumn(), 80);
}

TEST_F(ConsoleTest, WriteLineOfAFullRowMovesDownOnlyOneRow) {
    LetterEveryRow();
    console.MoveCursor(5, 1);
    // The full row leaves a wrap pending, and the line end uses it up instead of adding a second
    // one, so the cursor is on row 6 and not 7.
    console.WriteLine(std::string(80, 'x'));
    EXPECT_EQ(cursor().row, 6);
    EXPECT_EQ(cursor().column, 1);
    EXPECT_EQ(View().Codes(6), std::string(80, 'F')) << "row 6 untouched";
}

TEST_F(ConsoleTest, WriteLineOfEmptyTextWritesOnlyALineEnd) {
    LetterEveryRow();
    console.MoveCursor(7, 30);
    console.WriteLine("");
    EXPECT_EQ(cursor().row, 8);
    EXPECT_EQ(cursor().column, 1);
    EXPECT_EQ(View().Codes(7), std::string(80, 'G'));
}

// ---- Line ends scroll rows 1-24, never row 25 ----

struct ScrollCase {
    const char* name;
    int startRow;
};

class LineEndScrollTest : public ConsoleTest, public ::testing::WithParamInterface<ScrollCase> {};

// Before the scroll rows 1 to 25 hold A to Y. Moving up by one puts B on row 1 and X on row 23,
// row 24 becomes blank, and Y stays on row 25. A line end on row 25 scrolls the same way and
// leaves the cursor on row 24.
TEST_P(LineEndScrollTest, ScrollsTheTextViewAndKeepsRow25) {
    LetterEveryRow(0x07);
    console.SetColor(2, 4);
    console.MoveCursor(GetParam().startRow, 10);
    console.WriteLine("");
    EXPECT_EQ(cursor().row, 24);
    EXPECT_EQ(cursor().column, 1);
    EXPECT_EQ(View().Codes(1), std::string(80, 'B'));
    EXPECT_EQ(View().Codes(23), std::string(80, 'X'));
    EXPECT_EQ(View().Codes(24), std::string(80, ' '));
    EXPECT_EQ(CellAttribute(At(24, 1)), 0x42) << "the new row takes the current colours";
    EXPECT_EQ(View().Codes(25), std::string(80, 'Y'));
    EXPECT_EQ(CellAttribute(At(25, 1)), 0x07);
}

INSTANTIATE_TEST_SUITE_P(Console, LineEndScrollTest,
                         ::testing::Values(ScrollCase{"FromRow24", 24},
                                           ScrollCase{"FromRow25", 25}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsoleTest, TextRunningOffRow25ContinuesOnRow24AfterAScroll) {
    LetterEveryRow();
    console.MoveCursor(25, 1);
    // The 80 z's fill row 25 and the wrap waits; the ! then scrolls rows 1 to 24 and lands on row
    // 24, so X, once on 24, is found on 23.
    console.WriteText(std::string(80, 'z') + "!");
    EXPECT_EQ(View().Codes(25), std::string(80, 'z'));
    EXPECT_EQ(View().Codes(24), FullRow("!"));
    EXPECT_EQ(View().Codes(23), std::string(80, 'X'));
}

TEST_F(ConsoleTest, LineEndAboveTheBottomDoesNotScroll) {
    LetterEveryRow();
    console.MoveCursor(23, 1);
    console.WriteLine("");
    EXPECT_EQ(cursor().row, 24);
    EXPECT_EQ(View().Codes(1), std::string(80, 'A'));
}

// ---- Control characters ----

struct ControlCase {
    const char* name;
    std::string text;
    int startRow, startColumn;
    int endRow, endColumn;
    int bells;
};

class ControlCharacterTest : public ConsoleTest, public ::testing::WithParamInterface<ControlCase> {
protected:
    void SetUp() override {
        // A dot matches none of the codes under test, so a cell equal to the code can come only
        // from the console having written it.
        for (Cell& cell : console.Display().grid.Cells()) cell = MakeCell('.', 0x07);
    }
};

TEST_P(ControlCharacterTest, ActsWithoutWritingItsCode) {
    const ControlCase& c = GetParam();
    PlaceCursor(c.startRow, c.startColumn);
    console.WriteText(c.text);
    EXPECT_EQ(cursor().row, c.endRow);
    EXPECT_EQ(cursor().column, c.endColumn);
    EXPECT_EQ(terminal.Bells(), c.bells);
    const int column = std::min(c.startColumn, kScreenColumns);
    EXPECT_NE(CellCharacter(At(c.startRow, column)), static_cast<std::uint8_t>(c.text[0]));
}

// A line feed and a carriage return alike act as a whole line end. The cursor codes stop at the
// edges, and from row 25 both Up and Down lead to row 24, since Down keeps to rows 1 to 24.
INSTANTIATE_TEST_SUITE_P(
    Console, ControlCharacterTest,
    ::testing::Values(ControlCase{"Bell", "\x07", 5, 10, 5, 10, 1},
                      ControlCase{"LineFeed", "\x0A", 5, 10, 6, 1, 0},
                      ControlCase{"CarriageReturn", "\x0D", 5, 10, 6, 1, 0},
                      ControlCase{"Home", "\x0B", 5, 10, 1, 1, 0},
                      ControlCase{"Right", "\x1C", 5, 10, 5, 11, 0},
                      ControlCase{"RightStopsAtColumn80", "\x1C", 5, 80, 5, 80, 0},
                      ControlCase{"Left", "\x1D", 5, 10, 5, 9, 0},
                      ControlCase{"LeftStopsAtColumn1", "\x1D", 5, 1, 5, 1, 0},
                      ControlCase{"Up", "\x1E", 5, 10, 4, 10, 0},
                      ControlCase{"UpStopsAtRow1", "\x1E", 1, 10, 1, 10, 0},
                      ControlCase{"UpFromRow25GoesToRow24", "\x1E", 25, 10, 24, 10, 0},
                      ControlCase{"Down", "\x1F", 5, 10, 6, 10, 0},
                      ControlCase{"DownStaysInTheTextView", "\x1F", 24, 10, 24, 10, 0},
                      ControlCase{"DownFromRow25StaysInTheTextView", "\x1F", 25, 10, 24, 10, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct TabCase {
    int startColumn;
    int endColumn;
};
void PrintTo(const TabCase& c, std::ostream* out) { *out << "from column " << c.startColumn; }

class TabTest : public ConsoleTest, public ::testing::WithParamInterface<TabCase> {};

// Tab stops lie at columns 1, 9, 17 and so on, eight apart. From 10 the tab writes seven blanks
// and stops at 17; from 9, itself a stop, it goes a full eight; from 73 it fills the row and
// leaves the wrap pending at 81.
TEST_P(TabTest, WritesSpacesToTheNextTabStop) {
    for (Cell& cell : console.Display().grid.Cells()) cell = MakeCell('.', 0x07);
    console.SetColor(14, 1);
    PlaceCursor(5, GetParam().startColumn);
    console.WriteText("\t");
    EXPECT_EQ(cursor().row, 5);
    EXPECT_EQ(cursor().column, GetParam().endColumn);
    for (int column = GetParam().startColumn; column < GetParam().endColumn; ++column) {
        EXPECT_EQ(At(5, column), MakeCell(' ', 0x1E)) << "column " << column;
    }
    if (GetParam().endColumn <= kScreenColumns) {
        const int stop = GetParam().endColumn;
        EXPECT_EQ(View().Codes(5, stop, stop), ".") << "nothing past the stop";
    }
}

INSTANTIATE_TEST_SUITE_P(Console, TabTest,
                         ::testing::Values(TabCase{1, 9}, TabCase{9, 17}, TabCase{10, 17},
                                           TabCase{16, 17}, TabCase{73, 81}));

TEST_F(ConsoleTest, FormFeedClearsTheScreen) {
    LetterEveryRow();
    console.SetColor(7, 1);
    console.MoveCursor(9, 9);
    // Text after the form feed goes on in the cleared screen, from row 1, column 1. The o is no
    // hex digit, so it ends the escape.
    console.WriteText("\x0Cok");
    EXPECT_EQ(View().Codes(1), FullRow("ok"));
    EXPECT_EQ(View().Codes(25), std::string(80, ' '));
    EXPECT_EQ(CellAttribute(At(25, 80)), 0x17);
}

TEST_F(ConsoleTest, OtherCodesAreWrittenAsGlyphs) {
    // Built from single characters so that the NUL counts as one; a string literal would be read
    // just up to it. Seven glyphs move the cursor to column 8.
    const std::string glyphs{'\x00', '\x08', '\x1B', '\x7F', '\x01', '\x06', '\xFF'};
    console.MoveCursor(3, 1);
    console.WriteText(glyphs);
    EXPECT_EQ(View().Codes(3), FullRow(glyphs));
    EXPECT_EQ(cursor().column, 8);
    EXPECT_EQ(terminal.Bells(), 0);
}

// ---- ClearScreen and colours ----

TEST_F(ConsoleTest, ClearScreenFillsEveryRowInTheCurrentColoursAndHomesTheCursor) {
    LetterEveryRow();
    console.SetColor(14, 4);
    console.MoveCursor(12, 40, 0);
    console.ClearScreen();
    for (Cell cell : console.Display().grid.Cells()) ASSERT_EQ(cell, MakeCell(' ', 0x4E));
    EXPECT_EQ(cursor().row, 1);
    EXPECT_EQ(cursor().column, 1);
    EXPECT_FALSE(cursor().visible) << "visibility is not ClearScreen's business";
    console.WriteText("x");
    EXPECT_EQ(At(1, 1), MakeCell('x', 0x4E)) << "colours unchanged";
}

struct ColourCase {
    int fg, bg;
    std::uint8_t attribute;
};
void PrintTo(const ColourCase& c, std::ostream* out) { *out << c.fg << " on " << c.bg; }

class ColourTest : public ConsoleTest, public ::testing::WithParamInterface<ColourCase> {};

// The low four bits hold the foreground, the next three the background and the top bit the blink.
// 20 on 3 is 4 blinking on 3: 0x80 + 0x30 + 0x04 = 0xB4.
TEST_P(ColourTest, NewCellsGetTheAttributeOfTheColours) {
    console.SetColor(GetParam().fg, GetParam().bg);
    console.WriteText("x");
    EXPECT_EQ(CellAttribute(At(1, 1)), GetParam().attribute);
}

INSTANTIATE_TEST_SUITE_P(
    Console, ColourTest,
    ::testing::Values(ColourCase{7, 0, 0x07}, ColourCase{15, 1, 0x1F}, ColourCase{0, 7, 0x70},
                      ColourCase{12, 1, 0x1C},
                      ColourCase{15, 9, 0x1F},  // background 8-15 look like 0-7
                      ColourCase{0, 15, 0x70}, ColourCase{16, 0, 0x80},  // 16-31 blink
                      ColourCase{20, 3, 0xB4}, ColourCase{31, 15, 0xFF}));

TEST_F(ConsoleTest, SetColorKeepsAnOmittedArgumentAndTheCellsAlreadyWritten) {
    console.SetColor(10, 2);
    console.WriteText("a");
    console.SetColor(std::nullopt, 5);
    console.WriteText("b");
    console.SetColor(3);
    console.WriteText("c");
    // 10 on 2 gives 0x2A; a new background of 5 makes it 0x5A, and a new foreground of 3 makes it
    // 0x53 while the 5 stays.
    EXPECT_EQ(CellAttribute(At(1, 1)), 0x2A);
    EXPECT_EQ(CellAttribute(At(1, 2)), 0x5A);
    EXPECT_EQ(CellAttribute(At(1, 3)), 0x53);
}

struct BadColour {
    std::optional<int> fg, bg;
};
void PrintTo(const BadColour& c, std::ostream* out) {
    *out << Shown(c.fg) << " on " << Shown(c.bg);
}

class BadColourTest : public ConsoleTest, public ::testing::WithParamInterface<BadColour> {};

TEST_P(BadColourTest, RaisesError5AndKeepsTheColours) {
    console.SetColor(4, 2);
    EXPECT_EQ(RaisedError([&] { console.SetColor(GetParam().fg, GetParam().bg); }), 5);
    // Both arguments have to be checked before either is stored: with 7 and 16 the good foreground
    // would otherwise give 0x27.
    EXPECT_EQ(console.Attribute(), 0x24);
}

INSTANTIATE_TEST_SUITE_P(Console, BadColourTest,
                         ::testing::Values(BadColour{32, 0}, BadColour{7, 16}, BadColour{-1, 0},
                                           BadColour{7, -1}, BadColour{32, std::nullopt},
                                           BadColour{std::nullopt, 16}, BadColour{7, 256}));

// ---- MoveCursor ----

TEST_F(ConsoleTest, MoveCursorAcceptsTheWholeScreenAndKeepsOmittedValues) {
    console.MoveCursor(25, 1);
    EXPECT_EQ(cursor().row, 25);
    console.MoveCursor(1, 80);
    EXPECT_EQ(cursor().column, 80);
    console.MoveCursor(std::nullopt, 7);
    EXPECT_EQ(cursor().row, 1);
    EXPECT_EQ(cursor().column, 7);
    console.MoveCursor(9, std::nullopt);
    EXPECT_EQ(cursor().row, 9);
    EXPECT_EQ(cursor().column, 7);
}

TEST_F(ConsoleTest, MoveCursorWithOnlyVisibilityChangesNothingElse) {
    console.MoveCursor(4, 6, 0);
    EXPECT_FALSE(cursor().visible);
    console.MoveCursor(std::nullopt, std::nullopt, 1);
    EXPECT_TRUE(cursor().visible);
    EXPECT_EQ(cursor().row, 4);
    EXPECT_EQ(cursor().column, 6);
    console.MoveCursor(10, 10);
    EXPECT_TRUE(cursor().visible) << "only the third argument changes visibility";
}

struct BadMove {
    std::optional<int> row, column, visible;
};
void PrintTo(const BadMove& m, std::ostream* out) {
    *out << Shown(m.row) << ", " << Shown(m.column) << ", " << Shown(m.visible);
}

class BadMoveTest : public ConsoleTest, public ::testing::WithParamInterface<BadMove> {};

TEST_P(BadMoveTest, RaisesError5AndLeavesTheCursor) {
    console.MoveCursor(12, 34, 1);
    const BadMove& m = GetParam();
    // A good row, column or visibility next to a bad one must not take effect: {5, 5, 3} may not
    // move the cursor, and row 26 with visibility 0 may not hide it.
    EXPECT_EQ(RaisedError([&] { console.MoveCursor(m.row, m.column, m.visible); }), 5);
    EXPECT_EQ(cursor().row, 12);
    EXPECT_EQ(cursor().column, 34);
    EXPECT_TRUE(cursor().visible);
}

INSTANTIATE_TEST_SUITE_P(
    Console, BadMoveTest,
    ::testing::Values(BadMove{26, 1, std::nullopt}, BadMove{0, 1, std::nullopt},
                      BadMove{1, 81, std::nullopt}, BadMove{1, 0, std::nullopt},
                      BadMove{256, 1, std::nullopt}, BadMove{-1, 1, std::nullopt}, BadMove{1, 1, 2},
                      BadMove{1, 1, -1}, BadMove{5, 81, std::nullopt}, BadMove{30, 5, std::nullopt},
                      BadMove{5, 5, 3}, BadMove{std::nullopt, 81, 0},
                      BadMove{26, std::nullopt, 0}));

// ---- Keys ----

TEST_F(ConsoleTest, ReadKeysGivesOneCharacterPerKeyAndZeroForExtendedKeys) {
    PressKeys("ab");
    terminal.PressExtended(scan::kUp);
    PressKeys("\r");
    // The Up key counts as one of the four and gives a lone zero, without its scan code. The
    // length of 4 keeps the NUL and the text after it in the expected string.
    EXPECT_EQ(console.ReadKeys(4), std::string("ab\0\r", 4));
    EXPECT_EQ(console.ReadKeys(0), "");
    EXPECT_EQ(RaisedError([&] { console.ReadKeys(-1); }), 5);
}

TEST_F(ConsoleTest, ReadKeysWaitsForLateKeys) {
    PressKeys("a");
    terminal.Type("b", 2s);
    EXPECT_EQ(console.ReadKeys(2), "ab");
    // The scripted clock stands at the moment b arrived, so the read waited for it and no longer.
    EXPECT_EQ(terminal.clock().Now(), Elapsed{2s});
}

TEST_F(ConsoleTest, PollKeyGivesExtendedKeysAsZeroAndScanCode) {
    terminal.PressExtended(scan::kUp);
    PressKeys("q");
    // Unlike ReadKeys, PollKey hands over the scan code, 0x48 for Up, so the result has two
    // characters.
    EXPECT_EQ(console.PollKey(), std::string("\0\x48", 2));
    EXPECT_EQ(console.PollKey(), "q");
}

TEST_F(ConsoleTest, PollKeyReturnsAtOnceWhenNoKeyIsWaiting) {
    terminal.Type("z", 1s);
    EXPECT_EQ(console.PollKey(), "");
    EXPECT_EQ(terminal.clock().Now(), Elapsed{0});
    EXPECT_EQ(console.ReadKeys(1), "z") << "the key was not taken";
    EXPECT_EQ(terminal.clock().Now(), Elapsed{1s});
}

// New text goes in before each of the three calls, so a call that did not show the screen would
// leave the terminal with an older grid.
TEST_F(ConsoleTest, EveryWaitShowsTheScreenFirst) {
    console.WriteText("drawn");
    PressKeys("k");
    console.ReadKeys(1);
    EXPECT_EQ(terminal.Shown().grid, console.Display().grid);
    console.WriteText(" more");
    console.PollKey();
    EXPECT_EQ(terminal.Shown().grid, console.Display().grid);
    console.WriteText(" again");
    console.PauseSeconds(1);
    EXPECT_EQ(terminal.Shown().grid, console.Display().grid);
}

// ---- PauseSeconds ----

struct PauseCase {
    std::int64_t seconds;
    std::int64_t ticks;
};
void PrintTo(const PauseCase& c, std::ostream* out) { *out << c.seconds << " s"; }

class PauseTest : public ConsoleTest, public ::testing::WithParamInterface<PauseCase> {};

// A second is 18.2 ticks, compared here as whole ticks: 3 seconds are 54.6, so 55, and 2 are 36.4,
// so 36. 131071 seconds is the longest pause that is timed.
TEST_P(PauseTest, WaitsEighteenTicksASecondPlusAFifth) {
    console.PauseSeconds(GetParam().seconds);
    EXPECT_EQ(TicksWaited(), GetParam().ticks);
}

INSTANTIATE_TEST_SUITE_P(Console, PauseTest,
                         ::testing::Values(PauseCase{1, 18}, PauseCase{2, 36}, PauseCase{3, 55},
                                           PauseCase{5, 91}, PauseCase{10, 182},
                                           PauseCase{131071, 18 * 131071 + 26214}));

TEST_F(ConsoleTest, AKeyEndsThePauseAndStaysUnread) {
    terminal.Type("k", AfterTicks(5));
    console.PauseSeconds(1);
    EXPECT_EQ(TicksWaited(), 5);
    EXPECT_EQ(console.ReadKeys(1), "k");
    EXPECT_EQ(TicksWaited(), 5) << "the key was already there";
}

TEST_F(ConsoleTest, AKeyLeftByAnEarlierPauseDoesNotEndTheNext) {
    terminal.Type("k", AfterTicks(2));
    console.PauseSeconds(1);
    console.PauseSeconds(1);
    // The first pause ends at tick 2 with k still unread. The second lasts its full 18 ticks, as a
    // key ends a pause only by arriving during it.
    EXPECT_EQ(TicksWaited(), 2 + 18);
    EXPECT_EQ(console.PollKey(), "k");
}

TEST_F(ConsoleTest, PauseOfZeroSecondsWaitsForAKeyOnly) {
    terminal.Type("k", 1h);
    console.PauseSeconds(0);
    EXPECT_EQ(terminal.clock().Now(), Elapsed{1h});
    EXPECT_EQ(console.ReadKeys(1), "k");
}

TEST_F(ConsoleTest, PauseOf131072SecondsOrMoreHasNoTimeLimit) {
    // Two days are 172800 seconds, longer than the 131072 asked for, so a timed pause would have
    // ended before the key came.
    const auto twoDays = std::chrono::hours{48};
    terminal.Type("k", twoDays);
    console.PauseSeconds(131072);
    EXPECT_EQ(terminal.clock().Now(), Elapsed{twoDays});
}

TEST_F(ConsoleTest, NegativePauseRaisesError5) {
    EXPECT_EQ(RaisedError([&] { console.PauseSeconds(-1); }), 5);
}

}  // namespace
}  // namespace quol::test
