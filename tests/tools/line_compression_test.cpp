/*
 * Checks the line compression in two ways: CompressLine against encodings written out by hand, and
 * ExpandLine as its inverse on random lines. The table fixes the stored bytes themselves, which
 * the round trip alone would not notice changing.
 */
#include "helpc/line_compression.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "runtime/handle_files.h"

namespace quol::helpc {
namespace {

using namespace std::string_literals;

struct CompressionCase {
    const char* what;
    std::string shown;
    std::string stored;
};

TEST(CompressLineTest, UsesTheShortestCodeForEachStretch) {
    // A space and a byte up to 0x7B become that byte plus 0x80: 'b' is 0x62, giving 0xE2. Run
    // lengths fit one byte, so 300 splits into 255 + 45 (0x2D). Other runs cost three bytes, so
    // three dashes gain nothing.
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
    // The fixed seed repeats the same lines, so a reported case number can be run again.
    std::mt19937 random(437);
    // Few distinct bytes make runs and spaces common; every byte value occurs.
    const std::string alphabet = " \0\x7B\x7C\x80\xFC\xFF" "aZ"s;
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
}  // namespace quol::helpc
