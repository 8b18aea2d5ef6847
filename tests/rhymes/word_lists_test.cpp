// The shipped word lists against the limits of the browser's tables and screen,
// and every header found by typing its own letters, through the browser's code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "rhymes/group_parts.h"
#include "rhymes/rhyme_index.h"
#include "runtime/strings.h"
#include "runtime/text_files.h"
#include "support/temp_folder.h"

namespace quol {
namespace {

// Pairs each vowel code with each rhyme type. The list is built on the first call and kept, so the
// reference stays valid for later callers.
const std::vector<std::string>& AllFileNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (std::string_view code : kVowelCodes) {
            for (const RhymeType type : kRhymeTypes) {
                all.push_back(RhymeFileName(code, type));
            }
        }
        return all;
    }();
    return names;
}

class WordListTest : public ::testing::TestWithParam<std::string> {
protected:
    // Loads the file twice: the raw bytes show the line ends, which the loaded lines no longer do,
    // and the lines come from the same loader the browser uses. If the file is missing, the failed
    // assertion ends SetUp and GoogleTest skips the test body.
    void SetUp() override {
        const std::filesystem::path data = QUOL_DATA_DIR;
        ASSERT_TRUE(std::filesystem::exists(data / GetParam())) << GetParam() << " is missing";
        bytes = test::ReadFileBytes(data / GetParam());
        TextFiles files(data);
        lines = LoadRhymeLines(files, GetParam());
    }

    std::vector<std::string> Headers() const {
        std::vector<std::string> headers;
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(headers), IsGroupHeader);
        return headers;
    }

    std::string bytes;
    std::vector<std::string> lines;
};

TEST_P(WordListTest, IsPrintableAsciiWithCrLfLineEnds) {
    // Each CR must be followed by an LF and each LF preceded by a CR. The bounds are tested first,
    // so a CR as the last byte or an LF as the first fails without reading past the ends.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '\r') {
            ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "bare CR at byte " << i;
        } else if (c == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at byte " << i;
        } else {
            ASSERT_TRUE(c >= 32 && c < 127) << "byte " << int(c) << " at " << i;
        }
    }
    // Stops on a shorter file, where size() - 2 would wrap round to a huge position and substr
    // would throw.
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

TEST_P(WordListTest, KeepsWithinTheTables) {
    const auto lineEnds = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    EXPECT_LE(lineEnds, kMaxRhymeLines);
    // The loader stops at its limit without an error, so equal counts show that nothing was cut.
    EXPECT_EQ(lines.size(), lineEnds) << "every line of the file is read";
    EXPECT_LE(Headers().size(), kMaxGroups);
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), kMaxLineWidth) << line;
    }
}

TEST_P(WordListTest, GroupsFitTheScreen) {
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(IsGroupHeader(lines.front())) << "the first line is a header";
    std::size_t groupLines = 0;
    for (const std::string& line : lines) {
        groupLines = IsGroupHeader(line) ? 1 : groupLines + 1;
        EXPECT_LE(groupLines, kMaxShownGroupLines) << "group ending at: " << line;
    }
}

TEST_P(WordListTest, BlanksPairOnlyAfterHeaderLetters) {
    for (const std::string& line : lines) {
        // FindText counts from 1 and gives 0 for no match. In "-A  " the pair starts at 3, so a
        // result above 2 means there is at least one character after the hyphen.
        const int first = FindText(line, "  ");
        if (!IsGroupHeader(line)) {
            EXPECT_EQ(first, 0) << "two blanks in a word line: " << line;
            continue;
        }
        ASSERT_GT(first, 2) << "header without its two blanks: " << line;
        const std::string letters = HeaderLetters(line);
        EXPECT_TRUE(std::all_of(letters.begin(), letters.end(), [](unsigned char c) {
            return std::isupper(c) || std::isdigit(c);
        })) << line;
        // From the second blank on: a third blank or any later pair is found.
        EXPECT_EQ(FindText(first + 1, line, "  "), 0) << "more blanks after the letters: " << line;
    }
}

TEST_P(WordListTest, IndexEntriesKeepTheColumnsApart) {
    for (const std::string& entry : BuildGroupNames(lines)) {
        EXPECT_FALSE(entry.empty());
        EXPECT_LE(entry.size(), kMaxIndexEntry) << entry;
    }
}

TEST_P(WordListTest, EveryHeaderIsFoundByItsOwnLetters) {
    for (const std::string& header : Headers()) {
        // The letters are typed in lower case and the first match wins, so of two different
        // headers with the same letters the second would fail here: typing it would give back the
        // first one's line.
        const std::vector<std::string> group =
            FindTypedGroup(lines, LowerCase(HeaderLetters(header)));
        ASSERT_FALSE(group.empty()) << header;
        EXPECT_EQ(group.front(), header) << "typing " << LowerCase(HeaderLetters(header));
    }
}

// A later part's letters end in its number; whatever follows its "(k of n)",
// every part of its group is there.
TEST_P(WordListTest, EveryPartOfASplitGroupIsInItsGroup) {
    for (const std::string& header : Headers()) {
        const std::string letters = HeaderLetters(header);
        const GroupParts group = PartsOfGroup(lines, FindNamedGroupSpan(lines, letters));
        // T2, for example, ends in a digit and so is a later part; its group must have at least
        // two parts.
        if (std::isdigit(static_cast<unsigned char>(letters.back()))) {
            EXPECT_GT(group.parts.size(), 1u) << header;
        }
        for (const GroupPart& part : group.parts) {
            EXPECT_FALSE(part.lines.empty()) << part.letters << " of " << header;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedFiles, WordListTest, ::testing::ValuesIn(AllFileNames()),
                         [](const auto& info) {
                             std::string name = info.param;
                             // GoogleTest names may hold just letters, digits and underscores, so
                             // A.1 becomes A_1.
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

}  // namespace
}  // namespace quol
