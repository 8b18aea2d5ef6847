/*
 * Turns both sides of a screen comparison into numbered text. Actual rows are read through TextRow
 * and RowText, expected rows come from the caller. Both lose their trailing blanks and pass
 * through Line, so equal rows give equal strings and a difference points to its row number. The
 * list form of GoldenText numbers its rows and hands them to the ranged map form.
 */
#include "support/golden_screen.h"

#include <algorithm>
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

std::string RowText(const Screen& screen, int row) { return TrimRight(TextRow(screen, row)); }

std::string ScreenText(const Screen& screen, int first, int last) {
    std::string text;
    for (int row = first; row <= last; ++row) text += Line(row, RowText(screen, row));
    return text;
}

std::string ScreenText(const Screen& screen, const RowsAt& named) {
    std::string text;
    for (const auto& [row, ignored] : named) text += Line(row, RowText(screen, row));
    return text;
}

std::string GoldenText(const Rows& rows, int first, int last) {
    RowsAt numbered;
    for (std::size_t i = 0; i < rows.size(); ++i) numbered[first + static_cast<int>(i)] = rows[i];
    // More golden rows than the range holds widen it instead of being cut: 3 rows from 24 with
    // last 25 give max(25, 26) = 26.
    return GoldenText(numbered, first, std::max(last, first + static_cast<int>(rows.size()) - 1));
}

std::string GoldenText(const RowsAt& rows) {
    std::string text;
    for (const auto& [row, expected] : rows) text += Line(row, TrimRight(expected));
    return text;
}

std::string GoldenText(const RowsAt& rows, int first, int last) {
    std::string text;
    for (int row = first; row <= last; ++row) {
        const auto found = rows.find(row);
        text += Line(row, found == rows.end() ? "" : TrimRight(found->second));
    }
    return text;
}

std::string Runs(std::initializer_list<std::pair<int, char>> runs) {
    std::string letters;
    for (auto [count, letter] : runs) letters.append(static_cast<std::size_t>(count), letter);
    return letters;
}

}  // namespace quol::test
