// A word typed at the vowel-sound prompt, through the whole program: the group
// page of the group that holds it, the notices, and the way back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <algorithm>

#include "app/shell.h"
#include "rhymes/rhyme_index.h"
#include "rhymes/word_finder.h"
#include "runtime/console.h"
#include "runtime/scan_codes.h"
#include "runtime/strings.h"
#include "support/golden_screen.h"
#include "support/program_run.h"
#include "support/scripted_terminal.h"
#include "support/temp_folder.h"

namespace quol {
namespace {

using test::ExpectRows;
using test::Legend;
using test::ProgramRun;
using test::RowsAt;
using test::ScreenView;
using test::TempFolder;

using test::kPastTitles;

const std::string& kFrameTop = test::kGroupPageTop;
const std::string& kFrameBottom = test::kGroupPageBottom;
const std::string kQuestionRow = test::TypedGroupPageQuestion();
constexpr auto Framed = test::GroupPageRow;

const RowsAt kMainMenu = {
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
        folder.Write(
            "O.2",
            "-P  as in alphabet\r\nabcdefghijklmnopq, abcdefghijklmnopr, abcdefghijklmnops\r\n");
    }

    // Every list of the set is there, as in the bundled folder, so that none
    // counts as unread; the fixture's own lists are written over these.
    void WriteEmptyLists() const {
        for (const RhymeType type : kRhymeTypes) {
            for (std::string_view code : kVowelCodes) {
                folder.Write(RhymeFileName(code, type), "");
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
    EXPECT_FALSE(run.View().Shows("THE QUOLVANTESSA"));
    EXPECT_TRUE(run.View().Shows("Press any key to continue"));
    ASSERT_TRUE(run.app().wordFinder.has_value());
    EXPECT_EQ(run.app().wordFinder->Find("love").size(), 1u);
    // The sounds file too, so that the near-rhyme key does not wait for it;
    // the fixture has none, which is kept as the file's fault.
    ASSERT_TRUE(run.app().soundsFile.has_value());
    EXPECT_FALSE(run.app().soundsFile->Error().empty());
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
    RowsAt rows = {{1, kFrameTop}};
    int row = 2;
    for (const std::string& line : GetParam().groupRows) rows.emplace(row++, Framed(line));
    rows.emplace(row++, kQuestionRow);
    rows.emplace(row++, kFrameBottom);
    rows.emplace(row, "");
    ExpectRows(run.View(), rows);
}

INSTANTIATE_TEST_SUITE_P(
    WordLookup, FoundWordTest,
    testing::Values(FoundCase{"1Love\r", {"-V  as in love", "dove, love"}},
                    FoundCase{"2happy\r", {"-P  as in happy", "hap'py, snap'py"}},
                    FoundCase{"3FLAT'TERY\r", {"-T  as in battery", "bat'ter-y, flat'ter-y"}}));

// The frame's edges carry the notes: a notice about the word at the top, the
// A key's note at the bottom.
std::string TopEdge(const std::string& note) {
    std::string edge = "╔═ " + note + " ";
    for (std::size_t c = note.size() + 3; c < 78; ++c) edge += "═";
    return edge + "╗";
}

std::string BottomEdge(const std::string& note) {
    std::string edge = "╚═ " + note + " ";
    for (std::size_t c = note.size() + 3; c < 78; ++c) edge += "═";
    return edge + "╝";
}

// A, pressed again and again, goes on to each other group and back to the first.
TEST_F(WordLookupTest, AWordInTwoGroupsNamesTheOtherOnTheAKeyWhichOpensIt) {
    ExpectRows(Run("1read\r").View(), {
                                          {2, Framed("-D  as in read")},
                                          {3, Framed("bead, read")},
                                          {4, kQuestionRow},
                                          {5, BottomEdge("A: also in EH.1, group -D")},
                                      });
    ExpectRows(Run("1read\ra").View(), {
                                           {2, Framed("-D  as in red")},
                                           {3, Framed("bed, read, red")},
                                           {5, BottomEdge("A: also in E.1, group -D")},
                                       });
    ExpectRows(Run("1read\raA").View(), {{2, Framed("-D  as in read")}});
    // Y searches the file of the group shown.
    ExpectRows(Run("1read\ray").View(), {{2, "║   Search Letters for (eh)  ║"}});
}

// A group that fills the screen keeps the note on its bottom edge too.
TEST_F(WordLookupTest, AGroupOf22LinesNamesTheOtherGroupOnItsBottomEdge) {
    std::string full = "-D  as in read\r\n";
    for (int i = 1; i < 21; ++i) full += "w" + std::to_string(i) + "\r\n";
    folder.Write("E.1", full + "read\r\n");
    ExpectRows(Run("1read\r").View(), {
                                          {23, Framed("read")},
                                          {24, kQuestionRow},
                                          {25, BottomEdge("A: also in EH.1, group -D")},
                                      });
}

TEST_F(WordLookupTest, YAfterAFoundGroupShowsThatFilesIndexAndItsSearchGoesOn) {
    ExpectRows(Run("1hub\rY").View(),
               {
                   {2, "║   Search Letters for (up)  ║"},
                   {3, "║ -v                         ║"},
                   {4, "║ -b                         ║"},
                   {23, "║                            ║    Enter search letter group: -"},
               });
    ExpectRows(Run("1hub\rYv\r").View(),
               {{2, Framed("-V  as in love")}, {4, test::kGroupPageQuestion}});
    ExpectRows(Run("1hub\rN").View(), kMainMenu);
}

// The typed route shows, and searches, the lists as the finder read them,
// whatever happens to the files after.
TEST_F(WordLookupTest, TheGroupShownIsTheOneTheFinderRead) {
    const auto shownAfterAChange = [&](const std::string& keys) {
        folder.Write("UP.1", "-V  as in love\r\ndove, love\r\n-B  as in club\r\nclub, hub\r\n");
        ScriptedTerminal terminal;
        Console console(terminal);
        App app(console, folder.Path());
        app.wordFinder.emplace(app.files);
        // Replaced as an upgrade replaces a file: a new file under the old name.
        folder.Write("UP.new", "-Z  as in zoo\r\nzoo\r\n");
        std::filesystem::rename(folder.Path() / "UP.new", folder.Path() / "UP.1");
        terminal.Type(std::string(kPastTitles) + keys);
        try {
            RunProgram(app);
        } catch (const ScriptExhausted&) {
        }
        return ScreenView(terminal.Shown()).Text(2) + "|" + ScreenView(terminal.Shown()).Text(3);
    };
    EXPECT_EQ(shownAfterAChange("1hub\r"), Framed("-B  as in club") + "|" + Framed("club, hub"));
    EXPECT_EQ(shownAfterAChange("1hub\ryv\r"),
              Framed("-V  as in love") + "|" + Framed("dove, love"));
}

// A word typed with the other rhyme type opens its group at once and says so.
TEST_F(WordLookupTest, AWordOfAnotherRhymeTypeOpensItsGroupWithANotice) {
    ExpectRows(Run("2love\r").View(), {
                                          {1, TopEdge("love is a single rhyme")},
                                          {2, Framed("-V  as in love")},
                                      });
    ExpectRows(Run("1Hap'py\r").View(), {{1, TopEdge("happy is a double rhyme")}});
    // Y goes on in the file of the group shown, of its rhyme type.
    ExpectRows(Run("2love\ry").View(), {{2, "║   Search Letters for (up)  ║"}});
    ExpectRows(Run("2love\ryb\r").View(), {{2, Framed("-B  as in club")}});
}

// The chosen type's group comes first; the other type's is one A away.
TEST_F(WordLookupTest, WhereTheWordHasGroupsOfSeveralTypesTheChosenTypeComesFirst) {
    folder.Write("UP.2", "-V  as in lovey\r\nlove'y, dove'y\r\n");
    folder.Write("UP.1", "-V  as in love\r\ndove, love, lovey\r\n");
    ExpectRows(Run("2lovey\r").View(),
               {{2, Framed("-V  as in lovey")}, {5, BottomEdge("A: also in UP.1, group -V")}});
    ExpectRows(Run("2lovey\ra").View(),
               {{1, TopEdge("lovey is a single rhyme")}, {2, Framed("-V  as in love")}});
}

TEST_F(WordLookupTest, AWordAloneOnItsLineSaysItHasNoPerfectRhyme) {
    folder.Write("O.2", "-R  as in story\r\nglo'ry, sto'ry\r\no'range\r\nfo'reign, war'ren\r\n");
    ExpectRows(
        Run("2orange\r").View(),
        {{1, TopEdge("orange has no perfect rhyme: the words below share its vowel and consonant")},
         {2, Framed("-R  as in story")}});
    ExpectRows(Run("2story\r").View(), {{1, kFrameTop}});
    // Both notices together are wider than the frame: the rhyme type goes below.
    ExpectRows(
        Run("1orange\r").View(),
        {{1, TopEdge("orange has no perfect rhyme: the words below share its vowel and consonant")},
         {7, BottomEdge("orange is a double rhyme")}});
}

// Frame 12 on 1, text 15 on 1: the word's own set stands in the frame's colour.
const Legend kLegend = {{0x1C, 'F'}, {0x1F, 'T'}, {0x07, '.'}, {0x0F, 'W'}};

struct MarkCase {
    std::string keys;
    std::string header;           // row 2
    int lastRow;                  // of the page's word lines, from row 3
    std::vector<int> markedRows;  // the rows whose text is in the frame's colour
};

void PrintTo(const MarkCase& c, std::ostream* out) { *out << c.keys; }

class MarkedSetTest : public WordLookupTest, public testing::WithParamInterface<MarkCase> {
protected:
    MarkedSetTest() {
        // A set goes on in rows that begin with a blank, past the end of a part too.
        folder.Write(
            "A.1",
            "-T  as in wait (1 of 2)\r\nbait, wait\r\n weight\r\nate, eight\r\n"
            "crate, date\r\n freight\r\n-T2  as in gate (2 of 2)\r\n gate\r\nlate, plate\r\n");
    }
};

TEST_P(MarkedSetTest, TheWordsOwnSetStandsOutAndItsPageOpens) {
    const ProgramRun run = Run(GetParam().keys);
    EXPECT_EQ(run.View().Text(2), Framed(GetParam().header));
    for (int row = 3; row <= GetParam().lastRow; ++row) {
        const bool marked = std::ranges::count(GetParam().markedRows, row) > 0;
        const std::string framed = run.View().Text(row);
        const auto length = static_cast<int>(TrimRight(framed.substr(3, framed.size() - 6)).size());
        EXPECT_EQ(run.View(kLegend).Attributes(row),
                  marked ? test::Runs({{80, 'F'}})
                         : test::Runs({{1, 'F'}, {length, 'T'}, {79 - length, 'F'}}))
            << "row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(
    WordLookup, MarkedSetTest,
    testing::Values(MarkCase{"1weight\r", "-T  as in wait (1 of 2)", 7, {3, 4}},
                    MarkCase{"1ate\r", "-T  as in wait (1 of 2)", 7, {5}},
                    MarkCase{"1gate\r", "-T  as in wait (1 of 2)", 7, {6, 7}},
                    MarkCase{"1gate\r ", "-T2  as in gate (2 of 2)", 4, {3}},
                    MarkCase{"1plate\r", "-T2  as in gate (2 of 2)", 4, {4}},
                    MarkCase{"1plate\r ", "-T2  as in gate (2 of 2)", 4, {4}}));

// A header's pointers to other files' groups of the same sound are further
// groups of the word, each opened by the index's search in the lines the
// finder read; A goes on to them after the word's own.
class PointedGroupTest : public WordLookupTest {
protected:
    PointedGroupTest() {
        folder.Write("EH.2", "-R  as in very; also AT.2 -R, A.2 -R\r\nmer'ry, ver'y\r\n");
        folder.Write("AT.2", "-P  as in happy\r\nhap'py\r\n-R  as in marry\r\nmar'ry, car'ry\r\n");
    }
};

TEST_F(PointedGroupTest, AGoesOnToEachGroupTheHeaderPointsToAndBack) {
    const std::string very = "-R  as in very; also AT.2 -R, A.2 -R";
    ExpectRows(Run("2very\r").View(),
               {{1, kFrameTop},
                {2, Framed(very)},
                {3, Framed("mer'ry, ver'y")},
                {5, BottomEdge("A: also, for many speakers: AT.2 -R, A.2 -R")}});
    const ProgramRun marry = Run("2very\ra");
    ExpectRows(marry.View(), {{1, TopEdge("Also, for many speakers: AT.2 -R")},
                              {2, Framed("-R  as in marry")},
                              {3, Framed("mar'ry, car'ry")},
                              {4, kQuestionRow},
                              {5, BottomEdge("A: also, for many speakers: A.2 -R")}});
    // The word is not among these words: nothing is marked.
    EXPECT_EQ(marry.View(kLegend).Attributes(3), test::Runs({{1, 'F'}, {14, 'T'}, {65, 'F'}}));
    // A.2 lacks the group: its notice, and the way on.
    ExpectRows(Run("2very\raa").View(), {{1, TopEdge("Also, for many speakers: A.2 -R")},
                                         {2, Framed("No group -R in A.2")},
                                         {4, BottomEdge("A: also in EH.2, group -R")}});
    ExpectRows(Run("2very\raaa").View(), {{2, Framed(very)}});
    // Y searches the file of the group shown.
    ExpectRows(Run("2very\ray").View(),
               {{2, "║   Search Letters for (at)  ║"}, {4, "║ -r                         ║"}});
    ExpectRows(Run("2very\rayr\r").View(), {{2, Framed("-R  as in marry")}, {1, kFrameTop}});
}

// A pointer to one of the word's own groups or to a group already named is
// not repeated; one that names no list, or no letters, is left out.
TEST_F(PointedGroupTest, EachGroupIsOpenedOnceAndAPointerToNoListIsLeftOut) {
    folder.Write("EH.2", "-R  as in very; also AT.2 -R, A.2 -R, QQ.2 -R, A.2\r\nmer'ry, ver'y\r\n");
    folder.Write("AT.2", "-R  as in marry; also EH.2 -R, A.2 -R\r\nmar'ry, ver'y\r\n");
    folder.Write("A.2", "-R  as in fairy\r\nfai'ry\r\n");
    ExpectRows(Run("2very\r").View(), {{2, Framed("-R  as in marry; also EH.2 -R, A.2 -R")},
                                       {5, BottomEdge("A: also in EH.2, group -R")}});
    ExpectRows(Run("2very\ra").View(),
               {{2, Framed("-R  as in very; also AT.2 -R, A.2 -R, QQ.2 -R, A.2")},
                {5, BottomEdge("A: also, for many speakers: A.2 -R")}});
    ExpectRows(Run("2very\raa").View(), {{1, TopEdge("Also, for many speakers: A.2 -R")},
                                         {2, Framed("-R  as in fairy")},
                                         {5, BottomEdge("A: also in AT.2, group -R")}});
}

// A group too tall for one screen opens at the screen that holds the word.
TEST_F(WordLookupTest, ATallGroupOpensAtTheScreenThatHoldsTheWord) {
    std::string tall = "-D  as in read\r\n";
    for (char c = 'a'; c <= 'v'; ++c) tall += std::string("w") + c + "\r\n";
    folder.Write("E.1", tall + "read\r\n");
    ExpectRows(Run("1read\r").View(), {{2, Framed("-D  as in read")},
                                       {3, Framed("wv")},
                                       {4, Framed("read")},
                                       {5, test::TypedGroupPageQuestion("PgUp: part 1 of 2")}});
    ExpectRows(Run("1wc\r").View(), {{5, Framed("wc")}, {23, Framed("wu")}});
}

TEST_F(WordLookupTest, AWordSpelledLikeAVowelCodeIsTypedWithAMarkAfterIt) {
    folder.Write("UP.1", "-P  as in up\r\ncup, pup, up\r\n-V  as in love\r\ndove, love\r\n");
    ExpectRows(Run("1up!\r").View(), {{2, Framed("-P  as in up")}, {3, Framed("cup, pup, up")}});
    ExpectRows(Run("1up\r").View(), {{2, "║   Search Letters for (up)  ║"}});
}

// A list that cannot be read is left out of the words: no error page.
TEST_F(WordLookupTest, AListThatCannotBeReadIsLeftOutWithoutAnErrorPage) {
    folder.Write("OY.1", "-OY  \r\n" + std::string(40000, 'y') + "\r\n");
    ReplaceByAFolder("OY.2");
    const ProgramRun run = Run("1love\r");
    ExpectRows(run.View(), {{2, Framed("-V  as in love")}, {4, kQuestionRow}});
    EXPECT_EQ(run.app().shell.TrappedError, 0);
}

// A word missing because its list could not be read is not reported as in no list.
TEST_F(WordLookupTest, AWordNotFoundNamesTheListsThatCouldNotBeRead) {
    ReplaceByAFolder("OB.1");
    ExpectRows(Run("1hot\r").View(),
               {{22, "║    U (ur)     ║ fur hot is not in the word lists."},
                {23, "╚═══════════════╝     OB.1 could not be read: Path/File access error"}});
    folder.Write("OY.1", "-OY  \r\n" + std::string(40000, 'y') + "\r\n");
    ExpectRows(Run("1hot\r").View(), {{23, "╚═══════════════╝     Lists not read: OB.1, OY.1"}});
}

// A list over a limit of the loader is named with the limit, not an error's name.
TEST_F(WordLookupTest, AListOverALimitIsNamedWithTheLimit) {
    folder.Write("OY.1", "-OY  \r\n" + std::string(40000, 'y') + "\r\n");
    ExpectRows(
        Run("1hot\r").View(),
        {{23, "╚═══════════════╝     OY.1 could not be read: it has a line over 32767 bytes"}});
    std::filesystem::resize_file(folder.Path() / "OY.1", kMaxRhymeFileBytes + 1);
    ExpectRows(Run("1hot\r").View(),
               {{23, "╚═══════════════╝     OY.1 could not be read: it has over 32769000 bytes"}});
}

TEST_F(WordLookupTest, AWordNotFoundNamesAListCutForALimitAndTheLimit) {
    std::string many = "-W  as in w\r\n";
    for (std::size_t i = 0; i <= kMaxWordsOfAList; ++i)
        many += "w" + std::to_string(i) + (i % 3000 == 2999 ? "\r\n" : ", ");
    folder.Write("OW.1", many + "\r\n");
    ExpectRows(Run("1hot\r").View(),
               {{23, "╚═══════════════╝     OW.1: only its first 20000 words are looked up"}});
}

struct NoticeCase {
    std::string keys;
    std::vector<std::string> notice;  // from row 22 on
};

void PrintTo(const NoticeCase& c, std::ostream* out) { *out << c.keys; }

class NoticeTest : public WordLookupTest, public testing::WithParamInterface<NoticeCase> {};

// The notice takes the prompt's place beside the menu; a key that chooses no
// spelling returns to the prompt with the typed word there to edit.
TEST_P(NoticeTest, SaysTheWordIsInNoListThenAKeyReturnsToThePrompt) {
    const std::vector<std::string> leads = {"║    U (ur)     ║ fur ", "╚═══════════════╝     ",
                                            std::string(22, ' ')};
    const std::vector<std::string>& lines = GetParam().notice;
    RowsAt rows = {{25, ""}};
    for (std::size_t i = 0; i < leads.size(); ++i) {
        const bool shown = i < lines.size();
        rows.emplace(22 + static_cast<int>(i), shown ? leads[i] + lines[i] : TrimRight(leads[i]));
    }
    ExpectRows(Run(GetParam().keys).View(), rows);
    const std::string typed = GetParam().keys.substr(1, GetParam().keys.size() - 2);
    ExpectRows(Run(GetParam().keys + "x").View(),
               {{3, "║(Single Rhymes)║"},
                {23, "╚═══════════════╝     the rhyming vowel sound desired - " + typed}});
}

// Close spellings stand on a row of their own, whole and numbered: one that
// would pass column 79 is left out.
INSTANTIATE_TEST_SUITE_P(
    WordLookup, NoticeTest,
    testing::Values(NoticeCase{"1lov\r",
                               {"lov is not in the word lists.", "Try: 1 love  2 dove",
                                "Press 1-2 to open that word, any other key to edit"}},
                    NoticeCase{
                        "1zzzzzz\r",
                        {"zzzzzz is not in the word lists.", "Press any key to edit the word"}},
                    // Only letters and the marks make a word.
                    NoticeCase{"1'\r",
                               {"' is not a word.", "A word has only the letters a-z and ' -.",
                                "Press any key to edit the word"}},
                    NoticeCase{"1lo ve\r",
                               {"lo ve is not a word.", "A word has only the letters a-z and ' -.",
                                "Press any key to edit the word"}},
                    NoticeCase{"1b4\r",
                               {"b4 is not a word.", "A word has only the letters a-z and ' -.",
                                "Press any key to edit the word"}},
                    NoticeCase{"1abcdefghijklmnopqrstv\r",
                               {"abcdefghijklmnopqrstv is not in the word lists.",
                                "Try: 1 abcdefghijklmnopqrstu",
                                "Press 1 to open that word, any other key to edit"}},
                    NoticeCase{"1abcdefghijklmnopt\r",
                               {"abcdefghijklmnopt is not in the word lists.",
                                "Try: 1 abcdefghijklmnopq  2 abcdefghijklmnopr",
                                "Press 1-2 to open that word, any other key to edit"}}));

TEST_F(WordLookupTest, ACloseSpellingsNumberOpensThatWordsGroup) {
    ExpectRows(Run("1lov\r2").View(), {{2, Framed("-V  as in love")}, {3, Framed("dove, love")}});
    // A number past the spellings offered edits the word.
    ExpectRows(Run("1lov\r3").View(),
               {{23, "╚═══════════════╝     the rhyming vowel sound desired - lov"}});
    // The word edited goes on as typed.
    ExpectRows(Run("1lov\rxe\r").View(), {{2, Framed("-V  as in love")}});
}

// The near-rhyme page of a typed word, on a small sounds file beside the lists.
// love's near rhymes: rough (a voiced sound unvoiced), loves (a sound added);
// dove and of rhyme and move (a vowel far off) is too far, so all three are
// left out. read has two pronunciations, each with its own rhymes.
constexpr std::string_view kSounds =
    "; sounds\n"
    "bead\t900\tL\t1 B IY1 D\n"
    "bed\t800\tL\t1 B EH1 D\n"
    "beet\t700\tC\t1 B IY1 T\n"
    "bet\t600\tC\t1 B EH1 T\n"
    "dove\t500\tL\t1 D AH1 V\n"
    "love\t100\tL\t1 L AH1 V\n"
    "loves\t400\tL\t1 L AH1 V Z\n"
    "move\t300\tC\t1 M UW1 V\n"
    "of\t10\tC\t1 AH1 V\n"
    "read\t200\tL\t1 R EH1 D\t1 R IY1 D\n"
    "rough\t350\tC\t1 R AH1 F\n";

class NearRhymePageTest : public WordLookupTest {
protected:
    NearRhymePageTest() { folder.Write("SOUNDS.TXT", std::string(kSounds)); }
};

TEST_F(NearRhymePageTest, RShowsTheBandsBestFirstInTheGroupPagesFrame) {
    ExpectRows(Run("1love\rr").View(), {{1, kFrameTop},
                                        {2, Framed("Near rhymes of love")},
                                        {3, Framed("cost 1: rough")},
                                        {4, Framed("cost 3: loves")},
                                        {5, test::kGroupPageQuestion},
                                        {6, kFrameBottom},
                                        {7, ""}});
    ExpectRows(Run("1love\rR").View(), {{2, Framed("Near rhymes of love")}});
}

TEST_F(NearRhymePageTest, AWordWithSeveralPronunciationsGetsLabelledBandsForEach) {
    ExpectRows(Run("1read\rr").View(), {{2, Framed("Near rhymes of read")},
                                        {3, Framed("read, pronunciation 1 of 2 (R EH1 D):")},
                                        {4, Framed("cost 1: bet")},
                                        {5, Framed("cost 4: bead")},
                                        {6, Framed("read, pronunciation 2 of 2 (R IY1 D):")},
                                        {7, Framed("cost 1: beet")},
                                        {8, Framed("cost 4: bed")}});
}

// Y searches the file of the group the page came from; any other key leaves
// for the main menu.
TEST_F(NearRhymePageTest, YOnThePageSearchesTheGroupsFileAndOtherKeysLeave) {
    ExpectRows(Run("1love\rry").View(), {{2, "║   Search Letters for (up)  ║"}});
    ExpectRows(Run("1love\rrn").View(), kMainMenu);
    ExpectRows(Run("1love\rrr").View(), kMainMenu);
}

// The near-rhyme key is the typed route's: a group found by its letters answers
// R as any other key.
TEST_F(NearRhymePageTest, TheCodeRoutesGroupPageHasNoNearRhymeKey) {
    ExpectRows(Run("1hub\ryv\r").View(), {{4, test::kGroupPageQuestion}});
    ExpectRows(Run("1hub\ryv\rr").View(), kMainMenu);
}

// A band too wide for a row goes on in rows that begin with a blank, none
// wider than the frame; a page too tall pages as a group does.
TEST_F(NearRhymePageTest, AWideBandContinuesAndATallPagePagesOn) {
    std::string sounds = "love\t1\tL\t1 L AH1 V\n";
    for (char a = 'a'; a <= 'p'; ++a) {
        for (char b = 'a'; b <= 'z'; ++b)
            sounds += std::string("ro") + a + b + "\t2\tC\t1 R AH1 F\n";
    }
    folder.Write("SOUNDS.TXT", sounds);
    const ProgramRun first = Run("1love\rr");
    // clang-format off
    ExpectRows(first.View(), {{2, Framed("Near rhymes of love")},
                              {3, Framed("cost 1: roaa, roab, roac, road, roae, roaf, roag, roah, roai, roaj, roak,")},
                              {4, Framed(" roal, roam, roan, roao, roap, roaq, roar, roas, roat, roau, roav, roaw, roax,")},
                              {24, test::GroupPageRow(std::string(23, ' ') +
                                                      "Search for another group? Y/N PgDn: part 2 of 2")}});
    // clang-format on
    // Row 3 after the keys, each a character or, for 0, the scan code that follows.
    const auto row3After = [&](const std::vector<std::uint8_t>& scans, int bells) {
        ScriptedTerminal terminal;
        Console console(terminal);
        App app(console, folder.Path());
        terminal.Type(std::string(kPastTitles) + "1love\rr");
        for (const std::uint8_t scan : scans) terminal.PressExtended(scan);
        try {
            RunProgram(app);
        } catch (const ScriptExhausted&) {
        }
        EXPECT_EQ(terminal.Bells(), bells);
        return ScreenView(terminal.Shown()).Text(3);
    };
    const std::string second = row3After({scan::kPageDown}, 0);
    EXPECT_EQ(
        second,
        Framed(" rokl, rokm, rokn, roko, rokp, rokq, rokr, roks, rokt, roku, rokv, rokw, rokx,"));
    EXPECT_EQ(row3After({scan::kDown}, 0), second);
    ExpectRows(Run("1love\rr ").View(), {{3, second}});
    // Past the last page the bell rings and the page stays; back a page, the first.
    EXPECT_EQ(row3After({scan::kPageDown, scan::kPageDown}, 1), second);
    EXPECT_EQ(row3After({scan::kPageDown, scan::kPageUp}, 0), first.View().Text(3));
    EXPECT_EQ(row3After({scan::kUp}, 1), first.View().Text(3));
}

struct NearFaultCase {
    std::string name;
    std::string sounds;  // the file's text; "folder" for a folder in its place, "" for none
    std::string typed;
    std::string notice;
};

void PrintTo(const NearFaultCase& c, std::ostream* out) { *out << c.name; }

class NearRhymeFaultTest : public NearRhymePageTest,
                           public testing::WithParamInterface<NearFaultCase> {};

// Without a usable sounds file, or without the word in it, R says so on the
// group page's top edge and the page stays, its keys working as before.
TEST_P(NearRhymeFaultTest, RSaysWhyOnTheGroupPageWhichStays) {
    const NearFaultCase& c = GetParam();
    std::filesystem::remove(folder.Path() / "SOUNDS.TXT");
    if (c.sounds == "folder") {
        std::filesystem::create_directory(folder.Path() / "SOUNDS.TXT");
    } else if (!c.sounds.empty()) {
        folder.Write("SOUNDS.TXT", c.sounds);
    }
    const ProgramRun run = Run(c.typed + "\rr");
    ExpectRows(run.View(), {{1, TopEdge(c.notice)}, {4, kQuestionRow}});
    EXPECT_EQ(run.app().shell.TrappedError, 0);
    ExpectRows(Run(c.typed + "\rry").View(), {{2, "║   Search Letters for (up)  ║"}});
}

INSTANTIATE_TEST_SUITE_P(
    NearRhymePage, NearRhymeFaultTest,
    testing::Values(
        NearFaultCase{"Missing", "", "1love",
                      "no sounds file SOUNDS.TXT (No such file or directory): no near rhymes"},
        NearFaultCase{"Damaged", "love\t100\tL\t1 L AH1 V\nbad line\n", "1love",
                      "SOUNDS.TXT is damaged at line 2: no near rhymes"},
        NearFaultCase{"OutOfOrder", "love\t1\tL\t1 L AH1 V\ndove\t2\tL\t1 D AH1 V\n", "1love",
                      "SOUNDS.TXT is damaged at line 2: no near rhymes"},
        NearFaultCase{"WordNotInIt", std::string(kSounds), "1hub",
                      "hub is not in the sounds file: no near rhymes"}),
    [](const testing::TestParamInfo<NearFaultCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quol
