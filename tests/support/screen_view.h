// A screen read back a row at a time: the glyphs of its cells in UTF-8 (each
// cell as its PC glyph), the character codes as they are held, and the
// attributes as letters of a legend.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/screen.h"

namespace quol::test {

// The letter that stands for each attribute a test looks at.
using Legend = std::map<std::uint8_t, char>;

class ScreenView {
public:
    // The screen must outlive the view.
    explicit ScreenView(const Screen& screen, Legend legend = {})
        : screen_(screen), legend_(std::move(legend)) {}

    // A row (1-25) without trailing blanks, as golden rows are written.
    std::string Text(int row) const;
    // Columns first to last of a row, blanks kept.
    std::string Glyphs(int row, int first = 1, int last = kScreenColumns) const;
    // The character codes of columns first to last of a row, one byte a cell.
    std::string Codes(int row, int first = 1, int last = kScreenColumns) const;
    // The attributes of columns first to last of a row in the legend's letters;
    // '?' for those it does not name.
    std::string Attributes(int row, int first = 1, int last = kScreenColumns) const;
    // Whether some row holds the text.
    bool Shows(std::string_view text) const;

private:
    const Screen& screen_;
    Legend legend_;
};

}  // namespace quol::test
