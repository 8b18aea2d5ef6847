/*
 * Checks how a rhyme group split over several headers is put back together, and how word rows
 * gather into sets. The split tests share one small list, in which header lines starting with "-"
 * are followed by their word lines. A group's letters are first looked up to get a span of lines,
 * and that span is then expanded into the parts of the whole group. The word-line tests take those
 * parts as their input, while the header and set tests use rows of their own.
 */
#include "rhymes/group_parts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quol {
namespace {

using Lines = std::vector<std::string>;

TEST(HeaderPartNumber, ReadsAClosingKOfNThatMakesSense) {
    struct Case {
        std::string header;
        std::size_t part, count;  // count 0: none
    };
    // Blanks after the closing bracket are accepted, and so is a "; also" list, but a "(k of n)"
    // inside that list does not count. Other text after the bracket, a part of 0 or a part above
    // the count gives no number.
    const Case cases[] = {
        {"-T  as in wait (1 of 3)", 1, 3},
        {"-T3  as in x (3 of 3)  ", 3, 3},
        {"-T  as in (odd) wait (2 of 12)", 2, 12},
        {"-T  as in wait", 0, 0},
        {"-T  as in wait (4 of 3)", 0, 0},
        {"-T  as in wait (0 of 3)", 0, 0},
        {"-T  as in wait (1 of 101)", 0, 0},  // more parts than a file has groups
        {"-T  as in wait (1 of 3) later", 0, 0},
        {"-R  as in very (1 of 2); also A.2 -R, AT.2 -R", 1, 2},
        {"-R  as in very; also A.2 -R (1 of 2)", 0, 0},
        {"-T  as in wait (1 of 3", 0, 0},
        {"-T  as in wait (one of 3)", 0, 0},
        {"-T  as in wait (1234 of 5)", 0, 0},
        {"(", 0, 0},
    };
    for (const Case& c : cases) {
        const std::optional<PartNumber> number = HeaderPartNumber(c.header);
        // A mismatch here ends the whole test, so later rows go unchecked.
        ASSERT_EQ(number.has_value(), c.count != 0) << c.header;
        if (number) {
            EXPECT_EQ(number->part, c.part) << c.header;
            EXPECT_EQ(number->count, c.count) << c.header;
        }
    }
}

// clang-format off
const Lines kFile = {
    "-A  as in they",  "day",
    "-T  as in wait (1 of 3)", "bait, wait",
    "-NT  as in paint", "paint",
    "-T2  as in gate (2 of 3)", "gate", "late",
    "-T3  as in great (3 of 3)", "great",
    "-M  as in came (1 of 2)", "came",
    "-X  as in takes (1 of 2)", "takes",
    "-X2  as in makes (3 of 3)", "makes",
};
// clang-format on

// The letters of each part and its lines, header first; none for a missing part.
std::vector<std::string> Described(const GroupParts& group) {
    std::vector<std::string> parts;
    for (const GroupPart& part : group.parts) {
        std::string text = std::to_string(part.number) + " " + part.letters + ":";
        for (const std::string& line : part.lines) text += " " + line;
        parts.push_back(text);
    }
    return parts;
}

TEST(PartsOfGroup, GivesEveryPartFromAnyOfThemAndTheOneFound) {
    for (const char* letters : {"T", "T2", "T3"}) {
        // The parts need not be neighbours: -NT lies between -T and -T2 in the list.
        const GroupParts group = PartsOfGroup(kFile, FindNamedGroupSpan(kFile, letters));
        EXPECT_EQ(Described(group), (Lines{"1 -T: -T  as in wait (1 of 3) bait, wait",
                                           "2 -T2: -T2  as in gate (2 of 3) gate late",
                                           "3 -T3: -T3  as in great (3 of 3) great"}));
        // The index found follows the letters asked for, so T2 gives 1 although the parts start at
        // T.
        EXPECT_EQ(group.parts[group.found].letters, "-" + std::string(letters));
    }
}

TEST(PartsOfGroup, APartTheFileLacksHasNoLines) {
    // The count in the header makes the second part: "1 of 2" yields number 2 and letters -M2,
    // with nothing after the colon.
    EXPECT_EQ(Described(PartsOfGroup(kFile, FindNamedGroupSpan(kFile, "M"))),
              (Lines{"1 -M: -M  as in came (1 of 2) came", "2 -M2:"}));
}

// A header whose letters do not carry its part's number, one without "(k of n)",
// and a line that is not a header stand alone.
TEST(PartsOfGroup, AGroupThatIsNotASplitOneIsItsOnlyPart) {
    const struct {
        // A span is a first index and a count, so {3, 3} covers "bait, wait", the -NT header and
        // "paint".
        LineSpan span;
        std::string described;
    } cases[] = {
        {FindNamedGroupSpan(kFile, "X2"), "1 -X2: -X2  as in makes (3 of 3) makes"},
        {FindNamedGroupSpan(kFile, "A"), "1 -A: -A  as in they day"},
        {{3, 3}, "1 -: bait, wait -NT  as in paint paint"},
    };
    for (const auto& c : cases) {
        const GroupParts group = PartsOfGroup(kFile, c.span);
        EXPECT_EQ(Described(group), Lines{c.described});
        EXPECT_EQ(group.found, 0u);
    }
}

TEST(Sets, ARowThatBeginsWithABlankGoesOnWithTheSetBeforeIt) {
    const Lines rows = {" stray", "a, b", " c", " d", "e", "f", " g"};
    // The first row has no set before it, so despite its blank it starts one of its own.
    EXPECT_EQ(SetAt(rows, 0).first, 0u);
    EXPECT_EQ(SetAt(rows, 0).count, 1u);
    for (std::size_t row : {1u, 2u, 3u}) {
        EXPECT_EQ(SetAt(rows, row).first, 1u) << row;
        EXPECT_EQ(SetAt(rows, row).count, 3u) << row;
    }
    EXPECT_EQ(SetAt(rows, 6).first, 5u);
    EXPECT_EQ(SetAt(rows, 6).count, 2u);
    std::vector<std::size_t> firsts;
    for (const LineSpan& set : SetsOf(rows)) firsts.push_back(set.first);
    EXPECT_EQ(firsts, (std::vector<std::size_t>{0, 1, 4, 5}));
    EXPECT_TRUE(SetsOf({}).empty());
}

TEST(WordLinesOf, JoinsTheWordLinesOfThePartsTheFileHolds) {
    const GroupParts group = PartsOfGroup(kFile, FindNamedGroupSpan(kFile, "T"));
    EXPECT_EQ(WordLinesOf(group.parts), (Lines{"bait, wait", "gate", "late", "great"}));
    // The second argument is a part index from 0: parts 0 and 1 hold 1 + 2 word lines, headers
    // left out.
    EXPECT_EQ(WordLinesBefore(group.parts, 2), 3u);
    const GroupParts missing = PartsOfGroup(kFile, FindNamedGroupSpan(kFile, "M"));
    // Index 2 is one past the last part here, and the part without lines adds nothing: 1 + 0.
    EXPECT_EQ(WordLinesBefore(missing.parts, 2), 1u);
}

}  // namespace
}  // namespace quol
