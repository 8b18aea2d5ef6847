/*
 * Picks the terminal's size from ranked sources, words the notice for a terminal too small for the
 * grid, and finds how far down the grid shows anything. The functions keep no state. TtyTerminal
 * chooses a size at the start, after a resize and after a stop; the number of notice lines, or the
 * last drawn row, then places the cursor in its farewell.
 */
#include "terminal/terminal_size.h"

#include "terminal/glyphs.h"

namespace quol {
namespace {

// A number of digits only, at most 9999; else 0.
int PositiveNumber(const char* text) {
    constexpr int kLargest = 9999;
    return text == nullptr ? 0 : ParseDigits(text, kLargest).value_or(0);
}

bool IsBlankGlyph(std::uint8_t code) { return code == 0 || code == ' ' || code == 255; }

}  // namespace

TerminalSize ChooseSize(int reportedRows, int reportedColumns, const char* linesVariable,
                        const char* columnsVariable, int entryRows, int entryColumns) {
    // A source counts only when both its numbers are positive, so 0 x 120 falls through whole and
    // sources are never mixed.
    if (reportedRows > 0 && reportedColumns > 0) return {reportedRows, reportedColumns, false};
    const int lines = PositiveNumber(linesVariable), columns = PositiveNumber(columnsVariable);
    if (lines > 0 && columns > 0) return {lines, columns, false};
    const TerminalSize entry{entryRows, entryColumns, false};
    if (entryRows > 0 && entryColumns > 0 && !entry.TooSmall()) return entry;
    return {kScreenRows, kScreenColumns, true};
}

std::vector<std::string> SmallTerminalNotice(int rows, int columns) {
    const std::string size = std::to_string(columns) + " x " + std::to_string(rows);
    std::vector<std::string> lines = {
        "Please make this window at least 80 x 25 (it is " + size + ").",
        "Or press Ctrl+C to quit."};
    if (static_cast<int>(lines[0].size()) > columns) {
        lines = {"Needs 80x25 (now " + std::to_string(columns) + "x" + std::to_string(rows) + ")",
                 "press Ctrl+C to quit"};
    }
    if (rows < 2) lines.resize(1);
    for (std::string& line : lines) {
        if (columns >= 0 && static_cast<int>(line.size()) > columns)
            line.resize(static_cast<std::size_t>(columns));
    }
    return lines;
}

std::string AssumedSizeNote() {
    return "The terminal did not tell its size: it was taken to be 80 x 25.";
}

int LastDrawnRow(const ScreenGrid& grid) {
    for (int row = kScreenRows; row >= 1; --row) {
        for (int column = 1; column <= kScreenColumns; ++column) {
            const Cell cell = grid.At(row, column);
            // 0x70 keeps the background bits: a space in 0x17 counts as drawn, one in 0x07 does
            // not.
            if (!IsBlankGlyph(CellCharacter(cell)) || (CellAttribute(cell) & 0x70) != 0) return row;
        }
    }
    return 0;
}

}  // namespace quol
