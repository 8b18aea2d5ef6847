// quolrhyme as a whole process on a small folder of word lists: its output as
// text and JSON, its exit statuses and its messages.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "rhymes/rhyme_index.h"
#include "rhymes/word_finder.h"
#include "support/temp_folder.h"

namespace quol {
namespace {

using test::ReadFileBytes;
using test::TempFolder;

// The status stays -1 if the program could not be started or was ended by a signal, so it can't be
// mistaken for one of the exit statuses 0 to 2 that the tests expect.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// The pointers lead into the strings' own buffers, so the strings must outlive the result and stay
// unchanged while it is used. The null pointer at the end is what marks the end of an argument or
// environment list for posix_spawn.
std::vector<char*> PointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Runs the program with the arguments and only the environment given, its
// standard output and error going to files in the folder.
Outcome RunProgram(const std::filesystem::path& program, std::vector<std::string> arguments,
                   std::vector<std::string> environment, const TempFolder& scratch) {
    // By convention the first argument is the program's own name, so the caller passes only what
    // follows it. An empty environment becomes a list of just the null pointer: the child then
    // inherits no variable from whoever runs the tests.
    arguments.insert(arguments.begin(), program.string());
    const std::string out = (scratch.Path() / "out").string(),
                      err = (scratch.Path() / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A test may run the program several times with the same scratch folder; O_TRUNC keeps the
    // output of a longer earlier run from showing behind a shorter one. As the output goes to
    // files and not to pipes, the child can't block on a full pipe while the parent waits for it.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    // posix_spawn gives its error as the return value, not in errno. The two temporary pointer
    // lists live until the end of this full expression, which is long enough for the call.
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr,
                                    PointersTo(arguments).data(), PointersTo(environment).data());
    posix_spawn_file_actions_destroy(&actions);
    Outcome outcome;
    int status = 0;
    // The order matters: pid is meaningful only after a successful spawn, and status only after a
    // successful wait. WEXITSTATUS may be used only where WIFEXITED holds.
    if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        outcome.status = WEXITSTATUS(status);
    }
    outcome.out = ReadFileBytes(out);
    outcome.err = ReadFileBytes(err);
    return outcome;
}

// All 45 lists, most of them empty, so that no file is missing unless a test removes one.
class QuolrhymeTest : public testing::Test {
protected:
    // The empty files come first and four of them are then written again with content. With read
    // in both E.1 and EH.1 there is a word of two vowels, and UP.1 and UP.2 hold related words as
    // single and double rhymes. Tests that need other content write over a list in the same way.
    QuolrhymeTest() {
        for (std::string_view code : kVowelCodes) {
            for (const RhymeType type : kRhymeTypes) {
                lists.Write(RhymeFileName(code, type), "");
            }
        }
        lists.Write("UP.1", "-V  as in love\r\ndove, love\r\nabove, shove\r\n");
        lists.Write("UP.2", "-V  as in lovely\r\nlove'ly\r\nglov'er, lov'er\r\n");
        lists.Write("E.1", "-D  as in read\r\nbead, read\r\n");
        lists.Write("EH.1", "-D  as in red\r\nbed, read, red\r\n");
    }

    // The data folder goes before the test's own arguments, so that an option left without its
    // value, as in {"love", "--type"}, really is the last thing on the command line. The
    // environment is empty, so only --data can name the folder.
    Outcome Quolrhyme(const std::vector<std::string>& arguments) const {
        std::vector<std::string> withData = {"--data", lists.Path().string()};
        withData.insert(withData.end(), arguments.begin(), arguments.end());
        return RunProgram(QUOL_QUOLRHYME, withData, {}, scratch);
    }

    TempFolder lists;
    TempFolder scratch;
};

// The word's own line first, after "rhymes:", then the group's other lines.
TEST_F(QuolrhymeTest, TextGivesEachGroupsHeadingItsRhymesAndItsOtherLinesAsWritten) {
    // The headings repeat the words as typed, capital and stress mark included, though Lov'er is
    // matched with the list's lov'er. The row of shove is the second of its group in the file, yet
    // it is printed first.
    const Outcome outcome = Quolrhyme({"shove", "Lov'er"});
    EXPECT_EQ(outcome.out,
              "shove: single rhyme (1), vowel UP, group -V as in love, file UP.1\n"
              "rhymes: above, shove\n"
              "dove, love\n"
              "Lov'er: double rhyme (2), vowel UP, group -V as in lovely, file UP.2\n"
              "rhymes: glov'er, lov'er\n"
              "love'ly\n");
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.status, 0);
}

// Groups come in the order of the words asked for, and a word found in two files gives two
// objects. "line" counts sets from 0: lover stands in the second set, so its line is 1. "lines"
// holds the word itself, while "rhymes" leaves it out, so a set of glov'er and lov'er gives
// glov'er alone. With nothing found the array is still valid JSON, only empty.
TEST_F(QuolrhymeTest, JsonGivesOneArrayOfEveryGroupFound) {
    const Outcome outcome = Quolrhyme({"--json", "read", "lover"});
    EXPECT_EQ(
        outcome.out,
        "[\n"
        "{\"word\": \"read\", \"rhyme_type\": 1, \"vowel\": \"E\", \"file\": \"E.1\", "
        "\"group\": \"-D\", "
        "\"example\": \"read\", \"parts\": [\"-D\"], \"lines\": [[\"bead\", \"read\"]], "
        "\"line\": 0, \"rhymes\": [\"bead\"], \"perfect\": true, \"see_also\": []},\n"
        "{\"word\": \"read\", \"rhyme_type\": 1, \"vowel\": \"EH\", \"file\": \"EH.1\", "
        "\"group\": \"-D\", "
        "\"example\": \"red\", \"parts\": [\"-D\"], \"lines\": [[\"bed\", \"read\", \"red\"]], "
        "\"line\": 0, \"rhymes\": [\"bed\", \"red\"], \"perfect\": true, \"see_also\": []},\n"
        "{\"word\": \"lover\", \"rhyme_type\": 2, \"vowel\": \"UP\", \"file\": \"UP.2\", "
        "\"group\": \"-V\", "
        "\"example\": \"lovely\", \"parts\": [\"-V\"], "
        "\"lines\": [[\"love'ly\"], [\"glov'er\", \"lov'er\"]], "
        "\"line\": 1, \"rhymes\": [\"glov'er\"], \"perfect\": true, \"see_also\": []}\n"
        "]\n");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(Quolrhyme({"--json", "zzz"}).out, "[]\n");
}

// A group in three parts; a set that goes on in rows that begin with a blank,
// across the end of a part too.
const std::string kSplitGroup =
    "-T  as in wait (1 of 3)\r\nbait, wait\r\n weight\r\nate, eight\r\n"
    "-T2  as in gate (2 of 3)\r\n gate\r\nlate, plate\r\n"
    "-T3  as in great (3 of 3)\r\ngreat, straight\r\n";

// The set of eight begins with the last row of part 1 and goes on with the first row of part 2,
// since that row starts with a blank. So " gate" is printed right after "ate, eight", ahead of
// "bait, wait", and the other sets follow in file order without the headers of parts 2 and 3.
TEST_F(QuolrhymeTest, ASplitGroupIsPrintedWholeWithTheWordsSetFirst) {
    lists.Write("A.1", kSplitGroup);
    const Outcome outcome = Quolrhyme({"Eight"});
    EXPECT_EQ(outcome.out,
              "Eight: single rhyme (1), vowel A, group -T as in wait, parts 1–3 of 3, file A.1\n"
              "rhymes: ate, eight\n"
              " gate\n"
              "bait, wait\n"
              " weight\n"
              "late, plate\n"
              "great, straight\n");
    EXPECT_EQ(outcome.status, 0);
}

// The line feed is kept. For text without one, find gives npos, and npos + 1 wraps to 0, so the
// result is empty and a comparison with an expected line fails.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n') + 1); }

// Found through any of its parts, the group is the same, and printed once.
TEST_F(QuolrhymeTest, AWordOfAnyPartGivesTheWholeGroupOnce) {
    // The extra row puts wait into part 3 as well as part 1, so the group can be reached twice
    // through the same word.
    lists.Write("A.1", kSplitGroup + "wait\r\n");
    const Outcome outcome = Quolrhyme({"wait"});
    EXPECT_EQ(FirstLine(outcome.out),
              "wait: single rhyme (1), vowel A, group -T as in wait, parts 1–3 of 3, file A.1\n");
    // The search starts at 1 to pass over the heading at position 0; any later "wait:" would be a
    // second printing of the group.
    EXPECT_EQ(outcome.out.find("wait:", 1), std::string::npos) << outcome.out;
    EXPECT_EQ(
        FirstLine(Quolrhyme({"straight"}).out),
        "straight: single rhyme (1), vowel A, group -T as in wait, parts 1–3 of 3, file A.1\n");
}

// The six rows of the three parts make four sets, as " weight" and " gate" belong to the sets
// before them. The set of gate therefore has index 1, not the index of its row, and its rhymes ate
// and eight come from the part before. The leading blanks that mark a continued row are not
// carried into the JSON words.
TEST_F(QuolrhymeTest, JsonOfASplitGroupNamesItsPartsAndGivesEachSetWhole) {
    lists.Write("A.1", kSplitGroup);
    EXPECT_EQ(Quolrhyme({"--json", "gate"}).out,
              "[\n{\"word\": \"gate\", \"rhyme_type\": 1, \"vowel\": \"A\", \"file\": \"A.1\", "
              "\"group\": \"-T\", \"example\": \"wait\", \"parts\": [\"-T\", \"-T2\", \"-T3\"], "
              "\"lines\": [[\"bait\", \"wait\", \"weight\"], [\"ate\", \"eight\", \"gate\"], "
              "[\"late\", \"plate\"], [\"great\", \"straight\"]], \"line\": 1, "
              "\"rhymes\": [\"ate\", \"eight\"], \"perfect\": true, \"see_also\": []}\n]\n");
}

// A part the file lacks is left out of the heading's range and of "parts".
TEST_F(QuolrhymeTest, APartTheFileLacksIsLeftOut) {
    // The text is cut just before the third header, leaving two whole parts. The heading still
    // says "of 3", which is the total the remaining headers give, while the range ends at the last
    // part present.
    lists.Write("A.1", kSplitGroup.substr(0, kSplitGroup.find("-T3")));
    EXPECT_EQ(FirstLine(Quolrhyme({"wait"}).out),
              "wait: single rhyme (1), vowel A, group -T as in wait, parts 1–2 of 3, file A.1\n");
    const std::string json = Quolrhyme({"--json", "wait"}).out;
    EXPECT_NE(json.find("\"parts\": [\"-T\", \"-T2\"], "), std::string::npos) << json;
}

// The word is typed without the stress mark that o'range has in the list. Its set has index 1 and
// no other word, so "rhymes" is empty and "perfect" false; in text, the "none" line takes the
// place of the word's own row, which is not printed, and the group's other set follows.
TEST_F(QuolrhymeTest, AWordAloneOnItsLineHasNoPerfectRhyme) {
    lists.Write("O.2", "-R  as in story\r\nsto'ry, glo'ry\r\no'range\r\n");
    EXPECT_EQ(Quolrhyme({"orange"}).out,
              "orange: double rhyme (2), vowel O, group -R as in story, file O.2\n"
              "rhymes: none; the lines below share its vowel and consonant\n"
              "sto'ry, glo'ry\n");
    const std::string json = Quolrhyme({"--json", "orange"}).out;
    EXPECT_NE(json.find("\"line\": 1, \"rhymes\": [], \"perfect\": false, \"see_also\": []}"),
              std::string::npos)
        << json;
}

// The mark that the program's vowel prompt needs is taken here too.
TEST_F(QuolrhymeTest, AWordSpelledLikeAVowelCodeIsFoundWithOrWithoutItsMark) {
    // This replaces the list that the fixture wrote, so that the word looked up is also the vowel
    // code of its own file. The heading repeats each spelling as typed, with or without the mark,
    // while the rhymes show the list's up.
    lists.Write("UP.1", "-P  as in up\r\ncup, up\r\n");
    for (const char* word : {"up", "up!"}) {
        const Outcome outcome = Quolrhyme({word});
        EXPECT_EQ(outcome.out, std::string(word) +
                                   ": single rhyme (1), vowel UP, group -P as in up, "
                                   "file UP.1\nrhymes: cup, up\n");
        EXPECT_EQ(outcome.status, 0);
    }
}

// A set continued on a row that begins with a blank is one set; the groups the
// header points to follow the rows in text and are listed in JSON.
TEST_F(QuolrhymeTest, AContinuedSetIsOneAndTheHeadersPointersAreShown) {
    // The text after the semicolon in the header is not part of the example: it is split at the
    // comma into two pointers. The comma that ends the row "ver'y, ber'ry," stays in text, where
    // rows go out as written, and is gone in JSON, where the set is a list of three words.
    lists.Write("EH.2",
                "-R  as in very; also A.2 -R, AT.2 -R\r\nver'y, ber'ry,\r\n cher'ry\r\n"
                "ter'ror\r\n");
    EXPECT_EQ(Quolrhyme({"--json", "terror"}).out,
              "[\n{\"word\": \"terror\", \"rhyme_type\": 2, \"vowel\": \"EH\", \"file\": \"EH.2\", "
              "\"group\": \"-R\", \"example\": \"very\", \"parts\": [\"-R\"], "
              "\"lines\": [[\"ver'y\", \"ber'ry\", \"cher'ry\"], [\"ter'ror\"]], \"line\": 1, "
              "\"rhymes\": [], \"perfect\": false, \"see_also\": [\"A.2 -R\", \"AT.2 -R\"]}\n]\n");
    EXPECT_EQ(Quolrhyme({"cherry"}).out,
              "cherry: double rhyme (2), vowel EH, group -R as in very, file EH.2\n"
              "rhymes: ver'y, ber'ry,\n"
              " cher'ry\n"
              "ter'ror\n"
              "Also, for many speakers: A.2 -R, AT.2 -R\n");
}

// Quotes, backslashes and control codes from a file are escaped; other codes
// go out as the UTF-8 of their PC glyphs, in text too.
TEST_F(QuolrhymeTest, WhatAFileHoldsGoesOutEscapedAndAsGlyphs) {
    lists.Write("O.1", "-T  as in \"q\\\r\nbo\x01t, caf\x82\x1b\r\n");
    EXPECT_EQ(Quolrhyme({"--json", "bo\x01t"}).out,
              "[\n{\"word\": \"bo?t\", \"rhyme_type\": 1, \"vowel\": \"O\", \"file\": \"O.1\", "
              "\"group\": \"-T\", \"example\": \"\\\"q\\\\\", \"parts\": [\"-T\"], "
              "\"lines\": [[\"bo☺t\", \"café←\"]], \"line\": 0, \"rhymes\": [\"café←\"], "
              "\"perfect\": true, \"see_also\": []}\n]\n");
    EXPECT_EQ(Quolrhyme({"café", "bo\x01t"}).out,
              "bo?t: single rhyme (1), vowel O, group -T as in \"q\\, file O.1\n"
              "rhymes: bo☺t, café←\n");
}

// One word that fails the filter is enough for status 1, even though lover was answered. The
// message for love says which group it does have, so the reader can tell a wrong type from an
// unknown word. The second run covers the form with an equals sign, where the only word is
// filtered out and standard output stays empty.
TEST_F(QuolrhymeTest, TypeKeepsOnlyGroupsOfThatRhymeType) {
    const Outcome outcome = Quolrhyme({"--type", "2", "lover", "love"});
    EXPECT_EQ(outcome.out,
              "lover: double rhyme (2), vowel UP, group -V as in lovely, file UP.2\n"
              "rhymes: glov'er, lov'er\n"
              "love'ly\n");
    EXPECT_EQ(outcome.err,
              "quolrhyme: love: not of that rhyme type; it is a single rhyme (1), vowel UP, "
              "group -V as in love, file UP.1\n");
    EXPECT_EQ(outcome.status, 1);
    const Outcome single = Quolrhyme({"--type=1", "lover"});
    EXPECT_EQ(single.out, "");
    EXPECT_EQ(single.status, 1);
}

// The words are handled one by one: love is answered between two failures, and the status is 1 all
// the same. For rad, red and read are one letter away and bed is two. Nothing is close to zzzzzz,
// so its message ends without a list of spellings.
TEST_F(QuolrhymeTest, AWordNotFoundGivesALineOnStandardErrorWithCloseSpellings) {
    const Outcome outcome = Quolrhyme({"rad", "love", "zzzzzz"});
    EXPECT_EQ(outcome.err,
              "quolrhyme: rad: not in the word lists; close spellings: red, read, bed\n"
              "quolrhyme: zzzzzz: not in the word lists\n");
    EXPECT_EQ(outcome.out.substr(0, 5), "love:");
    EXPECT_EQ(outcome.status, 1);
}

// Two different faults at once: E.1 does not exist, and OY.1 has a row of 40000 bytes where 32767
// are allowed. Each gets its own line, and the status is still 0, because read is found in EH.1.
// Its group from E.1 is simply absent from the output.
TEST_F(QuolrhymeTest, AMissingOrMalformedFileIsNamedAndTheOtherFilesStillAnswer) {
    std::filesystem::remove(lists.Path() / "E.1");
    lists.Write("OY.1", "-OY  \r\n" + std::string(40000, 'y') + "\r\n");
    const Outcome outcome = Quolrhyme({"read"});
    const std::string folder = lists.Path().string();
    EXPECT_EQ(outcome.err,
              "quolrhyme: " + folder +
                  "/E.1: File not found; its words are left out\n"
                  "quolrhyme: " +
                  folder +
                  "/OY.1: Illegal function call, a line over 32767 bytes; its words are "
                  "left out\n");
    EXPECT_EQ(outcome.out,
              "read: single rhyme (1), vowel EH, group -D as in red, file EH.1\nrhymes: bed, read, "
              "red\n");
    EXPECT_EQ(outcome.status, 0);
}

// The loop counts up to and including the limit, so the list holds one word too many. The row
// breaks keep the line limit out of play: the longest entry, "w20000, ", has 8 bytes, so a row of
// 3000 words has at most 24000, under the 32767 that would make the whole file malformed. The word
// asked for is in another list, so the status is 0.
TEST_F(QuolrhymeTest, AListCutForALimitIsNamedWithTheLimit) {
    std::string many = "-W  as in w\r\n";
    for (std::size_t i = 0; i <= kMaxWordsOfAList; ++i)
        many += "w" + std::to_string(i) + (i % 3000 == 2999 ? "\r\n" : ", ");
    lists.Write("OW.1", many + "\r\n");
    const Outcome outcome = Quolrhyme({"read"});
    EXPECT_EQ(outcome.err, "quolrhyme: " + lists.Path().string() +
                               "/OW.1: only its first 20000 words are looked up\n");
    EXPECT_EQ(outcome.status, 0);
}

// The limit is named even where no list is left to read: it may be the reason.
TEST_F(QuolrhymeTest, AFolderWhoseOnlyListPassesTheBytesOfAllListsNamesItBeforeSayingNoneWasRead) {
    for (const auto& entry : std::filesystem::directory_iterator(lists.Path()))
        std::filesystem::remove(entry.path());
    // resize_file needs an existing file, so an empty one is written first. It is then grown to
    // one byte over the limit without building 4 MiB of text in the test.
    lists.Write("A.1", "");
    std::filesystem::resize_file(lists.Path() / "A.1", kMaxBytesOfAllLists + 1);
    const Outcome outcome = Quolrhyme({"read"});
    const std::string folder = lists.Path().string();
    EXPECT_EQ(outcome.err, "quolrhyme: " + folder +
                               "/A.1: left out: past the 4194304 bytes all lists may hold\n"
                               "quolrhyme: the data folder " +
                               folder + " holds no readable word list (A.1 ... UR.3)\n");
    EXPECT_EQ(outcome.status, 2);
}

// The error is the text between the program's name and the hint line; the tests add both around
// it.
struct UsageCase {
    std::vector<std::string> arguments;
    std::string error;
};

// The first case passes no arguments of its own, so the program sees only the data folder. In the
// last one the escape byte comes back as "?": a bad option repeated in a message can't send a
// control sequence to the reader's terminal.
TEST_F(QuolrhymeTest, AUsageErrorEndsWithStatus2AndAHint) {
    const UsageCase cases[] = {
        {{}, "no word given"},
        {{"--type", "4", "love"}, "--type takes 1, 2 or 3, not '4'"},
        {{"love", "--type"}, "option --type needs a value"},
        {{"--colour", "love"}, "unknown option '--colour'"},
        {{"-\x1b[2J"}, "unknown option '-?[2J'"},
    };
    for (const UsageCase& c : cases) {
        const Outcome outcome = Quolrhyme(c.arguments);
        EXPECT_EQ(outcome.err, "quolrhyme: " + c.error + "\nTry 'quolrhyme --help'.\n") << c.error;
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.status, 2);
    }
}

// Neither option needs a word, unlike other runs, and both end with status 0. Only the first line
// of the help is compared, so the text below it can change without touching this test.
TEST_F(QuolrhymeTest, HelpAndVersionGoToStandardOutput) {
    const Outcome help = Quolrhyme({"--help"});
    EXPECT_EQ(help.out.substr(0, help.out.find('\n')),
              "Usage: quolrhyme [--type 1|2|3] [--json] [--data DIR] WORD...");
    EXPECT_EQ(help.status, 0);
    const Outcome version = Quolrhyme({"--version"});
    EXPECT_EQ(version.out, "quolrhyme (QUOLVANTESSA) 1.0\n");
    EXPECT_EQ(version.status, 0);
}

// --data, then QUOLVANTESSA_DATA, then the folders beside the program: the
// build tree's run folder holds the real lists.
TEST_F(QuolrhymeTest, TheDataFolderComesFromTheOptionTheEnvironmentOrBesideTheProgram) {
    // In the third run the environment still names a folder that can answer, but the option names
    // an empty one. Status 2 shows that the option wins and that the program does not fall back to
    // the next source when the folder given holds no lists.
    const std::string fromEnvironment = "QUOLVANTESSA_DATA=" + lists.Path().string();
    EXPECT_EQ(RunProgram(QUOL_QUOLRHYME, {"lover"}, {fromEnvironment}, scratch).status, 0);
    const Outcome beside = RunProgram(QUOL_QUOLRHYME, {"lover"}, {}, scratch);
    EXPECT_EQ(beside.out.substr(0, beside.out.find(',')), "lover: double rhyme (2)");
    TempFolder empty;
    const Outcome given = RunProgram(QUOL_QUOLRHYME, {"--data", empty.Path().string(), "lover"},
                                     {fromEnvironment}, scratch);
    EXPECT_EQ(given.status, 2);
    EXPECT_EQ(
        given.err.substr(0, given.err.find('(')),
        "quolrhyme: the data folder " + empty.Path().string() + " holds no readable word list ");
}

// Unlike an existing folder without lists, a folder that can't be read is reported together with
// the source that named it, here "(--data)".
TEST_F(QuolrhymeTest, AFolderThatIsNotThereEndsWithStatus2NamingIt) {
    const Outcome outcome = Quolrhyme({"--data", "/nonexistent/lists", "love"});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err,
              "quolrhyme: the data folder /nonexistent/lists (--data) is not a readable folder\n");
}

// The sounds of the fixture's words, in byte order as the generator writes them.
constexpr const char* kSounds =
    "; sounds\n"
    "above\t300\tL\t2 AH0 B AH1 V\n"
    "dove\t200\tL\t1 D AH1 V\n"
    "enough\t100\tL\t2 IH0 N AH1 F\n"
    "love\t50\tL\t1 L AH1 V\n"
    "lovely\t400\tL\t2 L AH1 V L IY0\n"
    "month\t60\tC\t1 M AH1 N TH\n"
    "read\t90\tL\t1 R EH1 D\t1 R IY1 D\n"
    "shove\t500\tL\t1 SH AH1 V\n";

// The base class has written the word lists by the time this constructor runs, so the tests here
// have both the lists and the sounds. In the sounds file tabs separate the fields; each
// pronunciation starts with its syllable count, and read has two of them.
class QuolrhymeSoundsTest : public QuolrhymeTest {
protected:
    QuolrhymeSoundsTest() { lists.Write("SOUNDS.TXT", kSounds); }
};

// From the stressed vowel on, dove, above and shove sound the same as love (AH1 V), so they cost 0
// and appear only with --all. enough ends in AH1 F: one consonant differs, V against F, for a cost
// of 1. Within a cost the words follow the number in the file's second column: 200, 300, 500.
TEST_F(QuolrhymeSoundsTest, NearRhymesByCostAsTextAndJson) {
    const Outcome text = Quolrhyme({"--near", "love"});
    EXPECT_EQ(text.out, "love (L AH1 V): near rhymes\ncost 1: enough\n");
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(Quolrhyme({"--near", "--all", "love"}).out,
              "love (L AH1 V): near rhymes\ncost 0: dove, above, shove\ncost 1: enough\n");
    EXPECT_EQ(
        Quolrhyme({"--near", "--json", "love"}).out,
        "[\n{\"word\": \"love\", \"pronunciation\": \"L AH1 V\", \"variant\": 1, \"near\": [\n"
        "  {\"word\": \"enough\", \"cost\": 1, \"syllables\": 2, \"pronunciation\": "
        "\"IH0 N AH1 F\", \"differences\": [{\"ours\": \"V\", \"theirs\": \"F\", \"cost\": 1}]}\n"
        "]}\n]\n");
}

// A word with more than one pronunciation gets a numbered heading for each, even where nothing is
// found; with a single one, as for love, the heading has no number.
TEST_F(QuolrhymeSoundsTest, EachPronunciationGetsItsOwnLabelledSet) {
    const Outcome outcome = Quolrhyme({"--near", "read"});
    EXPECT_EQ(outcome.out,
              "read, pronunciation 1 of 2 (R EH1 D): no near rhyme\n"
              "read, pronunciation 2 of 2 (R IY1 D): no near rhyme\n");
}

TEST_F(QuolrhymeSoundsTest, SyllablesAndCommonFilterAGroupAndNearRhymes) {
    // The asked word stays in its row whatever the filter says: shove has one syllable but is
    // still printed with --syllables 2, and it does not use up the count given to --common.
    const std::string heading =
        "shove: single rhyme (1), vowel UP, group -V as in love, file UP.1\n";
    EXPECT_EQ(Quolrhyme({"--syllables", "2", "shove"}).out, heading + "rhymes: above, shove\n");
    // The word's own set comes first: above (300) before love (50) of the other line.
    EXPECT_EQ(Quolrhyme({"--common", "1", "shove"}).out, heading + "rhymes: above, shove\n");
    // A smaller number in the sounds file ranks first: with above taken from the word's own set,
    // the second place goes to love (50), not to dove (200).
    EXPECT_EQ(Quolrhyme({"--common", "2", "shove"}).out, heading + "rhymes: above, shove\nlove\n");
    // Here the count runs over all costs together. enough (100) and dove (200) have the two lowest
    // numbers, so above and shove are dropped although they cost less than enough.
    EXPECT_EQ(Quolrhyme({"--near", "--all", "--common=2", "love"}).out,
              "love (L AH1 V): near rhymes\ncost 0: dove\ncost 1: enough\n");
    // Without --all the only candidate is enough, and its two syllables fall outside the range
    // 1-1.
    EXPECT_EQ(Quolrhyme({"--near", "--syllables", "1-1", "love"}).out,
              "love (L AH1 V): no near rhyme\n");
}

// An unknown word does not stop the others: love is still answered, and the status 1 records that
// one word failed.
TEST_F(QuolrhymeSoundsTest, AWordOutsideTheSoundsFileIsNamed) {
    const Outcome outcome = Quolrhyme({"--near", "zzz", "love"});
    EXPECT_EQ(outcome.err, "quolrhyme: zzz: not in the sounds file\n");
    EXPECT_EQ(outcome.out, "love (L AH1 V): near rhymes\ncost 1: enough\n");
    EXPECT_EQ(outcome.status, 1);
}

TEST_F(QuolrhymeSoundsTest, ASchemeAsTextAndJson) {
    // Each line tries one case: capitals and punctuation around the last word, words the sounds
    // file lacks, a near rhyme, a blank line, a new rhyme, and bytes that form no word.
    lists.Write("lyric", "My LOVE,\r\nand a dove!\nenough\n\nmonth\n\x01\xff\n");
    const std::string lyric = (lists.Path() / "lyric").string();
    const Outcome text = Quolrhyme({"--scheme", lyric});
    // "My LOVE," counts 2 syllables, one of them guessed because my has no entry, hence the
    // question mark; enough has an entry and its 2 is exact. The tilde marks enough as only a near
    // rhyme of the A lines. A line without a word gets "-" and a count of 0.
    EXPECT_EQ(text.out,
              "A      2?  love  My LOVE,\n"
              "A      3?  dove  and a dove!\n"
              "A~     2   enough  enough\n"
              "\n"
              "B      1   month  month\n"
              "-      0   -  ??\n");
    EXPECT_EQ(text.status, 0);
    const Outcome json = Quolrhyme({"--json", "--scheme", lyric});
    // Cutting after the first "},\n" leaves the opening bracket and the first object. Its "rhyme"
    // is null because no earlier line exists for it to rhyme with.
    EXPECT_EQ(json.out.substr(0, json.out.find("},\n") + 3),
              "[\n{\"line\": 1, \"text\": \"My LOVE,\", \"last_word\": \"love\", \"syllables\": 2, "
              "\"syllables_guessed\": true, \"scheme\": \"A\", \"rhyme\": null},\n");
    // JSON keeps the letter and the kind of rhyme apart: "A" with "near" stands for the A~ of the
    // text form. The blank line keeps its number 4, with null for its word and its letter.
    EXPECT_NE(
        json.out.find(
            "{\"line\": 3, \"text\": \"enough\", \"last_word\": \"enough\", \"syllables\": 2, "
            "\"syllables_guessed\": false, \"scheme\": \"A\", \"rhyme\": \"near\"},\n"
            "{\"line\": 4, \"text\": \"\", \"last_word\": null, \"syllables\": 0, "
            "\"syllables_guessed\": false, \"scheme\": null, \"rhyme\": null},\n"),
        std::string::npos)
        << json.out;
}

TEST_F(QuolrhymeSoundsTest, LongLinesAndManyLinesKeepMemoryAndTimeBounded) {
    std::string many;
    for (int i = 0; i < 100000; ++i) many += i % 2 == 0 ? "love\n" : "a dove\n";
    lists.Write("many", many);
    const Outcome manyLines = Quolrhyme({"--scheme", (lists.Path() / "many").string()});
    EXPECT_EQ(manyLines.status, 0);
    // Text output has one line for each line read, so the count shows that none was lost.
    EXPECT_EQ(std::count(manyLines.out.begin(), manyLines.out.end(), '\n'), 100000);
    lists.Write("long", std::string(10 << 20, 'o') + " love\nlove\n");
    const std::string longLyric = (lists.Path() / "long").string();
    const Outcome longLine = Quolrhyme({"--scheme", longLyric});
    EXPECT_EQ(longLine.err, "quolrhyme: " + longLyric +
                                " line 1 is longer than 4096 bytes; only its start is read\n");
    // The search for a line feed starts before the one that ends the output, so it finds the end
    // of the line before, and the text after it is the last line. The shortened line is reported
    // on standard error and makes the status 1.
    EXPECT_EQ(longLine.out.substr(longLine.out.rfind('\n', longLine.out.size() - 2) + 1),
              "B      1   love  love\n");
    EXPECT_EQ(longLine.status, 1);
}

TEST_F(QuolrhymeSoundsTest, AMissingOrDamagedSoundsFileSaysSoInOneLineAndTheListsStillAnswer) {
    const std::string sounds = (lists.Path() / "SOUNDS.TXT").string();
    const std::string unavailable =
        ": near rhymes, two-word rhymes, schemes and syllable counts are not available\n";
    lists.Write("SOUNDS.TXT", "love\t1\tL\t2 L AH1 V\n");  // one vowel, not two
    EXPECT_EQ(Quolrhyme({"--near", "love"}).err,
              "quolrhyme: " + sounds + " is damaged at line 1" + unavailable);
    std::filesystem::remove(lists.Path() / "SOUNDS.TXT");
    // The first element spells out its type because the type of the whole list is deduced from it;
    // the plain braces of the others could not supply one. The four option sets each need the
    // sounds file in a different way, and each ends with status 2 and no output.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--near", "love"},
                                                      {"--mosaic", "love"},
                                                      {"--scheme", "-"},
                                                      {"--syllables", "1", "love"}}) {
        const Outcome outcome = Quolrhyme(arguments);
        // Only the beginning and the end of the message are compared, which leaves the middle free
        // to vary.
        EXPECT_TRUE(outcome.err.starts_with("quolrhyme: no sounds file " + sounds)) << outcome.err;
        EXPECT_TRUE(outcome.err.ends_with(unavailable)) << outcome.err;
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.status, 2);
    }
    // A plain lookup uses the word lists alone, so it works with the sounds file gone.
    EXPECT_EQ(Quolrhyme({"love"}).status, 0);
}

TEST_F(QuolrhymeSoundsTest, TheSoundsOptionsUsageErrors) {
    // The syllable cases cover zero, a range that runs backwards and a range without its end. "-1"
    // after --common is taken as the option's value and refused as such, not as an unknown option,
    // and 99999999999 is more than a 32-bit integer holds.
    const UsageCase cases[] = {
        {{"--near", "--mosaic", "love"}, "give one of --near, --mosaic and --scheme"},
        {{"--all", "love"}, "--all goes with --near"},
        {{"--scheme", "a", "b"}, "--scheme reads one file"},
        {{"--syllables", "0", "love"}, "--syllables takes N or N-M, not '0'"},
        {{"--syllables", "3-2", "love"}, "--syllables takes N or N-M, not '3-2'"},
        {{"--syllables=2-", "love"}, "--syllables takes N or N-M, not '2-'"},
        {{"--common", "-1", "love"}, "--common takes a count from 1, not '-1'"},
        {{"--common", "99999999999", "love"}, "--common takes a count from 1, not '99999999999'"},
        {{"--near"}, "no word given"},
    };
    for (const UsageCase& c : cases) {
        const Outcome outcome = Quolrhyme(c.arguments);
        EXPECT_EQ(outcome.err, "quolrhyme: " + c.error + "\nTry 'quolrhyme --help'.\n") << c.error;
        EXPECT_EQ(outcome.status, 2);
    }
}

// Standard output on a full device: every mode ends with status 2 and says why.
TEST_F(QuolrhymeSoundsTest, AFailedWriteEndsWithStatus2AndOneLine) {
    for (const std::string mode : {"love", "--near love", "--json love", "--help"}) {
        // After the script, sh takes its next argument as $0, here the program, and the one after
        // as $1, the data folder, so neither path has to be quoted into the script. The mode is
        // pasted in bare, which lets the shell split "--near love" into two arguments. Because of
        // exec the shell is replaced, and the status seen is the program's own. Writes to
        // /dev/full fail with "no space left"; standard error still goes to the scratch file.
        const Outcome outcome =
            RunProgram("/bin/sh",
                       {"-c", "exec \"$0\" --data \"$1\" " + mode + " >/dev/full", QUOL_QUOLRHYME,
                        lists.Path().string()},
                       {}, scratch);
        EXPECT_EQ(outcome.err,
                  "quolrhyme: cannot write to standard output: No space left on device\n")
            << mode;
        EXPECT_EQ(outcome.status, 2) << mode;
    }
}

// A reader that goes away: the program dies of SIGPIPE quietly, or, where the
// signal is ignored, says why; either way its status is not 0. The lyric's
// output is far more than a pipe holds, so the write that fails always comes.
TEST_F(QuolrhymeSoundsTest, AClosedPipeNeverEndsWithStatus0) {
    std::string lyric;
    for (int i = 0; i < 20000; ++i) lyric += "my love, my dove\n";
    lists.Write("lyric", lyric);
    for (const char* sigpipe : {"", "trap '' PIPE; "}) {
        // Descriptor 3 is a copy of the captured output, made outside the pipe, so the status can
        // be written there although the pipe has no reader. The right-hand side, ":", ends at once
        // without reading. An ignored signal stays ignored in a program the shell starts, so with
        // the trap the write fails with an error instead of killing the program.
        const Outcome outcome = RunProgram(
            "/bin/sh",
            {"-c",
             std::string(sigpipe) +
                 "{ (\"$0\" --data \"$1\" --scheme \"$1/lyric\"; echo $? >&3) | :; } 3>&1",
             QUOL_QUOLRHYME, lists.Path().string()},
            {}, scratch);
        // The captured output holds just the echoed status, as the program's own output went into
        // the pipe.
        EXPECT_NE(outcome.out, "0\n") << sigpipe;
        EXPECT_NE(outcome.out, "") << sigpipe;  // the status was written
        EXPECT_TRUE(outcome.err.empty() ||
                    outcome.err == "quolrhyme: cannot write to standard output: Broken pipe\n")
            << outcome.err;
    }
}

// What a pseudo-terminal of 12 columns shows, line ends as the terminal turns them.
TEST_F(QuolrhymeTest, OnATerminalEveryLineWrapsAtWholeWords) {
    lists.Write("O.1",
                "-T  as in boat\r\ncoat, goat, moat, petticoat-boat\r\nboat, bloat, gloat\r\n");
    // The path is made into a string before the fork, which leaves the child nothing to do but
    // start the program.
    const std::string folder = lists.Path().string();
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 12;
    int terminal = -1;
    // The child gets the pseudo-terminal as its standard input, output and error, so the program
    // finds a terminal of 12 columns, where the other tests give it a file or a device.
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, &size);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl(QUOL_QUOLRHYME, "quolrhyme", "--data", folder.c_str(), "boat", nullptr);
        // Reached only if execl fails. _exit leaves at once, so the copied test process does not
        // run the exit handlers or flush the buffers of its parent.
        _exit(127);
    }
    std::string shown;
    char buffer[256];
    // Reading goes on until the child's side is closed, which Linux reports as an error rather
    // than as end of file; the test for more than 0 ends the loop on both. It comes before waitpid
    // because a child with more output than the terminal buffers would otherwise wait for a reader
    // forever.
    for (ssize_t got; (got = read(terminal, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, static_cast<std::size_t>(got));
    close(terminal);
    int status = 0;
    waitpid(pid, &status, 0);
    // A word longer than the width stands whole on its own line.
    EXPECT_EQ(shown,
              "boat: single\r\nrhyme (1),\r\nvowel O,\r\ngroup -T as\r\nin boat,\r\nfile O.1\r\n"
              "rhymes:\r\nboat, bloat,\r\ngloat\r\ncoat, goat,\r\nmoat,\r\npetticoat-boat\r\n");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The copy stands in a folder of its own and runs with an empty environment, so none of the three
// sources names a data folder. The same folder takes the out and err files of the run, whose names
// differ from the copy's.
TEST(QuolrhymeAlone, WithNoDataFolderAnywhereEndsWithStatus2) {
    TempFolder alone;
    const std::filesystem::path copy = alone.Path() / "quolrhyme";
    std::filesystem::copy_file(QUOL_QUOLRHYME, copy);
    const Outcome outcome = RunProgram(copy, {"love"}, {}, alone);
    EXPECT_EQ(outcome.err,
              "quolrhyme: no data folder found: give --data DIR or set QUOLVANTESSA_DATA\n");
    EXPECT_EQ(outcome.status, 2);
}

}  // namespace
}  // namespace quol
