// The line compression, both ways.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "helpreader/help_format.h"

namespace quol {
namespace {

using namespace std::string_literals;

// Entries that hold a zero byte use the s suffix, because a plain literal would end there.
struct ExpandCase {
    const char* what;
    std::string stored;
    std::string expanded;
};

// A byte from 80 to FB stands for a space and the byte 80 lower: E9 gives a space and 69, the
// letter i. In the mixed case FF 05 gives five spaces, C8 a sixth and H, and 65 is a plain e. A
// count of 0 puts out nothing, yet the bytes of its code are still consumed.
TEST(ExpandLineTest, DecodesEveryCodeAndStopsAtTheEndOfDamagedInput) {
    const ExpandCase cases[] = {
        {"empty", "", ""},
        {"plain bytes", "Hi\x01\x7F"s, "Hi\x01\x7F"s},
        {"space pair", "\x48\xE9", "\x48\x20\x69"},
        {"space pair of byte 0", "\x80", " \0"s},
        {"highest space pair", "\xFB", " \x7B"},
        {"space run", "\xFF\x03", "   "},
        {"run FD", "\xFD\x04\x2D", "----"},
        {"run FE", "\xFE\x02\xC4", "\xC4\xC4"},
        {"literal", "\xFC\xC4", "\xC4"},
        {"literal zero", "\xFC\x00"s, "\0"s},
        {"mixed", "\xFF\x05\xC8\x65", "      He"},
        {"run count 0", "\xFD\x00\x41\x42"s, "B"},
        {"space run count 0", "\xFF\x00\x42"s, "B"},
        {"literal cut off", "A\xFC", "A"},
        {"space run cut off", "A\xFF", "A"},
        {"run without its byte", "A\xFD\x04", "A"},
        {"run without its count", "A\xFE", "A"},
    };
    for (const ExpandCase& c : cases) {
        EXPECT_EQ(ExpandLine(c.stored), c.expanded) << c.what;
    }
}

TEST(ExpandLineTest, OutputStopsAtTheLongestString) {
    std::string stored;
    // One run of 255 spaces a pass, 76500 in all. 128 runs make 32640, so the limit falls 127
    // spaces into the next run and the Z never gets in.
    for (int i = 0; i < 300; ++i) stored += "\xFF\xFF";
    const std::string expanded = ExpandLine(stored + "Z");
    EXPECT_EQ(expanded.size(), 32767u);
    EXPECT_EQ(expanded.find_first_not_of(' '), std::string::npos);
}

struct CompressionCase {
    const char* what;
    std::string shown;
    std::string stored;
};

// Three dashes stay because a run takes three bytes too. A space before 7C cannot pair, as the sum
// would be FC, the literal code. A count is one byte, so 300 splits into 255 and 45 (2D).
TEST(CompressLineTest, UsesTheShortestCodeForEachStretch) {
    const CompressionCase cases[] = {
        {"empty", "", ""},
        {"plain", "abc", "abc"},
        {"space and letter", "a b", "a\xE2"},
        {"space and byte 0", " \0\x17"s, "\x80\x17"},
        {"space before a byte that cannot pair", " \x7C", " \x7C"},
        {"two spaces", "  ", "\xA0"},
        {"trailing space", "a ", "a "},
        {"space run", "     x", "\xFF\x05x"},
        {"space run of 300", std::string(300, ' '), "\xFF\xFF\xFF\x2D"},
        {"three dashes stay", "---", "---"},
        {"four dashes run", "----", "\xFD\x04-"},
        {"high byte", "\xC4", "\xFC\xC4"},
        {"two high bytes run", "\xC4\xC4", "\xFD\x02\xC4"},
        {"run of 300", std::string(300, '='), "\xFD\xFF=\xFD\x2D="},
    };
    for (const CompressionCase& c : cases) EXPECT_EQ(CompressLine(c.shown), c.stored) << c.what;
}

TEST(CompressLineTest, ExpandLineGivesBackEveryLine) {
    // The fixed seed makes the same lines on every run, so the case number in a failure finds its
    // line again.
    std::mt19937 random(437);
    // Few distinct bytes make runs and spaces common; every byte value occurs.
    const std::string alphabet =
        " \0\x7B\x7C\x80\xFC\xFF"
        "aZ"s;
    for (int i = 0; i < 2000; ++i) {
        std::string shown;
        const int length = static_cast<int>(random() % 300);
        for (int j = 0; j < length; ++j) {
            shown += random() % 4 == 0 ? static_cast<char>(random() % 256)
                                       : alphabet[random() % alphabet.size()];
        }
        ASSERT_EQ(ExpandLine(CompressLine(shown)), shown) << "case " << i;
    }
}

}  // namespace
}  // namespace quol
