// Golden screens: the screen, or some of its rows, as one string with a line a
// row ("  3|text", glyphs in UTF-8, trailing blanks dropped), and the screen a
// test expects written as rows in the same form, so that a failing comparison
// shows a diff by row number. Attributes are compared a row at a time as
// letters of a legend, written as runs.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "runtime/screen.h"
#include "support/screen_rows.h"

namespace quol::test {

// Rows one after another.
using Rows = std::vector<std::string>;
// Rows by number.
using RowsAt = std::map<int, std::string>;

// A row's glyphs in UTF-8 without trailing blanks.
std::string RowText(const Screen& screen, int row);

// Rows first to last of the screen.
std::string ScreenText(const Screen& screen, int first = 1, int last = kScreenRows);
// Only the rows of the screen that the golden rows name.
std::string ScreenText(const Screen& screen, const RowsAt& named);

// Trailing blanks of golden rows do not count, as on the screen.

// Golden rows from `first` on, and blank rows after them up to `last`.
std::string GoldenText(const Rows& rows, int first = 1, int last = kScreenRows);
// Golden rows by number, and only those.
std::string GoldenText(const RowsAt& rows);
// Golden rows by number from first to last, the rows they do not name blank.
std::string GoldenText(const RowsAt& rows, int first, int last);

// Attribute letters from runs of a count and a letter: Runs({{30, 'F'}, {50, '.'}}).
std::string Runs(std::initializer_list<std::pair<int, char>> runs);

}  // namespace quol::test
