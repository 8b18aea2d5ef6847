/*
 * Checks how a typed word is looked up in a folder of rhyme lists. The first tests cover the plain
 * functions that fold a word to its key, judge whether text is a word, split a line and pick the
 * rhymes out of a found set. The rest go through WordFinder: the fixture writes four small lists
 * into a temporary folder, a test may add or replace lists there, and Finder() then builds a
 * finder over them. Lists have to be written before that call, except where a test changes one
 * afterwards on purpose.
 */
#include "rhymes/word_finder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/errors.h"
#include "runtime/text_files.h"
#include "support/temp_folder.h"

namespace quol {
namespace {

using test::TempFolder;
using Lines = std::vector<std::string>;

// Apostrophes and hyphens go wherever they stand, blanks only at the ends, and a final exclamation
// mark once, so "up!!" still keeps one. Text made of marks alone folds to an empty key.
TEST(WordKey, DropsBlanksAroundAndMarksAndFoldsCase) {
    // In the last row the octal escape ends after three digits, so the A behind it stays a letter
    // of its own; a hex escape would take the A in as a digit.
    struct Case {
        std::string text;
        std::string key;
    };
    // clang-format off
    const Case cases[] = {
        {"night", "night"},
        {"Hap'py", "happy"},
        {"  NIGHT ", "night"},
        {"beau'ti-ful", "beautiful"},
        {"a b", "a b"},
        {"'-'", ""},
        {"up!", "up"},  // how a word spelled like a vowel code is typed
        {"up!!", "up!"},
        {"", ""},
        {"\216A", "\216a"},  // only A-Z fold
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(WordKey(c.text), c.key) << c.text;
}

TEST(IsWordText, TakesLettersAndMarksWithALetterAndTheCodeMarkLast) {
    for (const char* word : {"night", "Hap'py", " beau'ti-ful ", "up!", "A"}) {
        EXPECT_TRUE(IsWordText(word)) << word;
    }
    for (const char* text : {"", "'", "-'-", "!", "b4", "a b", "up!!", "!up", "caf\x82", "x?"}) {
        EXPECT_FALSE(IsWordText(text)) << text;
    }
}

// A run of commas and blanks is one separator and adds no empty word, not even at the end of a
// line, where a comma carries a set on to the next line.
TEST(WordsOfLine, SplitsAtCommasAndBlanksKeepingMarks) {
    EXPECT_EQ(WordsOfLine("hap'py, snap'py,  un-hap'py,"),
              (Lines{"hap'py", "snap'py", "un-hap'py"}));
    EXPECT_EQ(WordsOfLine(""), Lines{});
    EXPECT_EQ(WordsOfLine(" , "), Lines{});
}

// The set is the rows of `rhymes`; the word is left out however it is written.
TEST(PerfectRhymes, AreTheWordsOfTheSetButTheWordItself) {
    FoundGroup group;
    group.lines = {"zap'py", "hap'py, snap'py, HAPPY,  hap-py!", "pap-py", "sap'py"};
    // The pair is the first row, counted from 0, and the number of rows, so the set covers rows 1
    // and 2; zap'py and sap'py stand just outside it and must not appear.
    group.rhymes = {1, 2};
    EXPECT_EQ(PerfectRhymes(group, "Hap'py"), (Lines{"snap'py", "pap-py"}));
    EXPECT_EQ(PerfectRhymes(group, "pappy"), (Lines{"hap'py", "snap'py", "HAPPY", "hap-py!"}));
    EXPECT_EQ(PerfectRhymes(group, "happ"),
              (Lines{"hap'py", "snap'py", "HAPPY", "hap-py!", "pap-py"}))
        << "a word's first letters are not the word";
    EXPECT_TRUE(HasPerfectRhymes(group, "HAPPY"));
    // The set starts at the last of the four rows and asks for five, so it is cut to sap'py alone.
    // Leaving out sappy empties it, while zappy is not in it and still has a rhyme.
    group.rhymes = {3, 5};
    EXPECT_EQ(PerfectRhymes(group, "sappy"), Lines{}) << "the set runs past the lines";
    EXPECT_FALSE(HasPerfectRhymes(group, "sappy"));
    EXPECT_TRUE(HasPerfectRhymes(group, "zappy"));
}

class WordFinderTest : public testing::Test {
protected:
    WordFinderTest() {
        folder.Write("UP.1",
                     "-V  as in love\r\ndove, love\r\nabove, shove\r\n-B  as in club\r\nclub\r\n");
        folder.Write("AT.2", "-P  as in happy (1 of 2)\r\nhap'py, snap'py\r\n");
        folder.Write("E.1", "-D  as in read\r\nbead, read, seed\r\n");
        folder.Write("EH.1", "-D  as in red\r\nbed, read, red\r\n");
    }

    // The TextFiles object is gone when this returns, so the finder must not depend on it
    // afterwards. Each call makes a new finder over the folder as it stands then.
    WordFinder Finder() {
        TextFiles files(folder.Path());
        return WordFinder(files);
    }

    TempFolder folder;
};

TEST_F(WordFinderTest, AWordGivesItsGroupWithTheHeadersLettersExampleAndLines) {
    // The finder is a temporary destroyed at the end of this statement, so the groups it returns
    // must own their text.
    const std::vector<FoundGroup> groups = Finder().Find("shove");
    ASSERT_EQ(groups.size(), 1u);
    const FoundGroup& group = groups[0];
    EXPECT_EQ(group.rhymeType, RhymeType::Single);
    EXPECT_EQ(group.vowelCode, "UP");
    EXPECT_EQ(group.fileName, "UP.1");
    EXPECT_EQ(group.letters, "-V");
    EXPECT_EQ(group.example, "love");
    EXPECT_EQ(group.lines, (Lines{"dove, love", "above, shove"}));
    EXPECT_EQ(group.rhymes.first, 1u);
    EXPECT_EQ(group.rhymes.count, 1u);
}

TEST_F(WordFinderTest, AContinuedSetIsOneSetAndTheHeaderNamesOtherFilesGroups) {
    struct Case {
        const char* word;
        std::size_t firstRow;
        std::size_t rows;
    };
    const Case cases[] = {{"very", 0, 2}, {"cherry", 0, 2}, {"terror", 2, 1}};
    // The comma ending the first row carries the set on to cher'ry, so rows 0 and 1 are one set
    // and ter'ror starts the next at row 2. In the header the example stops at the semicolon, and
    // the references after it are split at the comma.
    folder.Write("EH.2",
                 "-R  as in very; also A.2 -R, AT.2 -R\r\n"
                 "ver'y, ber'ry,\r\n cher'ry\r\nter'ror\r\n");
    const WordFinder finder = Finder();
    for (const Case& c : cases) {
        const std::vector<FoundGroup> groups = finder.Find(c.word);
        ASSERT_EQ(groups.size(), 1u) << c.word;
        EXPECT_EQ(groups[0].rhymes.first, c.firstRow) << c.word;
        EXPECT_EQ(groups[0].rhymes.count, c.rows) << c.word;
        EXPECT_EQ(groups[0].example, "very");
        EXPECT_EQ(groups[0].seeAlso, (Lines{"A.2 -R", "AT.2 -R"}));
    }
    EXPECT_EQ(finder.Find("love")[0].seeAlso, Lines{});
}

TEST_F(WordFinderTest, CaseMarksAndBlanksDoNotMatter) {
    const WordFinder finder = Finder();
    for (const char* typed : {"happy", "HAPPY", "Hap'py", " happy "}) {
        const std::vector<FoundGroup> groups = finder.Find(typed);
        ASSERT_EQ(groups.size(), 1u) << typed;
        EXPECT_EQ(groups[0].fileName, "AT.2");
        EXPECT_EQ(groups[0].example, "happy");
        EXPECT_EQ(groups[0].rhymes.first, 0u);
    }
}

TEST_F(WordFinderTest, AWordInTwoGroupsGivesBothInVowelCodeOrder) {
    const std::vector<FoundGroup> groups = Finder().Find("read");
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].fileName, "E.1");
    EXPECT_EQ(groups[1].fileName, "EH.1");
}

TEST_F(WordFinderTest, WordsTheBrowserCannotShowAreNotFound) {
    folder.Write("O.1",
                 "before, any, header\r\n"
                 "-T  as in boat\r\nboat\r\n"
                 "-X\r\nboxy\r\n");  // no two blanks: no letters to type
    // Typing T finds the first -T; lower-case letters are never typed.
    folder.Write("OB.1", "-T  \r\nhot\r\n-T  \r\nlot\r\n-t  \r\ncot\r\n");
    std::string big = "-BIG  \r\n";
    for (int i = 1; i <= 25; ++i) big += "w" + std::to_string(i) + "\r\n";
    folder.Write("OW.1", big);
    const WordFinder finder = Finder();
    EXPECT_EQ(finder.Find("boat").size(), 1u);
    EXPECT_EQ(finder.Find("hot").size(), 1u);
    for (const char* hidden : {"before", "header", "boxy", "lot", "cot", "w25"}) {
        EXPECT_TRUE(finder.Find(hidden).empty()) << hidden;
    }
    EXPECT_EQ(finder.Find("w24").size(), 1u);
}

// The letters are looked for in the file's bytes: only a whole word of a line
// is the word, in any case and with marks anywhere.
TEST_F(WordFinderTest, TheLettersInOtherWordsOrAcrossALineEndAreNotTheWord) {
    // Here love occurs inside gloves, inside -glo've, and split over a line end as lo and ve; none
    // of these may count. -glo've stands in the middle of its line, so its hyphen does not make a
    // header.
    folder.Write("U.1",
                 "-V  as in glove\r\ngloves, glo\r\nve, -glo've\r\n-M  as in LOVE\r\nLOVE\r\n");
    const WordFinder finder = Finder();
    const std::vector<FoundGroup> love = finder.Find("love");
    ASSERT_EQ(love.size(), 2u);
    EXPECT_EQ(love[0].fileName + " " + love[0].letters, "U.1 -M");
    EXPECT_EQ(love[1].fileName + " " + love[1].letters, "UP.1 -V");
    const std::vector<FoundGroup> glove = finder.Find("glove");
    ASSERT_EQ(glove.size(), 1u);
    EXPECT_EQ(glove[0].rhymes.first, 1u);
    EXPECT_TRUE(finder.Find("glo").size() == 1 && finder.Find("ve").size() == 1);
    EXPECT_TRUE(finder.Find("oves").empty());
}

// The word filters only pass over lists: whatever a word finds, it finds with them.
TEST_F(WordFinderTest, KeptWordFiltersFindWhatTheBytesHold) {
    folder.Write("U.1", "-V  as in glove\r\nGLO-VES, glo\r\nve, -glo've, x2y\r\n");
    WordFinder paired = Finder();
    paired.KeepWordFilters();
    const WordFinder plain = Finder();
    const auto described = [](const std::vector<FoundGroup>& groups) {
        std::string text;
        for (const FoundGroup& group : groups) {
            text += group.fileName + group.letters + std::to_string(group.rhymes.first) + ";";
        }
        return text;
    };
    for (const char* word :
         {"love", "gloves", "glove", "hap'py", "READ", "x2y", "glo", "ve", "lov", "zebra"}) {
        EXPECT_EQ(described(paired.Find(word)), described(plain.Find(word))) << word;
    }
    // Fixed answers are checked as well, since two finders that both found nothing would agree in
    // the loop above.
    EXPECT_EQ(described(paired.Find("gloves")), "U.1-V0;");
    EXPECT_EQ(described(paired.Find("x2y")), "U.1-V1;");
    EXPECT_TRUE(paired.Find("lov").empty());
}

// A list cut short while it is read stays readable, as NULs where its bytes were.
TEST_F(WordFinderTest, AListCutShortAfterItWasReadIsNotACrash) {
    std::string big = "-V  as in love\r\n";
    while (big.size() < 3 * 4096) big += "dove, love, above, shove\r\n";
    folder.Write("UP.1", big);
    const WordFinder finder = Finder();
    ASSERT_EQ(finder.Find("love").size(), 1u);
    // The finder is kept while its file is emptied. UP.1 alone holds love, so the word must now be
    // missed, without an error.
    folder.Write("UP.1", "");
    EXPECT_TRUE(finder.Find("love").empty());
    // The views do not own their text, so the finder is kept alive while they are read. NULs hold
    // no line end, which is why the old length comes back as a single line.
    const std::vector<std::string_view> lines = finder.FileLines("UP.1");
    EXPECT_EQ(Lines(lines.begin(), lines.end()), Lines{std::string(big.size(), '\0')});
    EXPECT_EQ(finder.CloseSpellings("rad"), (Lines{"red", "read", "bed"}));
}

TEST_F(WordFinderTest, CloseSpellingsAreTheNearestThreeThenThoseOfTheSameFirstLetterAndLength) {
    // From tiem, the words time, tied, tier and item are each one edit away, two by a swap and two
    // by a changed letter: four words for three places, so the order decides which one is dropped.
    folder.Write("I.1",
                 "-D  as in tied\r\ntied\r\n-M  as in time\r\ntime\r\n-R  as in tier\r\ntier\r\n"
                 "-EM  as in item\r\nitem\r\n");
    const WordFinder finder = Finder();
    struct Case {
        std::string typed;
        Lines spellings;
    };
    // From rad, red is one changed letter and read one added letter, while bed takes two changes
    // and comes last. The word itself is no suggestion: Lov'e has the key love, and love is
    // missing from its row.
    const Case cases[] = {
        {"rad", {"red", "read", "bed"}},  // red keeps the length
        {"Lov'e", {"dove", "above", "shove"}},
        {"lvoe", {"love", "dove"}},  // two letters swapped are one slip
        // One edit each: the swap that keeps the first letter leads, and item,
        // the same letters from another first letter, comes after tied and tier.
        {"tiem", {"time", "tied", "tier"}},
        {"sohev", {"shove"}},                // two swaps
        {"sead", {"seed", "bead", "read"}},  // one edit each: the same first letter leads
        {"zzzzzz", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(finder.CloseSpellings(c.typed), c.spellings) << c.typed;
}

// Every word of one or two letters is within two edits of nothing at all.
TEST_F(WordFinderTest, AWordWithoutLettersHasNoCloseSpellings) {
    folder.Write("AT.1", "-D  as in ad\r\nad, bad\r\n");
    const WordFinder finder = Finder();
    EXPECT_EQ(finder.CloseSpellings("a"), (Lines{"ad", "bad"}));
    // All three fold to an empty key, from which ad would be two edits away.
    for (const std::string typed : {"", " ", "'-"}) {
        EXPECT_EQ(finder.CloseSpellings(typed), Lines{}) << '"' << typed << '"';
    }
}

TEST_F(WordFinderTest, AFileThatCannotBeReadIsListedAndTheOthersAreStillFound) {
    // Three ways to fail, each with its own error number: a line of 40000 characters gives 5, a
    // directory in the file's place 75, and OY.3, which is not written at all, 53.
    folder.Write("OY.1", "-OY  \r\n" + std::string(40000, 'y') + "\r\n");
    std::filesystem::create_directory(folder.Path() / "OY.2");
    const WordFinder finder = Finder();
    EXPECT_EQ(finder.FilesRead(), 4u);
    std::vector<std::string> unreadOy;
    for (const UnreadFile& file : finder.UnreadFiles()) {
        if (file.fileName.starts_with("OY")) {
            unreadOy.push_back(file.fileName + " " + std::to_string(file.errorNumber));
        }
    }
    EXPECT_EQ(unreadOy, (Lines{"OY.1 5", "OY.2 75", "OY.3 53"}));
    // There are 45 names in total, less the four lists read; a missing file counts as unread like
    // a damaged one.
    EXPECT_EQ(finder.UnreadFiles().size(), 45u - 4u);
    EXPECT_EQ(finder.Find("love").size(), 1u);
}

// A group of numbered words "w00000", "w00001", ..., 4000 to a line.
std::string NumberedWords(int count) {
    std::string text = "-W  as in w00000\r\n";
    for (int i = 0; i < count; ++i) {
        char word[8];
        std::snprintf(word, sizeof word, "w%05d", i);
        text += word;
        // A full row is 4000 words of 6 characters with 3999 separators of 2, 31998 in total,
        // below the 40000 characters refused as a line above. No row ends in a comma, so each is a
        // set of its own.
        text += (i + 1) % 4000 == 0 || i + 1 == count ? "\r\n" : ", ";
    }
    return text;
}

TEST_F(WordFinderTest, AListOfTooManyWordsIsLookedUpAsFarAsTheLimitWithANotice) {
    // Numbering starts at 0, so w19999 is word 20000; the ten extra words are w20000 to w20009.
    folder.Write("OW.1", NumberedWords(static_cast<int>(kMaxWordsOfAList) + 10));
    const WordFinder finder = Finder();
    EXPECT_EQ(finder.Find("w00000").size(), 1u);
    EXPECT_EQ(finder.Find("w19999").size(), 1u) << "the last word within the limit";
    EXPECT_TRUE(finder.Find("w20000").empty()) << "the first past it";
    ASSERT_EQ(finder.CutLists().size(), 1u);
    EXPECT_EQ(finder.CutLists()[0].fileName, "OW.1");
    EXPECT_EQ(finder.CutLists()[0].notice, "only its first 20000 words are looked up");
    EXPECT_EQ(finder.Find("love").size(), 1u) << "the lists after it still read";
}

TEST_F(WordFinderTest, AListPastTheBytesAllListsMayHoldIsLeftOutWithANoticeAndSmallerOnesStillFit) {
    // Two lists of 3.2 MB: the second is more than the 4 MiB left after the first.
    const std::string filler = std::string(3200, 'x') + "\r\n";
    std::string large = "-T  as in bite\r\nbite, night\r\n";
    // The header, the word line and 998 filler lines make 1000 lines, the most LoadRhymeLines
    // reads from a list.
    for (int i = 0; i < 998; ++i) large += filler;
    folder.Write("A.1", large);
    std::string secondLarge = large;
    secondLarge.replace(secondLarge.find("night"), 5, "kite!");
    folder.Write("A.2", secondLarge);
    folder.Write("A.3", "-G  as in bag\r\nbag, flag\r\n");
    const WordFinder finder = Finder();
    EXPECT_EQ(finder.Find("night").size(), 1u);
    EXPECT_TRUE(finder.Find("kite!").empty());
    EXPECT_EQ(finder.Find("flag").size(), 1u) << "a small list after it still fits";
    ASSERT_EQ(finder.CutLists().size(), 1u);
    EXPECT_EQ(finder.CutLists()[0].fileName, "A.2");
    EXPECT_EQ(finder.CutLists()[0].notice, "left out: past the 4194304 bytes all lists may hold");
    for (const UnreadFile& file : finder.UnreadFiles())
        EXPECT_NE(file.fileName, "A.2") << "not an unreadable list";
}

}  // namespace
}  // namespace quol
