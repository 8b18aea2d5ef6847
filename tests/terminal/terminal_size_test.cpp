// The terminal's size, the too-small notice, the last row drawn and ESCDELAY.
#include "terminal/terminal_size.h"

#include <gtest/gtest.h>

#include "terminal/key_decoder.h"

namespace quol {
namespace {

using std::chrono::milliseconds;

// Unset, empty, negative, partly numeric or out-of-range text all give the 25 ms default; a bad
// value is never clamped or read up to its first non-digit.
TEST(TerminalSize, EscapeDelay) {
    EXPECT_EQ(EscapeDelay(nullptr), milliseconds(25));
    EXPECT_EQ(EscapeDelay(""), milliseconds(25));
    EXPECT_EQ(EscapeDelay("100"), milliseconds(100));
    EXPECT_EQ(EscapeDelay("0"), milliseconds(0));
    EXPECT_EQ(EscapeDelay("10000"), milliseconds(10000));
    // 10000 is the largest value accepted, so one more falls back to 25 and is not cut down to
    // 10000.
    EXPECT_EQ(EscapeDelay("10001"), milliseconds(25));
    EXPECT_EQ(EscapeDelay("-5"), milliseconds(25));
    EXPECT_EQ(EscapeDelay("12ms"), milliseconds(25));
    // Too many digits for a 64-bit integer: the parse has to reject the overflow instead of
    // wrapping into the range.
    EXPECT_EQ(EscapeDelay("99999999999999999999"), milliseconds(25));
}

// A reported size wins even when it is too small for the screen, as 20 x 70 shows. The variables
// count only as a pair of numbers, and the entry only when it holds 25 rows and 80 columns;
// otherwise 25 x 80 is returned with assumed set.
TEST(TerminalSize, ReportedThenVariablesThenEntryThenAssumed) {
    struct Case {
        const char* name;
        int rows, columns;
        const char *lines, *columnsVariable;
        int entryRows, entryColumns;
        TerminalSize expected;
    };
    // clang-format off
    const Case cases[] = {
        {"reported", 30, 100, "40", "120", 24, 80, {30, 100, false}},
        {"reported small", 20, 70, nullptr, nullptr, 24, 80, {20, 70, false}},
        {"0 x 0: LINES and COLUMNS", 0, 0, "40", "120", 24, 80, {40, 120, false}},
        {"0 x 0: the entry's size when the screen fits", 0, 0, nullptr, nullptr, 50, 132, {50, 132, false}},
        {"0 x 0: an entry too small for the screen", 0, 0, nullptr, nullptr, 24, 80, {25, 80, true}},
        {"0 x 0: nothing known", 0, 0, nullptr, nullptr, 0, 0, {25, 80, true}},
        {"0 x 0: variables not numbers", 0, 0, "x", "80", 0, 0, {25, 80, true}},
        {"0 x 0: one variable", 0, 0, "30", nullptr, 0, 0, {25, 80, true}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TerminalSize size =
            ChooseSize(c.rows, c.columns, c.lines, c.columnsVariable, c.entryRows, c.entryColumns);
        EXPECT_EQ(size.rows, c.expected.rows);
        EXPECT_EQ(size.columns, c.expected.columns);
        EXPECT_EQ(size.assumed, c.expected.assumed);
    }
}

TEST(TerminalSize, LastDrawnRow) {
    ScreenGrid grid;
    // Rows count from 1, so 0 means that nothing is drawn.
    EXPECT_EQ(LastDrawnRow(grid), 0);
    grid.At(3, 10) = MakeCell('x', 0x07);
    EXPECT_EQ(LastDrawnRow(grid), 3);
    grid.At(12, 80) = MakeCell(' ', 0x17);  // a coloured background shows
    EXPECT_EQ(LastDrawnRow(grid), 12);
    grid.At(20, 1) = MakeCell(0, 0x0F);  // blank glyphs on black do not
    grid.At(21, 1) = MakeCell(255, 0x07);
    // Rows 20 and 21 were written but show nothing, so the answer stays at 12.
    EXPECT_EQ(LastDrawnRow(grid), 12);
    grid.At(25, 1) = MakeCell(0xCD, 0x0C);
    EXPECT_EQ(LastDrawnRow(grid), 25);
}

TEST(TerminalSize, SmallTerminalNoticeFits) {
    // The arguments are rows then columns, while the text gives columns first.
    EXPECT_EQ(SmallTerminalNotice(20, 70),
              (std::vector<std::string>{"Please make this window at least 80 x 25 (it is 70 x 20).",
                                        "Or press Ctrl+C to quit."}));
    // The long sentence takes 57 columns, so at 30 the 23-character wording replaces it.
    EXPECT_EQ(SmallTerminalNotice(20, 30),
              (std::vector<std::string>{"Needs 80x25 (now 30x20)", "press Ctrl+C to quit"}));
    EXPECT_EQ(SmallTerminalNotice(1, 70).size(), 1u);
    for (int columns = 1; columns < 80; ++columns) {
        for (const std::string& line : SmallTerminalNotice(10, columns)) {
            EXPECT_LE(line.size(), static_cast<std::size_t>(columns));
            // An empty line would pass the width check above.
            EXPECT_FALSE(line.empty());
        }
    }
}

}  // namespace
}  // namespace quol
