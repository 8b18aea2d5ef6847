// Golden screens: the rows a test expects, compared with the screen as one
// string with a line a row ("  3|text", glyphs in UTF-8, trailing blanks
// dropped), so that a failing comparison shows a diff by row number.
// Attributes are compared a row at a time as letters of a legend, written as runs.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "runtime/screen.h"
#include "support/screen_view.h"

namespace quol::test {

// Rows one after another.
using Rows = std::vector<std::string>;
// Rows by number.
using RowsAt = std::map<int, std::string>;

// The rows named are as expected (their trailing blanks do not count, as on
// the screen); the others are not looked at.
void ExpectRows(const ScreenView& screen, const RowsAt& expected);

// Golden rows numbered from `first` on, and blank rows after them up to `last`.
RowsAt RowsFrom(int first, const Rows& rows, int last = kScreenRows);
// Golden rows by number, and blank rows for those of first to last they do not name.
RowsAt BlankElsewhere(RowsAt rows, int first = 1, int last = kScreenRows);

// Attribute letters from runs of a count and a letter: Runs({{30, 'F'}, {50, '.'}}).
std::string Runs(std::initializer_list<std::pair<int, char>> runs);

}  // namespace quol::test
