// What a first-time user meets on the screens: the vowel menu's example words,
// group letters as typed, prompts that keep to their row, the instructions page
// and error pages that name what went wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "rhymes/rhyme_index.h"
#include "rhymes/word_finder.h"
#include "runtime/strings.h"
#include "runtime/text_files.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

namespace quol {
namespace {

using test::ExpectRows;
using test::ProgramRun;
using test::RowsAt;
using test::TempFolder;

using test::kPastTitles;

std::string Edge(const char* left, const char* right, int inside) {
    std::string edge = left;
    for (int c = 0; c < inside; ++c) edge += "═";
    return edge + right;
}

// ---- The vowel-sound menu's example words ----

// Each example stands in its sound's single-rhyme file of the shipped word
// lists, as a word of a word line.
TEST(VowelExamples, EachStandsInItsSoundsSingleRhymeFile) {
    const TempFolder noFiles;
    const ProgramRun menu(noFiles, std::string(kPastTitles) + "1");
    const std::regex entry(R"(║ +[AEIOU] \(([a-z]+)\) +║ ([a-z]+).*)");
    int examples = 0;
    for (int row = 4; row <= 22; ++row) {
        std::smatch found;
        const std::string text = menu.View().Text(row);
        if (!std::regex_match(text, found, entry)) continue;
        ++examples;
        const std::string file = UpperCase(found[1].str()) + ".1";
        const std::string word = found[2].str();
        SCOPED_TRACE(file + ": " + word);
        const std::string lines = test::ReadFileBytes(std::filesystem::path(QUOL_DATA_DIR) / file);
        const std::regex asWord("(^|\\n|[ ,])" + word + "(,|\\r)");
        EXPECT_TRUE(std::regex_search(lines, asWord));
    }
    EXPECT_EQ(examples, 15);
}

// The word the menu offers for its rhyme type opens a group page on the
// shipped word lists, not a notice of another type.
TEST(VowelPromptHint, NamesAWordOfTheChosenRhymeType) {
    const std::filesystem::path data(QUOL_DATA_DIR);
    const std::string lead = "or type a word to rhyme with, such as ";
    for (const std::string type : {"1", "2", "3"}) {
        const std::string hint = ProgramRun(data, std::string(kPastTitles) + type).View().Text(24);
        const std::size_t at = hint.find(lead);
        ASSERT_NE(at, std::string::npos) << hint;
        const std::string word = hint.substr(at + lead.size());
        SCOPED_TRACE(type + ": " + word);
        const ProgramRun run(data, std::string(kPastTitles) + type + word + "\r");
        EXPECT_TRUE(run.View().Shows("Search for another group? Y/N"));
    }
}

// ---- Prompts keep to their row ----

TEST(Prompts, TypingPastTheVowelPromptsRowIsRefused) {
    const TempFolder noFiles;
    const ProgramRun run(noFiles, std::string(kPastTitles) + "1" + std::string(300, 'w'));
    // clang-format off
    ExpectRows(run.View(), {
        {1, "╔═══════════════╗"},
        {22, "║    U (ur)     ║ fur Enter the non-capitalized letters of"},
        {23, "╚═══════════════╝     the rhyming vowel sound desired - " + std::string(23, 'w')},
        {24, "                      or type a word to rhyme with, such as night"},
        {25, "                      a word that is also a code ends in !, as up!"},
    });
    // clang-format on
}

// The longest word of the shipped lists, syllable marks and all, is typed
// whole and opens its group.
TEST(Prompts, TheVowelPromptTakesTheLongestWordOfTheShippedLists) {
    const std::filesystem::path data(QUOL_DATA_DIR);
    std::string longest;
    for (const RhymeType type : kRhymeTypes) {
        for (std::string_view code : kVowelCodes) {
            TextFiles files(data);
            for (const std::string& line : LoadRhymeLines(files, RhymeFileName(code, type))) {
                if (IsGroupHeader(line)) continue;
                for (const std::string& word : WordsOfLine(line)) {
                    if (word.size() > longest.size()) longest = word;
                }
            }
        }
    }
    SCOPED_TRACE(longest);
    ASSERT_GT(longest.size(), 15u);
    const std::string keys = std::string(kPastTitles) + "1" + longest;
    EXPECT_EQ(ProgramRun(data, keys).View().Text(23),
              "╚═══════════════╝     the rhyming vowel sound desired - " + longest);
    EXPECT_TRUE(ProgramRun(data, keys + "\r").View().Shows("Search for another group? Y/N"));
}

class GroupPromptTest : public testing::Test {
protected:
    // A file of `groups` one-line groups -G1 ... in OW.1.
    void WriteGroups(int groups) {
        std::string file;
        for (int g = 1; g <= groups; ++g) file += "-G" + std::to_string(g) + "  \r\nw\r\n";
        folder.Write("OW.1", file);
    }
    TempFolder folder;
};

TEST_F(GroupPromptTest, TypingPastTheRowIsRefusedAndTheFrameKeepsItsEdge) {
    struct Case {
        int groups;
        std::string row23;
    };
    const Case cases[] = {
        {19,
         "║                            ║    Enter search letter group: -" + std::string(17, 'g')},
        // The wide frame of five columns has the prompt right of it.
        {80, "║                                   ║    Enter search letter group: -" +
                 std::string(10, 'g')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.groups) + " groups");
        WriteGroups(c.groups);
        const ProgramRun run(folder, std::string(kPastTitles) + "1ow\r" + std::string(300, 'g'));
        EXPECT_EQ(run.View().Text(1), Edge("╔", "╗", c.groups < 80 ? 28 : 35));
        EXPECT_EQ(run.View().Text(23), c.row23);
        EXPECT_EQ(run.View().Text(24), Edge("╚", "╝", c.groups < 80 ? 28 : 35));
        EXPECT_EQ(run.View().Text(25), "");
    }
}

// ---- Group letters as typed ----

// Headers as the word lists order them: a group whose letters end another's
// comes before it.
const char kAtFile[] =
    "-A  as in yeah\r\nyeah\r\n"
    "-CHT  as in attached\r\nattached, matched\r\n"
    "-T  as in that\r\nat, cat, that\r\n"
    "-NKS  as in thanks\r\nbanks, thanks\r\n"
    "-NST  as in danced\r\ndanced, glanced\r\n"
    "-X  as in relax\r\ntax, relax\r\n"
    "-J  as in badge\r\nbadge\r\n";

struct TypedLetters {
    const char* typed;
    std::vector<std::string> rows;  // rows 2 on of the group page, up to the question
};

void PrintTo(const TypedLetters& c, std::ostream* out) { *out << '"' << c.typed << '"'; }

class TypedLettersTest : public testing::TestWithParam<TypedLetters> {};

TEST_P(TypedLettersTest, FindTheirGroupOrSaySoAndAskAsEver) {
    TempFolder folder;
    folder.Write("AT.1", kAtFile);
    const ProgramRun run(folder, std::string(kPastTitles) + "1at\r" + GetParam().typed + "\r");
    RowsAt rows = {{1, test::kGroupPageTop}};
    int row = 2;
    for (const std::string& text : GetParam().rows) rows.emplace(row++, test::GroupPageRow(text));
    rows.emplace(row++, test::kGroupPageQuestion);
    rows.emplace(row++, test::kGroupPageBottom);
    rows.emplace(row, "");
    ExpectRows(run.View(), rows);

    // The question works as ever: Y shows the index again.
    const ProgramRun again(folder, std::string(kPastTitles) + "1at\r" + GetParam().typed + "\ry");
    EXPECT_EQ(again.View().Text(2), "║   Search Letters for (at)  ║");
}

INSTANTIATE_TEST_SUITE_P(Screens, TypedLettersTest,
                         testing::Values(
                             // The group the letters name, not the earlier -CHT that ends in them.
                             TypedLetters{"t", {"-T  as in that", "at, cat, that"}},
                             TypedLetters{"  T  ", {"-T  as in that", "at, cat, that"}},
                             // Spelled as words spell them: the files write K+S as X, DGE as J.
                             TypedLetters{"ks", {"-X  as in relax", "tax, relax"}},
                             TypedLetters{"dge", {"-J  as in badge", "badge"}},
                             // Then any line with the letters and two blanks.
                             TypedLetters{"st", {"-NST  as in danced", "danced, glanced"}},
                             // No group: the page says so.
                             TypedLetters{"zzz", {"No group -ZZZ in AT.1"}},
                             TypedLetters{" q u", {"No group -Q U in AT.1"}}));

// ---- Instructions page ----

TEST(InstructionsPage, SaysWhatItMeansInTheFrameAsEver) {
    const TempFolder noFiles;
    // clang-format off
    ExpectRows(ProgramRun(noFiles, std::string(kPastTitles) + "h").View(), {
        {1, " " + Edge("╔", "╗", 75)},
        {2, " ║                         QUOLVANTESSA INSTRUCTIONS                         ║"},
        {4, " ║ A.  Enter a 1, 2 or 3 to search for a single, double or triple rhyme.     ║"},
        {5, " ║ B.  Then enter the vowel sound of the first rhyming syllable, or a word.  ║"},
        {6, " ║ C.  Then enter the search letters of the first rhyming syllable.          ║"},
        {8, " ║ All rhyming word groups are preceded by a - and their search letters.     ║"},
        {12, " ║ preceded by a ' and the third syllable is preceded by a -.                ║"},
        {15, " ║ sounds listed first and then preceding or subsequent consonant sounds.    ║"},
        {23, " ║               Any other key returns to the main menu.                     ║"},
        {24, " " + Edge("╚", "╝", 75)},
    });
    // clang-format on
}

// ---- Error pages name what went wrong ----

// A folder name too long for the row keeps its end; a control code in it shows
// as its glyph.
TEST(FileNotFoundPage, NamesTheFileAndAFolderTooLongForTheRowByItsEnd) {
    const TempFolder root;
    const std::filesystem::path deep = root.Path() / std::string(60, 'd') /
                                       ("end\x1b"
                                        "folder");
    std::filesystem::create_directories(deep);
    const ProgramRun run(deep, std::string(kPastTitles) + "1ow\r");
    EXPECT_EQ(run.View().Text(1), "***** ERROR *****  File not found");
    const std::string row7 = run.View().Text(7);
    EXPECT_TRUE(row7.starts_with("Looked for OW.1 in the folder ...")) << row7;
    EXPECT_TRUE(row7.ends_with("dddd/end←folder")) << row7;
    EXPECT_EQ(run.View().Text(8), "");
}

}  // namespace
}  // namespace quol
