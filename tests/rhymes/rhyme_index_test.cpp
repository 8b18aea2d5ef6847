#include "rhymes/rhyme_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/raised_error.h"
#include "support/temp_folder.h"

namespace quol {
namespace {

using test::RaisedError;
using test::TempFolder;
using Lines = std::vector<std::string>;

std::string NumberedLines(int count, const std::string& prefix) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += prefix + std::to_string(i) + "\r\n";
    return text;
}

// ---- Rhyme types and file names ----

TEST(RhymeType, EachTypeHasItsDigitNameAndFileExtension) {
    struct Case {
        RhymeType type;
        const char* digit;
        const char* name;
        const char* vowelCode;
        const char* fileName;
    };
    const Case cases[] = {
        {RhymeType::Single, "1", "single", "A", "A.1"},
        {RhymeType::Double, "2", "double", "AH", "AH.2"},
        {RhymeType::Triple, "3", "triple", "UR", "UR.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digit);
        EXPECT_EQ(std::string(1, RhymeTypeDigit(c.type)), c.digit);
        EXPECT_EQ(RhymeTypeName(c.type), c.name);
        EXPECT_EQ(RhymeTypeOfDigit(c.digit), c.type);
        EXPECT_EQ(RhymeFileName(c.vowelCode, c.type), c.fileName);
    }
}

TEST(RhymeType, NoOtherTextIsADigitOfAType) {
    for (const char* text : {"", "0", "4", "12", " 1", "1 ", "a", "\x01"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(RhymeTypeOfDigit(text), std::nullopt);
    }
}

// ---- Index entries ----

TEST(BuildGroupNames, EachHeaderGivesItsLowerCasedTextUpToTheFirstOfTwoBlanks) {
    // clang-format off
    const Lines lines = {
        "words before any group",
        "-OW  free text",     // the first blank is kept
        "cow  now",           // word lines give no entry
        "-AB   three blanks",
        "-X",                 // no two blanks: an empty entry
        "-A B",               // one blank is not two
        " -OY  ",             // a header starts in the first column
        "-\x8E" "A  ",        // only A-Z are lower-cased
        "-OW  X  Y",          // the first two blanks count
        "",
        "-",
    };
    const Lines names = {"-ow ", "-ab ", "", "", "-\x8E" "a ", "-ow ", ""};
    // clang-format on
    EXPECT_EQ(BuildGroupNames(lines), names);
}

TEST(BuildGroupNames, KeepsTheFirst100Headers) {
    Lines lines;
    for (int i = 1; i <= 130; ++i) lines.push_back("-G" + std::to_string(i) + "  ");
    const Lines names = BuildGroupNames(lines);
    ASSERT_EQ(names.size(), 100u);
    EXPECT_EQ(names.front(), "-g1 ");
    EXPECT_EQ(names.back(), "-g100 ");
}

// ---- Search key ----

TEST(MakeSearchKey, UpperCasesTrimsTheBlanksAroundAndAddsTwo) {
    struct Case {
        std::string typed;
        std::string key;
    };
    // clang-format off
    const Case cases[] = {
        {"ow", "OW  "},
        {"oW", "OW  "},
        {"  ow", "OW  "},
        {"ow   ", "OW  "},      // trailing blanks go
        {"", "  "},             // an empty line is two blanks
        {"   ", "  "},
        {"o w", "O W  "},       // blanks inside stay
        {"ow\t", "OW\t  "},     // only blanks are trimmed
        {"\x82z", "\x82Z  "},   // only a-z are upper-cased
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(MakeSearchKey(c.typed), c.key);
    }
}

// ---- Matching ----

// clang-format off
const Lines kSample = {
    "intro  line",         // lines before the first header belong to no group
    "-AB  ",
    "cab",
    "-OW  cow words",
    "cow",
    "",
    "DOG  bow",            // a word line that looks like a key
    "-OWL  ",
    "owl",
    "-ez  ",               // lower-case search letters
    "-OWN  ",
    "own",
    "hum  HUM  ",
};
// clang-format on

// Letters that name no group find the first line that holds them and two
// blanks; where a header is named, it is that line too.
TEST(FindTypedGroup, TakesTheFirstLineWithTheLettersAndTheLinesUpToTheNextHeader) {
    struct Case {
        const char* typed;
        Lines group;
    };
    const Case cases[] = {
        {"ow", {"-OW  cow words", "cow", "", "DOG  bow"}},
        {"ow   ", {"-OW  cow words", "cow", "", "DOG  bow"}},
        {"b", {"-AB  ", "cab"}},  // inside a longer header that comes first
        {" ow", {"-OW  cow words", "cow", "", "DOG  bow"}},
        {"", {"intro  line"}},                     // two blanks: any line with two blanks
        {"dog", {"DOG  bow"}},                     // any line can match
        {"hum", {"hum  HUM  "}},                   // only on the last line: one line
        {"own", {"-OWN  ", "own", "hum  HUM  "}},  // runs to the end of the file
        {"ez", {}},                                // lower-case letters in the file are never found
        {"xyz", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(FindTypedGroup(kSample, c.typed), c.group);
    }
}

// Headers in the files' order: a group whose letters end another's comes first.
// clang-format off
const Lines kTypedSample = {
    "-A  as in yeah",
    "-CHT  as in attached",
    "-T  as in that",
    "-K  as in back",
    "-NK  as in thank",
    "-NKS  as in thanks",
    "-KT  as in fact",
    "-NST  as in danced",
    "-X  as in relax",
    "-XT  as in relaxed",
    "-CH  as in catch",
    "-J  as in badge",
    "-F  as in half",
    "-H  as in ahead",
    "-T2  as in at (2 of 2)",
    "at",
};
// clang-format on

TEST(FindTypedGroup, TheNamedGroupThenTheRespelledOneThenAnyLineWithTheLetters) {
    struct Case {
        const char* typed;
        const char* header;  // "" when nothing is found
    };
    const Case cases[] = {
        // Letters that name a group find it, before a header that ends in them.
        {"t", "-T  as in that"},
        {" t ", "-T  as in that"},
        {"nks", "-NKS  as in thanks"},
        {"t2", "-T2  as in at (2 of 2)"},
        {"h", "-H  as in ahead"},
        // Letters the files write another way.
        {"ks", "-X  as in relax"},
        {"KS", "-X  as in relax"},
        {"cks", "-X  as in relax"},
        {"kst", "-XT  as in relaxed"},
        {"ck", "-K  as in back"},
        {"nck", "-NK  as in thank"},
        {"ct", "-KT  as in fact"},
        {"tch", "-CH  as in catch"},
        {"dge", "-J  as in badge"},
        {"dg", "-J  as in badge"},
        {"ph", "-F  as in half"},
        {"ght", "-T  as in that"},
        {"ht", "-T  as in that"},
        // Then the first line that holds the letters and two blanks.
        {"st", "-NST  as in danced"},
        {"s", "-NKS  as in thanks"},
        {"", "-A  as in yeah"},
        // None of them.
        {"zzz", ""},
        {"gh", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
        const Lines group = FindTypedGroup(kTypedSample, c.typed);
        EXPECT_EQ(group.empty() ? "" : group.front(), c.header);
    }
}

TEST(FindTypedGroup, TheNamedGroupRunsToTheNextHeaderLikeAnyOther) {
    EXPECT_EQ(FindTypedGroup(kTypedSample, "t2"), (Lines{"-T2  as in at (2 of 2)", "at"}));
    EXPECT_EQ(FindTypedGroup({}, "t"), Lines{});
}

TEST(FindTypedGroup, KeepsAtMost25LinesOfAGroup) {
    Lines lines = {"-BIG  "};
    for (int i = 1; i <= 30; ++i) lines.push_back("w" + std::to_string(i));
    lines.push_back("-NEXT  ");
    const Lines group = FindTypedGroup(lines, "big");
    ASSERT_EQ(group.size(), 25u);
    EXPECT_EQ(group.front(), "-BIG  ");
    EXPECT_EQ(group.back(), "w24");
}

TEST(FindTypedGroup, AnEmptyFileFindsNothing) { EXPECT_EQ(FindTypedGroup({}, ""), Lines{}); }

// ---- Loading ----

class LoadRhymeLinesTest : public testing::Test {
protected:
    LoadRhymeLinesTest() : files(folder.Path()) {}
    bool FileOneIsClosed() {
        return RaisedError([&] { files.AtEndOfFile(kRhymeFileNumber); }) == 52;
    }
    TempFolder folder;
    TextFiles files;
};

TEST_F(LoadRhymeLinesTest, ReadsEveryLineAndClosesTheFile) {
    folder.Write("OW.1", "-OW  \r\ncow\r\n\r\nnow");
    EXPECT_EQ(LoadRhymeLines(files, "OW.1"), (Lines{"-OW  ", "cow", "", "now"}));
    EXPECT_TRUE(FileOneIsClosed());
}

TEST_F(LoadRhymeLinesTest, ReadsAtMost1000Lines) {
    folder.Write("BIG.1", NumberedLines(1200, "line "));
    const Lines lines = LoadRhymeLines(files, "BIG.1");
    ASSERT_EQ(lines.size(), 1000u);
    EXPECT_EQ(lines.back(), "line 1000");
    EXPECT_TRUE(FileOneIsClosed());
}

// A lookup abandoned by an error must not leave file number 1 open, or every
// later lookup would fail with error 55.
TEST_F(LoadRhymeLinesTest, AnErrorWhileReadingClosesTheFileToo) {
    folder.Write("BAD.1", "-OW  \r\n" + std::string(40000, 'w') + "\r\n");
    folder.Write("OW.1", "-OW  \r\n");
    EXPECT_EQ(RaisedError([&] { LoadRhymeLines(files, "BAD.1"); }), 5);
    EXPECT_TRUE(FileOneIsClosed());
    EXPECT_EQ(LoadRhymeLines(files, "OW.1"), Lines{"-OW  "});
}

TEST_F(LoadRhymeLinesTest, AMissingFileRaises53AndTheNextLoadWorks) {
    folder.Write("OW.1", "-OW  \r\n");
    EXPECT_EQ(RaisedError([&] { LoadRhymeLines(files, "UR.3"); }), 53);
    EXPECT_EQ(LoadRhymeLines(files, "OW.1"), Lines{"-OW  "});
}

// Files of NULs only, made sparse so that they cost no disk: the reader drops
// every NUL, so only the bounds on a line and a file end the read at once.
TEST_F(LoadRhymeLinesTest, AFileOfNulsIsRefusedAtOnce) {
    struct Case {
        const char* title;
        std::uintmax_t bytes;
        int error;
    };
    const Case cases[] = {
        {"one line of NULs longer than a line may be", kMaxRhymeFileBytes, 5},
        {"one byte more than the tables can hold", kMaxRhymeFileBytes + 1, 7},
        {"a gibibyte", std::uintmax_t{1} << 30, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        folder.Write("NUL.1", "");
        std::filesystem::resize_file(folder.Path() / "NUL.1", c.bytes);
        EXPECT_EQ(RaisedError([&] { LoadRhymeLines(files, "NUL.1"); }), c.error);
        EXPECT_TRUE(FileOneIsClosed());
    }
}

}  // namespace
}  // namespace quol
