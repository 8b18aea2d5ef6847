/*
 * Draws, clears, shifts, saves and restores rectangles directly in the screen's cell grid, and
 * converts the cursor to and from packed words. Rectangles are 1-based with both edges included,
 * and parts off the screen are left out of drawing. The drawing routines cut the attribute to its
 * low byte first, so -1 and 255 alike mean keeping the cell's own. Only SetCursorState changes the
 * cursor; printing leaves it where it was.
 */
#include "runtime/screen_routines.h"

#include <algorithm>

namespace quol {
namespace {

// Lies in the high byte of the shape word, above the five bits that hold the starting scan line.
constexpr std::uint16_t kHiddenCursorBit = 0x2000;
constexpr std::uint16_t kNormalCursorShape = 0x0607;  // underline
constexpr std::uint16_t kInsertCursorShape = 0x0007;  // full block

struct FrameGlyphs {
    std::uint8_t horizontal, vertical, topLeft, topRight, bottomLeft, bottomRight;
};

FrameGlyphs GlyphsOfStyle(std::uint8_t style) {
    switch (style) {
        case 1: return {196, 179, 218, 191, 192, 217};
        case 2: return {205, 186, 201, 187, 200, 188};
        case 3: return {205, 179, 213, 184, 212, 190};
        case 4: return {196, 186, 214, 183, 211, 189};
        // Any other style is itself the glyph for the whole frame: style 42 draws it in asterisks.
        default: return {style, style, style, style, style, style};
    }
}

bool OnScreen(int row, int column) {
    return row >= 1 && row <= kScreenRows && column >= 1 && column <= kScreenColumns;
}

// The attribute a routine leaves in a cell: its own, or the cell's for 255.
std::uint8_t AttributeFor(Cell cell, int attribute) {
    return attribute == kKeepAttribute ? CellAttribute(cell) : static_cast<std::uint8_t>(attribute);
}

// Cells off the screen are skipped: window geometry comes from untrusted files.
void Put(Screen& screen, int row, int column, std::uint8_t character, int attribute) {
    if (!OnScreen(row, column)) return;
    Cell& cell = screen.grid.At(row, column);
    cell = MakeCell(character, AttributeFor(cell, attribute));
}

void PutHorizontalEdge(Screen& screen, int row, int left, int right, std::uint8_t first,
                       std::uint8_t middle, std::uint8_t last, int attribute) {
    Put(screen, row, left, first, attribute);
    for (int column = left + 1; column < right; ++column)
        Put(screen, row, column, middle, attribute);
    // Written last, so in a frame one column wide the right corner replaces the left one.
    Put(screen, row, right, last, attribute);
}

// Copies the columns left..right of row `from` onto row `to`.
void CopyRowPart(Screen& screen, int from, int to, int left, int right) {
    const auto onScreen = [](int row) { return row >= 1 && row <= kScreenRows; };
    const int first = std::max(left, 1);
    const int last = std::min(right, kScreenColumns);
    // With either row off the screen nothing is copied, and the target row keeps its cells.
    if (!onScreen(from) || !onScreen(to) || last < first) return;
    // Both callers shift by at least one row, so source and target are different rows and never
    // overlap.
    std::copy_n(&screen.grid.At(from, first), last - first + 1, &screen.grid.At(to, first));
}

// Calls change with each row's part of the rectangle that lies on the screen,
// its first cell and their number: the rectangle is cut to the screen once,
// not checked a cell at a time.
template <typename Change>
void ForEachRowPartOnScreen(Screen& screen, int top, int left, int bottom, int right,
                            Change change) {
    const int first = std::max(left, 1);
    // Columns -2 to 5 are cut to 1 to 5, a count of 5. A rectangle wholly beside the screen gives
    // zero or less.
    const int count = std::min(right, kScreenColumns) - first + 1;
    if (count <= 0) return;
    for (int row = std::max(top, 1); row <= std::min(bottom, kScreenRows); ++row) {
        change(&screen.grid.At(row, first), count);
    }
}

}  // namespace

void DrawFrame(Screen& screen, int top, int left, int bottom, int right, int style, int attribute) {
    // The style too is cut to its low byte, so 257 draws as style 1.
    const FrameGlyphs g = GlyphsOfStyle(static_cast<std::uint8_t>(style));
    attribute &= 0xFF;
    PutHorizontalEdge(screen, top, left, right, g.topLeft, g.horizontal, g.topRight, attribute);
    // The corners belong to the horizontal edges, so the sides leave out the top and bottom rows.
    for (int row = top + 1; row < bottom; ++row) {
        Put(screen, row, left, g.vertical, attribute);
        Put(screen, row, right, g.vertical, attribute);
    }
    PutHorizontalEdge(screen, bottom, left, right, g.bottomLeft, g.horizontal, g.bottomRight,
                      attribute);
}

void ClearRectangle(Screen& screen, int top, int left, int bottom, int right, int attribute) {
    attribute &= 0xFF;
    ForEachRowPartOnScreen(screen, top, left, bottom, right, [&](Cell* cells, int count) {
        if (attribute != kKeepAttribute) {
            std::fill_n(cells, count, MakeCell(' ', static_cast<std::uint8_t>(attribute)));
            return;
        }
        // Each cell may have a different attribute, so the blanks are made one by one.
        for (int i = 0; i < count; ++i) cells[i] = MakeCell(' ', CellAttribute(cells[i]));
    });
}

// Attribute 255 keeps every cell as it is.
void PaintRectangle(Screen& screen, int top, int left, int bottom, int right, int attribute) {
    attribute &= 0xFF;
    if (attribute == kKeepAttribute) return;
    ForEachRowPartOnScreen(screen, top, left, bottom, right, [&](Cell* cells, int count) {
        for (int i = 0; i < count; ++i) {
            cells[i] = MakeCell(CellCharacter(cells[i]), static_cast<std::uint8_t>(attribute));
        }
    });
}

void PrintAtCursor(Screen& screen, const std::string& text, int attribute) {
    attribute &= 0xFF;
    // A pending wrap at column 81 counts as column 80, so the text starts over that row's last
    // cell.
    const int column = std::min(screen.cursor.column, kScreenColumns);
    // A zero-based index into the whole grid, which lets text run on into the next row: index 80
    // is row 2, column 1.
    std::size_t index =
        static_cast<std::size_t>((screen.cursor.row - 1) * kScreenColumns + column - 1);
    for (unsigned char c : text) {
        // Text past the last cell is dropped; nothing scrolls. Control codes in the text are
        // stored as glyphs, not obeyed.
        if (index >= static_cast<std::size_t>(kScreenCells)) return;
        const int row = static_cast<int>(index) / kScreenColumns + 1;
        Put(screen, row, static_cast<int>(index) % kScreenColumns + 1, c, attribute);
        ++index;
    }
}

void SaveRectangle(const Screen& screen, int top, int left, int bottom, int right,
                   std::vector<Cell>& buffer) {
    std::size_t i = 0;
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column, ++i) {
            // The buffer grows as needed but never shrinks, so one larger than the rectangle keeps
            // its old tail.
            if (i >= buffer.size()) buffer.resize(i + 1);
            // A cell off the screen still takes a place, which keeps the row-by-row layout that
            // RestoreRectangle computes its offsets from.
            buffer[i] = OnScreen(row, column) ? screen.grid.At(row, column) : Cell{0};
        }
    }
}

// Cells off the screen take their places in the buffer all the same; a
// buffer shorter than the rectangle restores as far as it goes.
void RestoreRectangle(Screen& screen, int top, int left, int bottom, int right,
                      const std::vector<Cell>& buffer) {
    // Computed in 64 bits, since the difference of two extreme int columns would overflow.
    const std::int64_t width = std::int64_t{right} - left + 1;
    if (width <= 0) return;
    const auto size = static_cast<std::int64_t>(buffer.size());
    for (int row = top; row <= bottom; ++row) {
        const std::int64_t rowStart = (std::int64_t{row} - top) * width;
        // Later rows start further on in the buffer, so none of them can have saved cells either.
        if (rowStart >= size) return;
        if (row < 1 || row > kScreenRows) continue;
        // The last column the buffer still has a cell for: with left 10, width 5 and 7 cells, the
        // second row starts at 5 and ends at column 11.
        const std::int64_t lastInBuffer = left + size - rowStart - 1;
        const auto last =
            static_cast<int>(std::min<std::int64_t>({right, kScreenColumns, lastInBuffer}));
        const int first = std::max(left, 1);
        if (last < first) continue;
        // Skips the saved cells of columns cut off on the left: with left -1, the first two.
        const auto saved = buffer.begin() + rowStart + (first - left);
        std::copy_n(saved, last - first + 1, &screen.grid.At(row, first));
    }
}

void ShiftRowsDown(Screen& screen, int top, int left, int bottom, int right, int count) {
    // A count beyond the height becomes the height, so nothing is copied and the whole rectangle
    // is blanked. A count of 256 is masked to 0 and does nothing.
    count = std::min(count & 0xFF, bottom - top + 1);
    if (count <= 0) return;
    // Goes from the bottom up so that each row is read before it is overwritten: for rows 5 to 10
    // and a count of 2, rows 8 to 5 move to 10 to 7.
    for (int row = bottom; row >= top + count; --row)
        CopyRowPart(screen, row - count, row, left, right);
    // The vacated rows lose their characters but keep the attributes they had.
    ClearRectangle(screen, top, left, top + count - 1, right, kKeepAttribute);
}

void ShiftRowsUp(Screen& screen, int top, int left, int bottom, int right, int count) {
    count = std::min(count & 0xFF, bottom - top + 1);
    if (count <= 0) return;
    // The mirror of ShiftRowsDown, from the top down for the same reason.
    for (int row = top; row <= bottom - count; ++row)
        CopyRowPart(screen, row + count, row, left, right);
    ClearRectangle(screen, bottom - count + 1, left, bottom, right, kKeepAttribute);
}

CursorState GetCursorState(const Screen& screen) {
    const Cursor& cursor = screen.cursor;
    std::uint16_t shape =
        cursor.shape == CursorShape::Insert ? kInsertCursorShape : kNormalCursorShape;
    if (!cursor.visible) shape |= kHiddenCursorBit;
    // The packed position has no pending wrap: column 81 is reported as column 80, so saving and
    // setting the state does not bring the wrap back.
    const int column = std::min(cursor.column, kScreenColumns);
    // Zero-based row in the high byte, column in the low: row 2, column 5 gives 0x0104.
    return {shape, static_cast<std::uint16_t>(((cursor.row - 1) << 8) | (column - 1))};
}

void SetCursorState(Screen& screen, CursorState state) {
    Cursor& cursor = screen.cursor;
    // The bytes can name places beyond the screen, so both are clamped: a row byte of 255 lands on
    // row 25.
    cursor.row = std::clamp((state.position >> 8) + 1, 1, kScreenRows);
    cursor.column = std::clamp((state.position & 0xFF) + 1, 1, kScreenColumns);
    cursor.visible = (state.shape & kHiddenCursorBit) == 0;
    // A block that starts in the top half of the cell is the insert shape.
    cursor.shape = ((state.shape >> 8) & 0x1F) < 4 ? CursorShape::Insert : CursorShape::Normal;
}

}  // namespace quol
