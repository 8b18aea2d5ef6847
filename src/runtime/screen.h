// The 25 x 80 grid of 16-bit cells that every layer draws into, and the cursor.
#pragma once

#include <array>
#include <cstdint>

namespace quol {

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;
constexpr int kScreenCells = kScreenRows * kScreenColumns;
// Column 81 is the pending-wrap position after a character in column 80.
constexpr int kPendingWrapColumn = kScreenColumns + 1;

// A cell: character (code page 437) in the low byte, attribute in the high byte.
// Attribute: bits 0-3 foreground, bits 4-6 background, bit 7 blink.
using Cell = std::uint16_t;

constexpr Cell MakeCell(std::uint8_t character, std::uint8_t attribute) {
    return static_cast<Cell>(character | (attribute << 8));
}
constexpr std::uint8_t CellCharacter(Cell cell) { return cell & 0xFF; }
constexpr std::uint8_t CellAttribute(Cell cell) { return cell >> 8; }

// The cursor's look: the shape word of a CursorState is derived from it.
enum class CursorShape : std::uint8_t { Normal, Insert };

struct Cursor {
    int row = 1;     // 1-25
    int column = 1;  // 1-81 (81: pending wrap, shown on column 80)
    bool visible = true;
    CursorShape shape = CursorShape::Normal;
};

class ScreenGrid {
public:
    ScreenGrid() { cells_.fill(MakeCell(' ', 0x07)); }
    // 1-based row and column; callers keep them on the screen.
    Cell& At(int row, int column) { return cells_[Index(row, column)]; }
    Cell At(int row, int column) const { return cells_[Index(row, column)]; }
    const std::array<Cell, kScreenCells>& Cells() const { return cells_; }
    std::array<Cell, kScreenCells>& Cells() { return cells_; }
    bool operator==(const ScreenGrid&) const = default;

private:
    static int Index(int row, int column) { return (row - 1) * kScreenColumns + (column - 1); }
    std::array<Cell, kScreenCells> cells_;
};

// What a terminal shows: the grid and the cursor.
struct Screen {
    ScreenGrid grid;
    Cursor cursor;
};

}  // namespace quol
