/*
 * Checks the routines that draw, clear, paint, print, save, restore and shift cells on a Screen's
 * grid, and those that read and set its cursor. SetUp fills the grid with a pattern and keeps a
 * copy in before; comparing cells with that copy after a call shows unwanted writes as well as
 * wanted ones. Some tests patch the copy into the expected picture and then compare whole grids.
 * Rows run from 1 to 25 and columns from 1 to 80, and rectangles are given as top, left, bottom,
 * right with both ends included.
 */
#include "runtime/screen_routines.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "runtime/screen.h"

namespace quol::test {
namespace {

// Neighbouring cells differ in character and attribute, so any change shows.
class ScreenRoutinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int row = 1; row <= kScreenRows; ++row) {
            for (int column = 1; column <= kScreenColumns; ++column) {
                screen.grid.At(row, column) = Pattern(row, column);
            }
        }
        // Has to follow the filling of the grid, since the tests treat this copy as the untouched
        // screen.
        before = screen.grid;
    }

    static Cell Pattern(int row, int column) {
        // Characters run from 48 to 111 and so are never blanks, which makes a blanked cell differ
        // from what stood there. The attribute is at most 25 + 80 = 105, so 255 does not occur in
        // the pattern. Row 2, column 3 gives '0' + 17, which is 'A', with attribute 5.
        return MakeCell(static_cast<std::uint8_t>('0' + (row * 7 + column) % 64),
                        static_cast<std::uint8_t>((row + column) % 127));
    }

    // The cells outside the rectangle are as they were.
    void ExpectOnlyInside(int top, int left, int bottom, int right) {
        for (int row = 1; row <= kScreenRows; ++row) {
            for (int column = 1; column <= kScreenColumns; ++column) {
                // Cells inside the rectangle, its edges included, are skipped here, so a test that
                // cares about them must check them itself.
                if (row >= top && row <= bottom && column >= left && column <= right) continue;
                ASSERT_EQ(screen.grid.At(row, column), before.At(row, column))
                    << "row " << row << " column " << column;
            }
        }
    }

    Screen screen;
    ScreenGrid before;
};

// ---- DrawFrame ----

struct FrameStyle {
    int style;
    std::uint8_t horizontal, vertical, topLeft, topRight, bottomLeft, bottomRight;
};

void PrintTo(const FrameStyle& s, std::ostream* out) { *out << "style " << s.style; }

class DrawFrameTest : public ScreenRoutinesTest,
                      public ::testing::WithParamInterface<FrameStyle> {};

TEST_P(DrawFrameTest, DrawsTheBorderInItsStyleAndLeavesTheInside) {
    const FrameStyle& s = GetParam();
    // Four rows by five columns leave an inside of two rows by three columns, enough to tell
    // corners, edges and inside apart.
    DrawFrame(screen, 3, 10, 6, 14, s.style, 0x4F);
    const std::uint8_t a = 0x4F;
    EXPECT_EQ(screen.grid.At(3, 10), MakeCell(s.topLeft, a));
    EXPECT_EQ(screen.grid.At(3, 14), MakeCell(s.topRight, a));
    EXPECT_EQ(screen.grid.At(6, 10), MakeCell(s.bottomLeft, a));
    EXPECT_EQ(screen.grid.At(6, 14), MakeCell(s.bottomRight, a));
    for (int column = 11; column <= 13; ++column) {
        EXPECT_EQ(screen.grid.At(3, column), MakeCell(s.horizontal, a));
        EXPECT_EQ(screen.grid.At(6, column), MakeCell(s.horizontal, a));
    }
    for (int row = 4; row <= 5; ++row) {
        EXPECT_EQ(screen.grid.At(row, 10), MakeCell(s.vertical, a));
        EXPECT_EQ(screen.grid.At(row, 14), MakeCell(s.vertical, a));
        for (int column = 11; column <= 13; ++column) {
            // The inside must keep both character and attribute; a routine that cleared it before
            // drawing would fail here.
            EXPECT_EQ(screen.grid.At(row, column), before.At(row, column));
        }
    }
    ExpectOnlyInside(3, 10, 6, 14);
}

// Styles 1 to 4 expect line characters of code page 437: single, double, double across with single
// sides, and single across with double sides. For 0, 5 and 219 the style is itself the character
// of the whole border. 0x102 counts by its low byte, 2, and draws the double frame.
INSTANTIATE_TEST_SUITE_P(ScreenRoutines, DrawFrameTest,
                         ::testing::Values(FrameStyle{1, 196, 179, 218, 191, 192, 217},
                                           FrameStyle{2, 205, 186, 201, 187, 200, 188},
                                           FrameStyle{3, 205, 179, 213, 184, 212, 190},
                                           FrameStyle{4, 196, 186, 214, 183, 211, 189},
                                           FrameStyle{0, 0, 0, 0, 0, 0, 0},
                                           FrameStyle{5, 5, 5, 5, 5, 5, 5},
                                           FrameStyle{219, 219, 219, 219, 219, 219, 219},
                                           FrameStyle{0x102, 205, 186, 201, 187, 200, 188}));

TEST_F(ScreenRoutinesTest, ThreeByThreeFrameWritesEightCellsAndKeepsTheCentre) {
    DrawFrame(screen, 10, 10, 12, 12, 1, 0x07);
    int changed = 0;
    for (int row = 10; row <= 12; ++row) {
        for (int column = 10; column <= 12; ++column) {
            // The comparison adds 1 for a changed cell and 0 for an unchanged one, so the nine
            // cells must come to 8.
            changed += screen.grid.At(row, column) != before.At(row, column);
        }
    }
    EXPECT_EQ(changed, 8);
    EXPECT_EQ(screen.grid.At(11, 11), before.At(11, 11));
}

TEST_F(ScreenRoutinesTest, FrameInAttribute255KeepsTheAttributes) {
    // The largest frame that fits, with corners on the screen's limits. Only characters change,
    // and each border cell keeps its own attribute: 2 at row 1, column 1 and 105 at row 25, column
    // 80.
    DrawFrame(screen, 1, 1, 25, 80, 2, kKeepAttribute);
    EXPECT_EQ(screen.grid.At(1, 1), MakeCell(201, CellAttribute(before.At(1, 1))));
    EXPECT_EQ(screen.grid.At(25, 80), MakeCell(188, CellAttribute(before.At(25, 80))));
    EXPECT_EQ(screen.grid.At(13, 80), MakeCell(186, CellAttribute(before.At(13, 80))));
}

// ---- ClearRectangle and PaintRectangle ----

TEST_F(ScreenRoutinesTest, ClearRectangleWritesSpacesInTheAttribute) {
    ClearRectangle(screen, 4, 5, 7, 30, 0x1E);
    for (int row = 4; row <= 7; ++row) {
        for (int column = 5; column <= 30; ++column) {
            ASSERT_EQ(screen.grid.At(row, column), MakeCell(' ', 0x1E));
        }
    }
    ExpectOnlyInside(4, 5, 7, 30);
}

TEST_F(ScreenRoutinesTest, ClearRectangleInAttribute255KeepsEveryAttribute) {
    ClearRectangle(screen, 4, 5, 7, 30, kKeepAttribute);
    for (int row = 4; row <= 7; ++row) {
        for (int column = 5; column <= 30; ++column) {
            // The attribute is looked up cell by cell, because neighbours differ in it; a routine
            // that took one attribute for the whole rectangle would fail.
            ASSERT_EQ(screen.grid.At(row, column),
                      MakeCell(' ', CellAttribute(before.At(row, column))));
        }
    }
    ExpectOnlyInside(4, 5, 7, 30);
}

TEST_F(ScreenRoutinesTest, PaintRectangleChangesOnlyAttributes) {
    // This rectangle ends in the bottom right corner, so the last row and the last column are
    // covered too.
    PaintRectangle(screen, 20, 70, 25, 80, 0xCE);
    for (int row = 20; row <= 25; ++row) {
        for (int column = 70; column <= 80; ++column) {
            ASSERT_EQ(screen.grid.At(row, column),
                      MakeCell(CellCharacter(before.At(row, column)), 0xCE));
        }
    }
    ExpectOnlyInside(20, 70, 25, 80);
}

TEST_F(ScreenRoutinesTest, PaintRectangleInAttribute255ChangesNothing) {
    // Painting leaves characters alone and 255 leaves attributes alone, so even the whole screen
    // comes out unchanged.
    PaintRectangle(screen, 1, 1, 25, 80, kKeepAttribute);
    EXPECT_EQ(screen.grid, before);
}

// Window geometry comes from files: what lies off the screen is skipped.
TEST_F(ScreenRoutinesTest, RectanglesReachingOffTheScreenChangeOnlyItsCells) {
    // Of this rectangle only rows 1 and 2 in columns 78 to 80 are on the screen, six cells.
    ClearRectangle(screen, -3, 78, 2, 85, 0x1E);
    // Only rows 24 and 25 in columns 1 and 2 are on the screen, four cells.
    PaintRectangle(screen, 24, -5, 30, 2, 0xCE);
    for (int row = 1; row <= 2; ++row) {
        for (int column = 78; column <= 80; ++column) {
            ASSERT_EQ(screen.grid.At(row, column), MakeCell(' ', 0x1E));
        }
    }
    for (int row = 24; row <= 25; ++row) {
        for (int column = 1; column <= 2; ++column) {
            ASSERT_EQ(screen.grid.At(row, column),
                      MakeCell(CellCharacter(before.At(row, column)), 0xCE));
        }
    }
    // The changes already checked above are written into before as well, so a single comparison of
    // the grids proves that no other cell was touched.
    before.At(1, 78) = before.At(1, 79) = before.At(1, 80) = before.At(2, 78) = before.At(2, 79) =
        before.At(2, 80) = MakeCell(' ', 0x1E);
    for (int row = 24; row <= 25; ++row) {
        for (int column = 1; column <= 2; ++column)
            before.At(row, column) = screen.grid.At(row, column);
    }
    EXPECT_EQ(screen.grid, before);
    // The three calls lie below the last row, right of the last column, and in a rectangle whose
    // top, 5, is below its bottom, 4.
    ClearRectangle(screen, 26, 1, 30, 80, 0x1E);
    ClearRectangle(screen, 1, 81, 25, 90, 0x1E);
    ClearRectangle(screen, 5, 9, 4, 20, 0x1E);
    EXPECT_EQ(screen.grid, before) << "nothing of these lies on the screen";
}

// ---- PrintAtCursor ----

TEST_F(ScreenRoutinesTest, PrintAtCursorWritesFromTheCursorWithoutMovingIt) {
    // The values are row, column, visibility and shape, in that order.
    screen.cursor = {7, 20, true, CursorShape::Normal};
    PrintAtCursor(screen, "Hello", 0x70);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(screen.grid.At(7, 20 + i), MakeCell(static_cast<std::uint8_t>("Hello"[i]), 0x70));
    }
    EXPECT_EQ(screen.cursor.row, 7);
    EXPECT_EQ(screen.cursor.column, 20);
    // Five characters from column 20 end in column 24.
    ExpectOnlyInside(7, 20, 7, 24);
}

TEST_F(ScreenRoutinesTest, PrintAtCursorInAttribute255KeepsTheColoursOnTheScreen) {
    screen.cursor = {7, 20, true, CursorShape::Normal};
    PrintAtCursor(screen, "ab", kKeepAttribute);
    // Each character takes over the attribute of the cell it lands on, so two neighbours end up
    // with different attributes.
    EXPECT_EQ(screen.grid.At(7, 20), MakeCell('a', CellAttribute(before.At(7, 20))));
    EXPECT_EQ(screen.grid.At(7, 21), MakeCell('b', CellAttribute(before.At(7, 21))));
}

TEST_F(ScreenRoutinesTest, PrintAtCursorPastColumn80ContinuesOnTheNextRow) {
    // With the cursor in column 79, 'a' and 'b' fill the row's last two cells and 'c' has to begin
    // row 8.
    screen.cursor = {7, 79, true, CursorShape::Normal};
    PrintAtCursor(screen, "abcd", 0x07);
    EXPECT_EQ(CellCharacter(screen.grid.At(7, 80)), 'b');
    EXPECT_EQ(CellCharacter(screen.grid.At(8, 1)), 'c');
    EXPECT_EQ(CellCharacter(screen.grid.At(8, 2)), 'd');
}

TEST_F(ScreenRoutinesTest, PrintAtCursorOfEmptyTextWritesNothing) {
    screen.cursor = {7, 20, true, CursorShape::Normal};
    PrintAtCursor(screen, "", 0x07);
    EXPECT_EQ(screen.grid, before);
}

// ---- SaveRectangle and RestoreRectangle ----

TEST_F(ScreenRoutinesTest, SaveFillsTheBufferRowByRow) {
    // Room for the 25 x 80 = 2000 cells of a full screen and one more. The cells start at zero,
    // which no pattern cell equals, so a place that was not written can be recognised.
    std::vector<Cell> buffer(2001);
    SaveRectangle(screen, 2, 3, 4, 6, buffer);
    // A cell's index is (row - 2) * 4 + (column - 3), as the rectangle is four columns wide. Row
    // 4, column 6 gives 2 * 4 + 3 = 11, the last of its 12 cells.
    EXPECT_EQ(buffer[0], before.At(2, 3));
    EXPECT_EQ(buffer[3], before.At(2, 6));
    EXPECT_EQ(buffer[4], before.At(3, 3));
    EXPECT_EQ(buffer[11], before.At(4, 6));
    EXPECT_EQ(buffer[12], Cell{0}) << "nothing past rows x columns";
}

TEST_F(ScreenRoutinesTest, RestoreGivesBackExactlyTheSavedCells) {
    std::vector<Cell> whole(2001);
    std::vector<Cell> part(2001);
    // Both copies must be taken before the clearing below destroys the pattern.
    SaveRectangle(screen, 1, 1, 25, 80, whole);
    SaveRectangle(screen, 5, 10, 9, 40, part);
    // Clearing leaves no cell as it was, and the frame is drawn over that, so any cell that a
    // restore missed would be found.
    ClearRectangle(screen, 1, 1, 25, 80, 0x07);
    DrawFrame(screen, 5, 10, 9, 40, 2, 0x4E);
    RestoreRectangle(screen, 5, 10, 9, 40, part);
    for (int row = 5; row <= 9; ++row) {
        for (int column = 10; column <= 40; ++column) {
            ASSERT_EQ(screen.grid.At(row, column), before.At(row, column));
        }
    }
    // The small rectangle was restored and checked first; restoring the whole screen earlier would
    // have hidden a fault in it.
    RestoreRectangle(screen, 1, 1, 25, 80, whole);
    EXPECT_EQ(screen.grid, before);
}

// A cell off the screen takes its place in the buffer; a short buffer
// restores as far as it goes, row by row.
TEST_F(ScreenRoutinesTest, RestoreCountsCellsOffTheScreenAndStopsAtTheBuffersEnd) {
    // Seven cells serve two full rows of three and leave one cell, buffer[6], for the third row.
    std::vector<Cell> buffer(7);
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        buffer[i] = MakeCell(static_cast<std::uint8_t>('a' + i), 0x1E);
    }
    RestoreRectangle(screen, 0, 79, 3, 81, buffer);  // rows 0-3 x columns 79-81: three cells a row
    EXPECT_EQ(screen.grid.At(1, 79), buffer[3]) << "row 0 took buffer[0-2]";
    EXPECT_EQ(screen.grid.At(1, 80), buffer[4]);
    EXPECT_EQ(screen.grid.At(2, 79), buffer[6]) << "column 81 took buffer[5]";
    EXPECT_EQ(screen.grid.At(2, 80), before.At(2, 80)) << "past the buffer's end";
    // Exactly three cells may have changed; the rest of the buffer fell off the screen.
    before.At(1, 79) = buffer[3];
    before.At(1, 80) = buffer[4];
    before.At(2, 79) = buffer[6];
    EXPECT_EQ(screen.grid, before);
}

// ---- ShiftRowsDown and ShiftRowsUp ----

struct ShiftCase {
    // Becomes the end of the test's name, so it must be unique and made of characters that
    // googletest accepts there.
    const char* name;
    bool down;
    int count;
};

void PrintTo(const ShiftCase& c, std::ostream* out) { *out << c.name; }

class ShiftRowsTest : public ScreenRoutinesTest, public ::testing::WithParamInterface<ShiftCase> {};

// Rectangle rows 5-8, columns 10-20.
TEST_P(ShiftRowsTest, MovesTheRowsAndBlanksTheRestKeepingAttributes) {
    const ShiftCase& c = GetParam();
    if (c.down) {
        ShiftRowsDown(screen, 5, 10, 8, 20, c.count);
    } else {
        ShiftRowsUp(screen, 5, 10, 8, 20, c.count);
    }
    for (int row = 5; row <= 8; ++row) {
        // The row whose cells should now stand in this one. Shifted down by 1, row 6 takes row 5,
        // while row 5 would take row 4, which is outside the rectangle, and is blanked.
        const int from = c.down ? row - c.count : row + c.count;
        for (int column = 10; column <= 20; ++column) {
            // A moved cell brings its attribute along, but a blanked one keeps the attribute that
            // stood in its own place. Rows just outside the rectangle are not drawn in, although
            // they are on the screen.
            const Cell expected = from >= 5 && from <= 8
                                      ? before.At(from, column)
                                      : MakeCell(' ', CellAttribute(before.At(row, column)));
            ASSERT_EQ(screen.grid.At(row, column), expected)
                << "row " << row << " column " << column;
        }
    }
    ExpectOnlyInside(5, 10, 8, 20);
}

// A count of 0 leaves everything alone, 3 keeps a single row, and 4 equals the height, so all rows
// are blanked.
INSTANTIATE_TEST_SUITE_P(
    ScreenRoutines, ShiftRowsTest,
    ::testing::Values(ShiftCase{"DownBy0", true, 0}, ShiftCase{"DownBy1", true, 1},
                      ShiftCase{"DownBy3", true, 3}, ShiftCase{"DownByAllRows", true, 4},
                      ShiftCase{"UpBy0", false, 0}, ShiftCase{"UpBy1", false, 1},
                      ShiftCase{"UpBy3", false, 3}, ShiftCase{"UpByAllRows", false, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenRoutinesTest, ShiftCountUsesItsLowByte) {
    // The low byte of 0x100 is 0, so nothing moves, where a shift by 256 rows would leave the
    // rectangle blank.
    ShiftRowsUp(screen, 5, 10, 8, 20, 0x100);
    EXPECT_EQ(screen.grid, before);
}

// A row off the screen gives nothing and takes nothing: the row that would
// take it keeps what it had.
TEST_F(ScreenRoutinesTest, ShiftsReachingOffTheScreenMoveOnlyItsCells) {
    // Rows 23 and 24 take rows 24 and 25. Row 25 would take row 26 and stays as it was, without
    // being blanked.
    ShiftRowsUp(screen, 23, 78, 27, 85, 1);
    // Row 2 takes row 1, and row 1 would take row 0 and stays as it was. Columns -3 to 0 do not
    // exist, which leaves columns 1 to 3.
    ShiftRowsDown(screen, -1, -3, 2, 3, 1);
    // One expected grid serves both shifts because their rectangles do not overlap. The rows are
    // read from before, so the order of the assignments does not matter.
    ScreenGrid expected = before;
    for (int column = 78; column <= 80; ++column) {
        expected.At(23, column) = before.At(24, column);
        expected.At(24, column) = before.At(25, column);
    }
    for (int column = 1; column <= 3; ++column) expected.At(2, column) = before.At(1, column);
    EXPECT_EQ(screen.grid, expected);
}

// ---- The cursor state ----

struct CursorCase {
    const char* name;
    Cursor cursor;
};

void PrintTo(const CursorCase& c, std::ostream* out) { *out << c.name; }

class CursorStateTest : public ScreenRoutinesTest,
                        public ::testing::WithParamInterface<CursorCase> {};

TEST_P(CursorStateTest, SetPutsBackWhatGetReturned) {
    screen.cursor = GetParam().cursor;
    const CursorState saved = GetCursorState(screen);
    // Every field is changed before the state is put back: visibility and shape are flipped, and
    // no case has its cursor at row 13, column 40. A field that SetCursorState left out would
    // therefore show.
    screen.cursor = {
        13, 40, !GetParam().cursor.visible,
        GetParam().cursor.shape == CursorShape::Normal ? CursorShape::Insert : CursorShape::Normal};
    SetCursorState(screen, saved);
    EXPECT_EQ(screen.cursor.row, GetParam().cursor.row);
    EXPECT_EQ(screen.cursor.column, GetParam().cursor.column);
    EXPECT_EQ(screen.cursor.visible, GetParam().cursor.visible);
    EXPECT_EQ(screen.cursor.shape, GetParam().cursor.shape);
    EXPECT_EQ(GetCursorState(screen), saved);
    EXPECT_EQ(screen.grid, before) << "the cells are not the cursor's";
}

// The cases pair both visibilities with both shapes, and their positions include the first and the
// last cell of the screen.
INSTANTIATE_TEST_SUITE_P(
    ScreenRoutines, CursorStateTest,
    ::testing::Values(CursorCase{"VisibleNormal", {1, 1, true, CursorShape::Normal}},
                      CursorCase{"VisibleInsert", {12, 34, true, CursorShape::Insert}},
                      CursorCase{"HiddenNormal", {25, 80, false, CursorShape::Normal}},
                      CursorCase{"HiddenInsert", {24, 2, false, CursorShape::Insert}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenRoutinesTest, CursorPositionWordIsZeroBasedRowAndColumn) {
    screen.cursor = {5, 10, true, CursorShape::Normal};
    // Row 5 becomes 4 in the high byte and column 10 becomes 9 in the low byte.
    EXPECT_EQ(GetCursorState(screen).position, 0x0409);
    screen.cursor.visible = false;
    // 0x2000 is bit 5 of the shape word's high byte. Only this bit is tested, since the others may
    // depend on the shape.
    EXPECT_NE(GetCursorState(screen).shape & 0x2000, 0) << "hidden is the adapter's bit 5";
}

TEST_F(ScreenRoutinesTest, CursorInPendingWrapReportsColumn80) {
    screen.cursor = {5, kPendingWrapColumn, true, CursorShape::Normal};
    // The low byte 0x4F is 79, the zero-based form of column 80, and the high byte stays at row
    // 5's value, 4: a wrap that is still pending does not count as a new row.
    EXPECT_EQ(GetCursorState(screen).position, 0x044F);
}

}  // namespace
}  // namespace quol::test
