/*
 * Reads a screen's cells back as strings through its 1-based grid. Text trims what Glyphs returns,
 * and Glyphs converts what Codes collects, so all three see the same cells; Attributes looks each
 * cell's attribute up in the legend.
 */
#include "support/screen_view.h"

#include "runtime/strings.h"
#include "terminal/glyphs.h"

namespace quol::test {

std::string ScreenView::Text(int row) const { return TrimRight(Glyphs(row)); }

std::string ScreenView::Glyphs(int row, int first, int last) const {
    return Cp437ToUtf8(Codes(row, first, last));
}

std::string ScreenView::Codes(int row, int first, int last) const {
    std::string codes;
    for (int column = first; column <= last; ++column) {
        codes += static_cast<char>(CellCharacter(screen_.grid.At(row, column)));
    }
    return codes;
}

std::string ScreenView::Attributes(int row, int first, int last) const {
    std::string letters;
    for (int column = first; column <= last; ++column) {
        const auto found = legend_.find(CellAttribute(screen_.grid.At(row, column)));
        letters += found == legend_.end() ? '?' : found->second;
    }
    return letters;
}

bool ScreenView::Shows(std::string_view text) const {
    // Each row is searched by itself, so a text that runs on into the next row is not found.
    for (int row = 1; row <= kScreenRows; ++row) {
        if (Text(row).find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace quol::test
