/*
 * Finds the parts of a word group that stands under several headers, and cuts word lines into
 * sets. PartsOfGroup reads a mark such as "(2 of 3)" with HeaderPartNumber, works out the letters
 * of the other parts and looks each one up; when the mark or the letters do not fit, it falls back
 * to a single part. WordLinesOf joins the parts without their headers, and SetAt and SetsOf take
 * rows of such a joined list. WordLinesBefore gives the row in it where a part's word lines begin.
 */
#include "rhymes/group_parts.h"

#include <algorithm>
#include <charconv>

#include "runtime/strings.h"

namespace quol {
namespace {

// A number of at most three digits at the start of the text, and what follows it.
std::optional<std::size_t> LeadingNumber(std::string_view& text) {
    std::size_t value = 0;
    // Longer numbers fail in the caller through this limit: of "1000 of 2000" only 100 is read,
    // and the "0" left over does not match " of ".
    const char* end = text.data() + std::min<std::size_t>(text.size(), 3);
    const auto [after, fault] = std::from_chars(text.data(), end, value);
    if (fault != std::errc{} || after == text.data()) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(after - text.data()));
    return value;
}

bool SkipText(std::string_view& text, std::string_view expected) {
    // On a mismatch the text is left as it was.
    if (!text.starts_with(expected)) return false;
    text.remove_prefix(expected.size());
    return true;
}

// The letters of part `number` of a group whose first part has `first`.
std::string PartLetters(const std::string& first, std::size_t number) {
    return number == 1 ? first : first + std::to_string(number);
}

template <typename Line>
GroupPart PartAt(const std::vector<Line>& lines, const LineSpan& span, std::size_t number,
                 const std::string& letters) {
    // The span must lie within lines; a count of 0 gives a part with no lines.
    const auto start = lines.begin() + static_cast<std::ptrdiff_t>(span.first);
    return {number, "-" + letters, {start, start + static_cast<std::ptrdiff_t>(span.count)}};
}

template <typename Line>
GroupParts SinglePart(const std::vector<Line>& lines, const LineSpan& found) {
    // An empty span has no header to read, and its first may not be a row at all.
    const std::string letters =
        found.count == 0 ? std::string{} : HeaderLetters(lines[found.first]);
    return {{PartAt(lines, found, 1, letters)}, 0};
}

}  // namespace

std::optional<PartNumber> HeaderPartNumber(std::string_view header) {
    // The see-also tail goes first, so that a parenthesis in it is not taken for the part number.
    header = header.substr(0, header.find(kSeeAlsoLead));
    const std::size_t open = header.rfind('(');
    if (open == std::string_view::npos) return std::nullopt;
    std::string_view text = header.substr(open + 1);
    const std::optional<std::size_t> part = LeadingNumber(text);
    if (!part || !SkipText(text, " of ")) return std::nullopt;
    const std::optional<std::size_t> count = LeadingNumber(text);
    // Only blanks may follow the mark; with other text after it the header counts as having no
    // part number.
    if (!count || !SkipText(text, ")") || text.find_first_not_of(' ') != std::string_view::npos) {
        return std::nullopt;
    }
    // The cap on count also limits how many searches PartsOfGroup makes.
    if (*part < 1 || *part > *count || *count > kMaxGroups) return std::nullopt;
    return PartNumber{*part, *count};
}

template <typename Line>
GroupParts PartsOfGroup(const std::vector<Line>& lines, const LineSpan& found) {
    if (found.count == 0 || !IsGroupHeader(lines[found.first])) return SinglePart(lines, found);
    const std::string_view header = lines[found.first];
    const std::optional<PartNumber> number = HeaderPartNumber(header);
    const std::string letters = HeaderLetters(header);
    // The first part carries no number in its letters. For part 3 with letters T3 the suffix is
    // "3" and first is "T", which gives the parts T, T2 and T3.
    const std::string suffix = number && number->part > 1 ? std::to_string(number->part) : "";
    // The letters must be longer than the suffix, or nothing would be left to name the first part.
    if (!number || number->count == 1 || letters.size() <= suffix.size() ||
        !letters.ends_with(suffix)) {
        return SinglePart(lines, found);
    }
    const std::string first = letters.substr(0, letters.size() - suffix.size());
    GroupParts group{{}, number->part - 1};
    for (std::size_t part = 1; part <= number->count; ++part) {
        const std::string partLetters = PartLetters(first, part);
        // The part in hand keeps its span and is not searched for again. A part is added even when
        // its span is empty, so that its index stays its number less 1.
        const LineSpan span = part == number->part ? found : FindNamedGroupSpan(lines, partLetters);
        group.parts.push_back(PartAt(lines, span, part, partLetters));
    }
    return group;
}

// The template's body is in this source file, so other sources can link only against the line
// types named here.
template GroupParts PartsOfGroup(const std::vector<std::string>&, const LineSpan&);
template GroupParts PartsOfGroup(const std::vector<std::string_view>&, const LineSpan&);

std::vector<std::string> WordLinesOf(const std::vector<GroupPart>& parts) {
    std::vector<std::string> wordLines;
    for (const GroupPart& part : parts) {
        if (!part.lines.empty()) {
            // The first line of a part is its header; begin() + 1 needs at least that line, hence
            // the test.
            wordLines.insert(wordLines.end(), part.lines.begin() + 1, part.lines.end());
        }
    }
    return wordLines;
}

std::size_t WordLinesBefore(const std::vector<GroupPart>& parts, std::size_t index) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < index && i < parts.size(); ++i) {
        // Parts of 5, 0 and 3 lines give 4 before index 2; without the test the empty part would
        // take 1 off the count.
        if (!parts[i].lines.empty()) count += parts[i].lines.size() - 1;
    }
    return count;
}

bool ContinuesSet(std::string_view line) { return line.starts_with(' '); }

LineSpan SetAt(const std::vector<std::string>& wordLines, std::size_t row) {
    if (row >= wordLines.size()) return {row, 1};
    // For the rows "a", " b" and "c", row 1 moves first back to 0 and end stops at 2, which gives
    // {0, 2}. Row 0 opens a set even when it starts with a blank.
    std::size_t first = row;
    while (first > 0 && ContinuesSet(wordLines[first])) --first;
    std::size_t end = row + 1;
    while (end < wordLines.size() && ContinuesSet(wordLines[end])) ++end;
    return {first, end - first};
}

std::vector<LineSpan> SetsOf(const std::vector<std::string>& wordLines) {
    std::vector<LineSpan> sets;
    // SetAt gives a count of at least 1, so the loop moves on, each time to the row after a whole
    // set. The rows "a", " b" and "c" give {0, 2} and {2, 1}.
    for (std::size_t row = 0; row < wordLines.size(); row += sets.back().count) {
        sets.push_back(SetAt(wordLines, row));
    }
    return sets;
}

}  // namespace quol
