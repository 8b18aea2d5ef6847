// A word typed at the vowel-sound prompt, through the whole program: the group
// page of the group that holds it, the notices, and the way back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "rhymes/rhyme_index.h"
#include "runtime/strings.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

namespace quol {
namespace {

using test::ExpectedRow;
using test::ExpectRows;
using test::ProgramRun;
using test::TempFolder;

using test::kPastTitles;

const std::string& kFrameTop = test::kGroupPageTop;
const std::string& kFrameBottom = test::kGroupPageBottom;
const std::string& kQuestionRow = test::kGroupPageQuestion;
constexpr auto Framed = test::GroupPageRow;

const std::vector<ExpectedRow> kMainMenu = {
    {8, "╔═══════════════╗"},
    {9, "║ Enter number  ║"},
    {22, ""},
    {23, ""},
};

class WordLookupTest : public testing::Test {
protected:
    WordLookupTest() {
        WriteEmptyLists();
        folder.Write("UP.1", "-V  as in love\r\ndove, love\r\n-B  as in club\r\nclub, hub\r\n");
        folder.Write("AT.2", "-P  as in happy\r\nhap'py, snap'py\r\n");
        folder.Write("AT.3", "-T  as in battery\r\nbat'ter-y, flat'ter-y\r\n");
        folder.Write("E.1", "-D  as in read\r\nbead, read\r\n");
        folder.Write("EH.1", "-D  as in red\r\nbed, read, red\r\n");
        folder.Write("O.1", "-T  as in alphabet\r\nabcdefghijklmnopqrstu\r\n");
        folder.Write("O.2", "-P  as in alphabet\r\nabcdefghijklmnopq, abcdefghijklmnopr, abcdefghijklmnops\r\n");
    }

    // Every list of the set is there, as in the bundled folder, so that none
    // counts as unread; the fixture's own lists are written over these.
    void WriteEmptyLists() const {
        for (std::string_view type : kRhymeTypes) {
            for (std::string_view code : kVowelCodes) {
                folder.Write(RhymeFileName(std::string(code), std::string(type)), "");
            }
        }
    }

    void ReplaceByAFolder(const std::string& list) const {
        std::filesystem::remove(folder.Path() / list);
        std::filesystem::create_directory(folder.Path() / list);
    }

    ProgramRun Run(std::string_view keys) const {
        return ProgramRun(folder, std::string(kPastTitles) + std::string(keys));
    }

    TempFolder folder;
};

// So that the first word typed does not wait for them.
TEST_F(WordLookupTest, TheListsAreReadWhileTheSecondTitlePageWaitsForItsKey) {
    const ProgramRun run(folder, " ");
    EXPECT_FALSE(run.Shows("THE QUOLVANTESSA"));
    EXPECT_TRUE(run.Shows("Press any key to continue"));
    ASSERT_TRUE(run.app().wordFinder.has_value());
    EXPECT_EQ(run.app().wordFinder->Find("love").size(), 1u);
}

struct FoundCase {
    std::string keys;
    std::vector<std::string> groupRows;  // rows 2 on, the header first
};

void PrintTo(const FoundCase& c, std::ostream* out) { *out << c.keys; }

class FoundWordTest : public WordLookupTest, public testing::WithParamInterface<FoundCase> {};

// Case and syllable marks do not matter; the page is the group's as if its
// letters had been typed.
TEST_P(FoundWordTest, ShowsTheGroupPageOfTheGroupThatHoldsIt) {
    const ProgramRun run = Run(GetParam().keys);
    std::vector<ExpectedRow> rows = {{1, kFrameTop}};
    int row = 2;
    for (const std::string& line : GetParam().groupRows) rows.push_back({row++, Framed(line)});
    rows.push_back({row++, kQuestionRow});
    rows.push_back({row++, kFrameBottom});
    rows.push_back({row, ""});
    ExpectRows(run, rows);
}

INSTANTIATE_TEST_SUITE_P(
    WordLookup, FoundWordTest,
    testing::Values(FoundCase{"1Love\r", {"-V  as in love", "dove, love"}},
                    FoundCase{"2happy\r", {"-P  as in happy", "hap'py, snap'py"}},
                    FoundCase{"3FLAT'TERY\r", {"-T  as in battery", "bat'ter-y, flat'ter-y"}}));

TEST_F(WordLookupTest, AWordInTwoGroupsShowsTheFirstAndNamesTheOtherBelowTheFrame) {
    ExpectRows(Run("1read\r"), {
                                   {2, Framed("-D  as in read")},
                                   {3, Framed("bead, read")},
                                   {4, kQuestionRow},
                                   {5, kFrameBottom},
                                   {6, "                        Also in EH.1, group -D"},
                               });
}

// A group that fills the screen has no row below its frame.
TEST_F(WordLookupTest, AGroupOf22LinesNamesTheOtherGroupAfterTheQuestion) {
    std::string full = "-D  as in read\r\n";
    for (int i = 1; i < 21; ++i) full += "w" + std::to_string(i) + "\r\n";
    folder.Write("E.1", full + "read\r\n");
    ExpectRows(
        Run("1read\r"),
        {
            {23,
             "║read                                                                          ║"},
            {24,
             "║                       Search for another group? Y/N Also in EH.1, group -D   ║"},
            {25, kFrameBottom},
        });
}

TEST_F(WordLookupTest, YAfterAFoundGroupShowsThatFilesIndexAndItsSearchGoesOn) {
    ExpectRows(Run("1hub\rY"),
               {
                   {2, "║   Search Letters for (up)  ║"},
                   {3, "║ -v                         ║"},
                   {4, "║ -b                         ║"},
                   {23, "║                            ║    Enter search letter group: -"},
               });
    ExpectRows(Run("1hub\rYv\r"), {{2, Framed("-V  as in love")}, {4, kQuestionRow}});
    ExpectRows(Run("1hub\rN"), kMainMenu);
}

// A list that cannot be read is left out of the words: no error page.
TEST_F(WordLookupTest, AListThatCannotBeReadIsLeftOutWithoutAnErrorPage) {
    folder.Write("OY.1", "-OY  \r\n" + std::string(40000, 'y') + "\r\n");
    ReplaceByAFolder("OY.2");
    const ProgramRun run = Run("1love\r");
    ExpectRows(run, {{2, Framed("-V  as in love")}, {4, kQuestionRow}});
    EXPECT_EQ(run.app().shell.TrappedError, 0);
}

// A word missing because its list could not be read is not reported as in no list.
TEST_F(WordLookupTest, AWordNotFoundNamesTheListsThatCouldNotBeRead) {
    ReplaceByAFolder("OB.1");
    ExpectRows(Run("1hot\r"), {{22, "║    U (ur)     ║ fur   hot is not in the word lists."},
                               {23, "╚═══════════════╝       OB.1 could not be read: Path/File access error"}});
    folder.Write("OY.1", "-OY  \r\n" + std::string(40000, 'y') + "\r\n");
    ExpectRows(Run("1hot\r"), {{23, "╚═══════════════╝       Lists not read: OB.1, OY.1"}});
}

TEST_F(WordLookupTest, AVowelCodeStillOpensTheIndex) {
    ExpectRows(Run("1up\r"),
               {{2, "║   Search Letters for (up)  ║"}, {3, "║ -v                         ║"}});
}

struct NoticeCase {
    std::string keys;
    std::vector<std::string> notice;  // from row 22 on, before the key prompt
};

void PrintTo(const NoticeCase& c, std::ostream* out) { *out << c.keys; }

class NoticeTest : public WordLookupTest, public testing::WithParamInterface<NoticeCase> {};

// The notice takes the prompt's place beside the menu, and a key returns to
// the main menu; no error page.
TEST_P(NoticeTest, SaysWhereTheWordIsOrThatItIsInNoListThenAKeyReturns) {
    const std::vector<std::string> leads = {"║    U (ur)     ║ fur   ", "╚═══════════════╝       ",
                                            std::string(24, ' ')};
    std::vector<std::string> lines = GetParam().notice;
    lines.push_back("Press any key to continue");
    std::vector<ExpectedRow> rows = {
        {3, "║(" + std::string(GetParam().keys[0] == '2' ? "Double" : "Single") + " Rhymes)║"},
        {25, ""},
    };
    for (std::size_t i = 0; i < leads.size(); ++i) {
        const bool shown = i < lines.size();
        rows.push_back({22 + static_cast<int>(i), shown ? leads[i] + lines[i] : TrimRight(leads[i])});
    }
    ExpectRows(Run(GetParam().keys), rows);
    ExpectRows(Run(GetParam().keys + " "), kMainMenu);
}

// Close spellings stand on a row of their own, whole: one that would pass
// column 79 is left out.
INSTANTIATE_TEST_SUITE_P(
    WordLookup, NoticeTest,
    testing::Values(
        NoticeCase{"2love\r", {"love is a single rhyme: 1, up, v"}},
        NoticeCase{"1Hap'py\r", {"happy is a double rhyme: 2, at, p"}},
        NoticeCase{"1lov\r", {"lov is not in the word lists.", "Try: love, dove"}},
        NoticeCase{"1zzzzzz\r", {"zzzzzz is not in the word lists."}},
        NoticeCase{"1abcdefghijklmnopqrstv\r",
                   {"abcdefghijklmnopqrstv is not in the word lists.", "Try: abcdefghijklmnopqrstu"}},
        NoticeCase{"1abcdefghijklmnopt\r",
                   {"abcdefghijklmnopt is not in the word lists.",
                    "Try: abcdefghijklmnopq, abcdefghijklmnopr"}}));

}  // namespace
}  // namespace quol
