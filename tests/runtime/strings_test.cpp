/*
 * Checks string routines that work on bytes: changing case, trimming, cutting out, finding,
 * comparing, overwriting, padding and joining. Positions count from 1, a search that finds nothing
 * gives 0, and 32767 is the greatest length. Tables of cases cover ordinary results and the
 * limits, and the last table holds calls with arguments out of range, which must raise error 5.
 * The PrintTo functions put a failing case's arguments into the test output.
 */
#include "runtime/strings.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "support/raised_error.h"

namespace quol::test {
namespace {

TEST(Strings, UpperCaseChangesOnlyAToZ) {
    EXPECT_EQ(UpperCase("a\x82 z"), "A\x82 Z");
    // The backquote and the brace stand directly before 'a' and after 'z' in ASCII, so a range one
    // too wide at either end would show.
    EXPECT_EQ(UpperCase("`az{AZ09\xE1"), "`AZ{AZ09\xE1");
    EXPECT_EQ(UpperCase(""), "");
}

TEST(Strings, LowerCaseChangesOnlyAToZ) {
    // '@' and '[' are the neighbours of 'A' and 'Z', and bytes from 0x80 up must pass through
    // unchanged.
    EXPECT_EQ(LowerCase("@AZ[az\x80\x90"), "@az[az\x80\x90");
}

TEST(FirstCharCodeTest, IsTheUnsignedFirstByteOrMinusOne) {
    EXPECT_EQ(FirstCharCode(""), -1);
    // Read as a signed char, 0xC8 would give -56 and could be confused with the -1 for empty text.
    EXPECT_EQ(FirstCharCode("\xC8xyz"), 200);
    // The length is passed because a string built from the pointer alone would stop at the zero
    // byte and be empty.
    EXPECT_EQ(FirstCharCode(std::string("\0a", 2)), 0);
    EXPECT_EQ(FirstCharCode("A"), 65);
}

// Only blanks are trimmed, and only at their own end.
TEST(Strings, TrimRightAndTrimLeftRemoveOnlyTheirEndsSpaces) {
    // A tab is not a blank and also shields the blanks behind it: "ab \t " loses its last blank on
    // the right but keeps the one before the tab.
    struct Case {
        const char* s;
        const char* right;
        const char* left;
    };
    // clang-format off
    const Case cases[] = {
        {"ab  ", "ab", "ab  "},
        {"ab\t", "ab\t", "ab\t"},
        {"ab \t ", "ab \t", "ab \t "},
        {"  ab", "  ab", "ab"},
        {" \t ab", " \t ab", "\t ab"},
        {"   ", "", ""},
        {"", "", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The quotes make blanks at the ends visible in a failure message.
        SCOPED_TRACE('"' + std::string(c.s) + '"');
        EXPECT_EQ(TrimRight(c.s), c.right);
        EXPECT_EQ(TrimLeft(c.s), c.left);
    }
}

struct PartCase {
    const char* s;
    int start;  // LeftPart ignores it
    int n;
    const char* expected;
};

void PrintTo(const PartCase& c, std::ostream* out) {
    *out << '"' << c.s << "\" " << c.start << ", " << c.n;
}

class SubstringTest : public ::testing::TestWithParam<PartCase> {};

TEST_P(SubstringTest, TakesUpToNFromStart) {
    EXPECT_EQ(Substring(GetParam().s, GetParam().start, GetParam().n), GetParam().expected);
}

// A count that reaches past the end is cut to what is there, so from 2 with count 5 "ABC" gives
// "BC". A start past the end gives empty text and no error.
INSTANTIATE_TEST_SUITE_P(Strings, SubstringTest,
                         ::testing::Values(PartCase{"ABC", 1, 2, "AB"}, PartCase{"ABC", 2, 1, "B"},
                                           PartCase{"ABC", 2, 5, "BC"},
                                           PartCase{"ABC", 3, 32767, "C"},
                                           PartCase{"ABC", 4, 1, ""}, PartCase{"ABC", 5, 1, ""},
                                           PartCase{"ABC", 1, 0, ""}, PartCase{"", 1, 3, ""}));

class LeftPartTest : public ::testing::TestWithParam<PartCase> {};

TEST_P(LeftPartTest, TakesTheFirstN) {
    EXPECT_EQ(LeftPart(GetParam().s, GetParam().n), GetParam().expected);
}

// A count above the length gives the whole text, and 0 gives none.
INSTANTIATE_TEST_SUITE_P(Strings, LeftPartTest,
                         ::testing::Values(PartCase{"ABC", 0, 0, ""}, PartCase{"ABC", 0, 2, "AB"},
                                           PartCase{"ABC", 0, 3, "ABC"},
                                           PartCase{"ABC", 0, 99, "ABC"}, PartCase{"", 0, 1, ""}));

struct FindCase {
    int start;
    const char* s;
    const char* t;
    // Counted from the beginning of s and not from start: looking for "AB" in "ABCABC" from 2
    // gives 4. No match gives 0.
    int position;
};

void PrintTo(const FindCase& c, std::ostream* out) {
    *out << c.start << ", \"" << c.s << "\", \"" << c.t << '"';
}

class FindTextTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindTextTest, GivesThePositionOfTheFirstOccurrence) {
    EXPECT_EQ(FindText(GetParam().start, GetParam().s, GetParam().t), GetParam().position);
}

// An empty t is found at start itself, provided a character stands there: in "ABC" a start of 3
// gives 3, but 4 gives 0. An empty s therefore gives 0 even from 1.
INSTANTIATE_TEST_SUITE_P(
    Strings, FindTextTest,
    ::testing::Values(FindCase{1, "ABCABC", "AB", 1}, FindCase{2, "ABCABC", "AB", 4},
                      FindCase{3, "ABCABC", "AB", 4}, FindCase{5, "ABCABC", "AB", 0},
                      FindCase{5, "ABCABC", "BC", 5}, FindCase{1, "ABC", "abc", 0},
                      FindCase{1, "ABC", "ABCD", 0}, FindCase{1, "ABC", "", 1},
                      FindCase{3, "ABC", "", 3}, FindCase{4, "ABC", "", 0}, FindCase{1, "", "", 0},
                      FindCase{1, "", "A", 0}, FindCase{9, "ABC", "A", 0}));

TEST(Strings, FindTextWithoutAStartBeginsAt1) {
    EXPECT_EQ(FindText("xyzxyz", "zx"), 3);
    EXPECT_EQ(FindText("", ""), 0);
}

TEST(Strings, CharactersSpacesAndRepeats) {
    // Built by length, since a literal holding only a zero byte would convert to an empty string.
    EXPECT_EQ(CharFromCode(0), std::string(1, '\0'));
    EXPECT_EQ(CharFromCode(255), "\xFF");
    EXPECT_EQ(Spaces(3), "   ");
    EXPECT_EQ(Spaces(0), "");
    // The count comes first and the character code second; 205 is 0xCD.
    EXPECT_EQ(RepeatChar(4, 205), "\xCD\xCD\xCD\xCD");
    EXPECT_EQ(RepeatChar(32767, 'a').size(), 32767u);
}

struct CompareCase {
    const char* a;
    const char* b;
    int order;
};

void PrintTo(const CompareCase& c, std::ostream* out) {
    *out << '"' << c.a << "\" \"" << c.b << '"';
}

class CompareTextTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareTextTest, OrdersBytesAsUnsignedValues) {
    EXPECT_EQ(CompareText(GetParam().a, GetParam().b), GetParam().order);
    // Swapping the arguments must turn the sign around, so each unequal pair is tested in both
    // directions.
    EXPECT_EQ(CompareText(GetParam().b, GetParam().a), -GetParam().order);
}

// When one text begins the other, the shorter comes first. 0x7F before 0x80 fails if bytes are
// compared as signed values, because 0x80 would then be -128.
INSTANTIATE_TEST_SUITE_P(
    Strings, CompareTextTest,
    ::testing::Values(CompareCase{"abc", "abc", 0}, CompareCase{"abc", "abd", -1},
                      CompareCase{"ab", "abc", -1}, CompareCase{"", "a", -1},
                      CompareCase{"", "", 0}, CompareCase{"a", "B", 1},  // no case folding
                      CompareCase{"\x7F", "\x80", -1}, CompareCase{"z", "\xE9", -1}));

struct OverwriteCase {
    const char* d;
    int start, n;
    const char* s;
    const char* expected;
};

void PrintTo(const OverwriteCase& c, std::ostream* out) {
    *out << '"' << c.d << "\" " << c.start << ", " << c.n << ", \"" << c.s << '"';
}

class OverwriteSubstringTest : public ::testing::TestWithParam<OverwriteCase> {};

TEST_P(OverwriteSubstringTest, ReplacesInPlaceWithoutChangingTheLength) {
    // A copy of the text, because the routine changes its argument in place.
    std::string d = GetParam().d;
    OverwriteSubstring(d, GetParam().start, GetParam().n, GetParam().s);
    EXPECT_EQ(d, GetParam().expected);
}

// The number of bytes replaced is the smallest of n, the length of s and what is left of d from
// start. For "abcdef", 5, 9, "XYZW" these are 9, 4 and 2, so only "XY" is stored. A zero count or
// an empty s changes nothing.
INSTANTIATE_TEST_SUITE_P(Strings, OverwriteSubstringTest,
                         ::testing::Values(OverwriteCase{"abcdef", 2, 3, "XYZW", "aXYZef"},
                                           OverwriteCase{"abcdef", 2, 9, "XY", "aXYdef"},
                                           OverwriteCase{"abcdef", 5, 9, "XYZW", "abcdXY"},
                                           OverwriteCase{"abcdef", 6, 1, "XYZ", "abcdeX"},
                                           OverwriteCase{"abcdef", 1, 0, "XYZ", "abcdef"},
                                           OverwriteCase{"abcdef", 3, 2, "", "abcdef"}));

TEST(Strings, StoreLeftJustifiedKeepsTheLengthOfTheDestination) {
    std::string d = "12345";
    // Two characters go into five places, and the other three are filled with blanks so that
    // nothing of the old text remains.
    StoreLeftJustified(d, "ab");
    EXPECT_EQ(d, "ab   ");
    // Text longer than the destination loses its end, and an empty destination, as below, takes
    // nothing.
    StoreLeftJustified(d, "abcdefgh");
    EXPECT_EQ(d, "abcde");
    std::string empty;
    StoreLeftJustified(empty, "abc");
    EXPECT_EQ(empty, "");
}

TEST(Strings, ConcatUpTo32767Bytes) {
    EXPECT_EQ(Concat("ab", "cd"), "abcd");
    // 32766 + 1 bytes reach the limit exactly; the range table has the join that is one byte
    // longer and raises the error.
    EXPECT_EQ(Concat(std::string(32766, 'a'), "b").size(), 32767u);
}

struct RangeError {
    const char* name;
    // Holding the call as a function lets different routines share one table, and nothing is
    // raised until the test invokes it.
    std::function<void()> call;
};

void PrintTo(const RangeError& c, std::ostream* out) { *out << c.name; }

class StringRangeErrorTest : public ::testing::TestWithParam<RangeError> {};

// Arguments are checked even where the result would be empty anyway: a count of -1 raises the
// error with a start past the end, and so does a search from 0 in empty text. OverwriteSubstring
// is stricter than Substring, as a start past the end is an error there, which leaves no valid
// start in an empty destination.
TEST_P(StringRangeErrorTest, RaisesError5) { EXPECT_EQ(RaisedError(GetParam().call), 5); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Strings, StringRangeErrorTest,
    ::testing::Values(
        RangeError{"LeftPartNegative", [] { LeftPart("abc", -1); }},
        RangeError{"SubstringFrom0", [] { Substring("abc", 0, 1); }},
        RangeError{"SubstringNegativeCount", [] { Substring("abc", 1, -1); }},
        RangeError{"SubstringNegativeCountPastTheEnd", [] { Substring("abc", 9, -1); }},
        RangeError{"FindTextFrom0", [] { FindText(0, "abc", "a"); }},
        RangeError{"FindTextFrom0InEmpty", [] { FindText(0, "", ""); }},
        RangeError{"CharFromCodeNegative", [] { CharFromCode(-1); }},
        RangeError{"CharFromCode256", [] { CharFromCode(256); }},
        RangeError{"SpacesNegative", [] { Spaces(-1); }},
        RangeError{"SpacesTooLong", [] { Spaces(32768); }},
        RangeError{"RepeatCharNegative", [] { RepeatChar(-1, 'a'); }},
        RangeError{"RepeatCharBadCode", [] { RepeatChar(1, 256); }},
        RangeError{"RepeatCharNegativeCode", [] { RepeatChar(1, -1); }},
        RangeError{"OverwriteFrom0", [] { std::string d = "abc"; OverwriteSubstring(d, 0, 1, "x"); }},
        RangeError{"OverwritePastTheEnd",
                   [] { std::string d = "abc"; OverwriteSubstring(d, 4, 1, "x"); }},
        RangeError{"OverwriteEmpty", [] { std::string d; OverwriteSubstring(d, 1, 1, "x"); }},
        RangeError{"OverwriteNegativeCount",
                   [] { std::string d = "abc"; OverwriteSubstring(d, 1, -1, "x"); }},
        RangeError{"ConcatTooLong", [] { Concat(std::string(32767, 'a'), "b"); }}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace quol::test
