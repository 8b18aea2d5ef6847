/*
 * Reads one screen row cell by cell from column 1 and gives its characters or its attributes as a
 * string.
 */
#include "support/screen_rows.h"

#include "terminal/glyphs.h"

namespace quol::test {

std::string TextRow(const Screen& screen, int row) {
    std::string bytes;
    for (int column = 1; column <= kScreenColumns; ++column) {
        bytes += static_cast<char>(CellCharacter(screen.grid.At(row, column)));
    }
    // A glyph may take several UTF-8 bytes, so the result can hold more bytes than the row has
    // columns.
    return Cp437ToUtf8(bytes);
}

std::string AttributeRow(const Screen& screen, int row,
                         const std::map<std::uint8_t, char>& legend) {
    std::string letters;
    for (int column = 1; column <= kScreenColumns; ++column) {
        auto found = legend.find(CellAttribute(screen.grid.At(row, column)));
        letters += found == legend.end() ? '?' : found->second;
    }
    return letters;
}

}  // namespace quol::test
