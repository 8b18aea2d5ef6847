/*
 * RowsFrom numbers a list of rows and hands the map to BlankElsewhere; ExpectRows turns such a map
 * and the same rows of the screen into two strings for one non-fatal check.
 */
#include "support/golden_screen.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "runtime/strings.h"

namespace quol::test {
namespace {

std::string Line(int row, const std::string& text) {
    char number[8];
    std::snprintf(number, sizeof number, "%3d|", row);
    return number + text + '\n';
}

}  // namespace

void ExpectRows(const ScreenView& screen, const RowsAt& expected) {
    std::string shown;
    std::string golden;
    for (const auto& [row, text] : expected) {
        shown += Line(row, screen.Text(row));
        golden += Line(row, TrimRight(text));
    }
    EXPECT_EQ(shown, golden);
}

RowsAt RowsFrom(int first, const Rows& rows, int last) {
    RowsAt numbered;
    for (std::size_t i = 0; i < rows.size(); ++i) numbered[first + static_cast<int>(i)] = rows[i];
    // Rows numbered past `last` stay in the map, so they are still compared.
    return BlankElsewhere(std::move(numbered), first, last);
}

RowsAt BlankElsewhere(RowsAt rows, int first, int last) {
    // try_emplace leaves a row already named as it is and gives the others an empty string.
    for (int row = first; row <= last; ++row) rows.try_emplace(row);
    return rows;
}

std::string Runs(std::initializer_list<std::pair<int, char>> runs) {
    std::string letters;
    for (auto [count, letter] : runs) letters.append(static_cast<std::size_t>(count), letter);
    return letters;
}

}  // namespace quol::test
