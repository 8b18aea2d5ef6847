// A group as the user sees it: the parts a file writes it in, and the sets of
// perfect rhymes among its word lines. The program's pages and quolrhyme both
// take a group's parts and sets from here.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rhymes/rhyme_index.h"

namespace quol {

// A group too long for a screen goes on in further parts, each a group of the
// file of its own: the letters get the part's number from the second part on
// ("-T", "-T2", "-T3") and every header ends in "(k of n)".
struct PartNumber {
    std::size_t part = 1;   // k, from 1
    std::size_t count = 1;  // n
};

// Where a header's pointers to other files' groups of the same sound begin;
// they follow its "(k of n)": "-R  as in very (1 of 2); also A.2 -R, AT.2 -R".
inline constexpr std::string_view kSeeAlsoLead = "; also ";

// The header's "(k of n)", at its end or before its pointers, with
// 1 <= k <= n <= the file's group limit; nothing for a header without one or
// with numbers that make no sense.
std::optional<PartNumber> HeaderPartNumber(std::string_view header);

struct GroupPart {
    std::size_t number = 1;  // from 1
    std::string letters;     // "-T2", as its header writes them
    std::vector<std::string>
        lines;  // its header, then its word lines; empty when the file lacks it
};

struct GroupParts {
    std::vector<GroupPart> parts;  // every part, 1 to n, in order
    std::size_t found = 0;         // the index in parts of the part that was searched for
};

// Every part of the group that the span holds, read from the file's lines: the
// span alone when its header is not the part of a split group whose letters
// carry the part's number. The lines are strings, or views of the file's bytes.
template <typename Line>
GroupParts PartsOfGroup(const std::vector<Line>& lines, const LineSpan& found);

// The word lines of every part the file holds, in order.
std::vector<std::string> WordLinesOf(const std::vector<GroupPart>& parts);

// How many word lines the parts before the part at `index` hold.
std::size_t WordLinesBefore(const std::vector<GroupPart>& parts, std::size_t index);

// A word line that begins with a blank goes on with the set of perfect rhymes
// of the word line before it (a set too wide for one row).
bool ContinuesSet(std::string_view line);

// The rows of the set that holds the row; {row, 1} when the row is out of range.
LineSpan SetAt(const std::vector<std::string>& wordLines, std::size_t row);

// Every set of the word lines, in order.
std::vector<LineSpan> SetsOf(const std::vector<std::string>& wordLines);

}  // namespace quol
