/*
 * Runs the program's start, menus, error pages and exit against a scripted terminal and compares
 * the resulting screen with golden rows of text, runs of colour and the cursor. A test queues
 * keys, lets the fixture run the program until it ends or the script runs dry, and then reads the
 * terminal's last shown screen. As the data folder is empty, a lookup that opens a file ends on
 * the file-not-found page, and this serves as proof that it started. The error pages and the box
 * drawing are called directly instead, so those tests must present the console themselves before
 * they look at the screen.
 */
#include "app/shell.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "app/pages.h"
#include "runtime/console.h"
#include "runtime/errors.h"
#include "support/golden_screen.h"
#include "support/program_run.h"
#include "support/scripted_terminal.h"
#include "support/temp_folder.h"

namespace quol {
namespace {

using test::BlankElsewhere;
using test::ExpectRows;
using test::Legend;
using test::Runs;
using test::ScreenView;
using test::TempFolder;
using Rows = test::RowsAt;

// White on black, frame (12 on 1), text (15 on 1), black on white.
const Legend kLegend = {{0x07, '.'}, {0x1C, 'F'}, {0x1F, 'T'}, {0x70, 'P'}};

// Turns a delay in timer ticks into the nanoseconds that the scripted terminal takes. The cast
// drops any fraction of a nanosecond, so a time read back from the clock can lie just under a
// whole tick; the tests therefore read it with round, where a second truncating cast could give 2
// for 3.
std::chrono::nanoseconds AfterTicks(std::int64_t ticks) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Ticks{ticks});
}

class ShellTest : public ::testing::Test {
protected:
    // No data files: the drive is an empty folder.
    ShellTest() : console(terminal), app(console, folder.Path()) {}

    // Runs the program on the keys typed so far: its exit status, or nullopt
    // when it waits for a key the script does not have.
    std::optional<int> Run(std::string_view keys = "") {
        // These keys join the script behind whatever the test has queued before, so a test that
        // needs delays or extended keys queues them itself and calls Run with no argument.
        terminal.Type(keys);
        try {
            // Both ways out are exceptions: ProgramEnd carries the exit status, and
            // ScriptExhausted falls through to nullopt with the last screen still there to
            // inspect. Any other exception passes through and fails the test.
            RunProgram(app);
        } catch (const ProgramEnd& end) {
            return end.status;
        } catch (const ScriptExhausted&) {
        }
        return std::nullopt;
    }

    const Screen& Shown() const { return terminal.Shown(); }
    // Built afresh at each call, so it shows the screen as it is at that moment. The legend turns
    // attribute bytes into the letters that the Runs expectations are written in.
    ScreenView View() const { return ScreenView(Shown(), kLegend); }

    // The shown screen is these rows, every other row blank.
    void ExpectScreen(const Rows& rows) const { ExpectRows(View(), BlankElsewhere(rows)); }

    // The order of these members matters: console is built on terminal, and app on console and the
    // folder's path. They are constructed from top to bottom and destroyed in reverse, so app
    // never outlives what it refers to.
    ScriptedTerminal terminal;
    Console console;
    TempFolder folder;
    App app;
};

using test::kPastTitles;

// ---- Title pages ----

const Rows kTitlePage1 = {
    {8, "              ╔═════════════════════════════════════════════════╗"},
    {9, "              ║                                                 ║"},
    {10, "              ║                THE QUOLVANTESSA                 ║"},
    {11, "              ║                  Version 1.0                    ║"},
    {12, "              ║                                                 ║"},
    {13, "              ║  An interactive rhyming dictionary. Its words   ║"},
    {14, "              ║  come from public pronunciation data (CMUdict), ║"},
    {15, "              ║  ranked by film-subtitle frequencies (SUBTLEX)  ║"},
    {16, "              ║  and checked against the SCOWL word lists.      ║"},
    {17, "              ║                                                 ║"},
    {18, "              ║                                                 ║"},
    {19, "              ╚═════════════════════════════════════════════════╝"},
    {21, "                          Press any key to continue"},
};

TEST_F(ShellTest, TitlePage1) {
    EXPECT_EQ(Run(), std::nullopt);
    ExpectScreen(kTitlePage1);
    EXPECT_EQ(View().Attributes(1), Runs({{80, '.'}}));
    EXPECT_EQ(View().Attributes(8), Runs({{14, '.'}, {51, 'F'}, {15, '.'}}));
    // The runs of a row add up to its 80 columns. Here 14 blanks, then the frame's edge with 16
    // blanks in its colour (17), the 16 characters of the title, 18 more in the frame's colour and
    // 15 blanks.
    EXPECT_EQ(View().Attributes(10), Runs({{14, '.'}, {17, 'F'}, {16, 'T'}, {18, 'F'}, {15, '.'}}));
    EXPECT_EQ(View().Attributes(21), Runs({{26, '.'}, {25, 'P'}, {29, '.'}}));
    EXPECT_FALSE(Shown().cursor.visible);
}

TEST_F(ShellTest, TitlePage2ShowsTheEmblem) {
    // The blank closes the first title page, and the script then runs out while the second waits.
    EXPECT_EQ(Run(" "), std::nullopt);
    ExpectScreen({
        {8, "              ╔═════════════════════════════════════════════════╗"},
        {9, "              ║          ♫      ♦      ♫      ♦      ♫          ║"},
        {10, "              ║        ╔══════════════╗ ╔══════════════╗        ║"},
        {11, "              ║        ║ day    play  ║ ║ night  light ║        ║"},
        {12, "              ║        ║ say    way   ║ ║ bright sight ║        ║"},
        {13, "              ║        ║ stay   ray   ║ ║ flight might ║        ║"},
        {14, "              ║        ╚══════════════╩═╩══════════════╝        ║"},
        {15, "              ║        ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀        ║"},
        {16, "              ║            rhyme  ·  chime  ·  time             ║"},
        {17, "              ║                                                 ║"},
        {18, "              ║                                                 ║"},
        {19, "              ╚═════════════════════════════════════════════════╝"},
        {21, "                          Press any key to continue"},
    });
    // The text colour begins two columns before the inner boxes: 2 blanks and the 33 columns of
    // the two boxes with the gap between them make 35. The frame's colour takes the 7 columns
    // before and the 9 after.
    EXPECT_EQ(View().Attributes(11), Runs({{14, '.'}, {7, 'F'}, {35, 'T'}, {9, 'F'}, {15, '.'}}));
    EXPECT_EQ(View().Attributes(21), Runs({{26, '.'}, {25, 'P'}, {29, '.'}}));
}

TEST_F(ShellTest, ExtendedKeysCloseTheTitlePages) {
    // One extended key has to close one page. If either press were ignored, a title page would
    // still be up and row 9 would not begin with the menu's edge.
    terminal.PressExtended(scan::kUp);
    terminal.PressExtended(scan::kF1);
    EXPECT_EQ(Run(), std::nullopt);
    EXPECT_EQ(View().Text(9), "║ Enter number  ║") << "the main menu follows";
}

// ---- Main menu ----

const Rows kMainMenu = {
    {8, "╔═══════════════╗"},  {9, "║ Enter number  ║"},  {10, "║ for rhyme type║"},
    {11, "║               ║"}, {12, "║ 1 - Single    ║"}, {13, "║ 2 - Double    ║"},
    {14, "║ 3 - Triple    ║"}, {15, "║               ║"}, {16, "║   or Enter    ║"},
    {17, "║  H for Help   ║"}, {18, "║  X to exit.   ║"}, {19, "╚═══════════════╝"},
};

TEST_F(ShellTest, MainMenu) {
    EXPECT_EQ(Run(kPastTitles), std::nullopt);
    ExpectScreen(kMainMenu);
    EXPECT_EQ(View().Attributes(8), Runs({{17, 'F'}, {63, '.'}}));
    // Blanks beside a text keep the frame's colour: edge and blank (2), "Enter number" (12), two
    // blanks and edge (3). The next row has a longer text of 14 that touches the right edge, which
    // leaves 1.
    EXPECT_EQ(View().Attributes(9), Runs({{2, 'F'}, {12, 'T'}, {3, 'F'}, {63, '.'}}));
    EXPECT_EQ(View().Attributes(10), Runs({{2, 'F'}, {14, 'T'}, {1, 'F'}, {63, '.'}}));
    // A blank row reads the same in any colour, so the text comparison above cannot show that the
    // area below the menu is black.
    EXPECT_EQ(View().Attributes(22), Runs({{80, '.'}}));
    EXPECT_FALSE(Shown().cursor.visible);
}

struct MenuKey {
    const char* name;
    // A std::string, as one case is a single zero byte: a C string would end before it and the
    // case would type nothing.
    std::string key;
};

// GoogleTest finds this overload by argument type and uses it in failure messages, where control
// characters such as Escape would otherwise be hard to read.
void PrintTo(const MenuKey& k, std::ostream* out) { *out << k.name; }

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// base beside the one that ShellTest already has.
class UnusableMenuKeyTest : public ShellTest, public ::testing::WithParamInterface<MenuKey> {};

TEST_P(UnusableMenuKeyTest, OnlyRedrawsTheMainMenu) {
    // Set before the run as a marker: a key wrongly taken for type 1 or 2 would overwrite it.
    app.shell.RhymeType = RhymeType::Triple;
    EXPECT_EQ(Run(std::string(kPastTitles) + GetParam().key), std::nullopt);
    EXPECT_EQ(app.shell.RhymeType, RhymeType::Triple) << "the key chose no rhyme type";
    ExpectScreen(kMainMenu);
}

// Digits 0 and 4 are the neighbours of the valid range 1 to 3. The last argument names each test
// after its case, so the names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shell, UnusableMenuKeyTest,
                         ::testing::Values(MenuKey{"Enter", "\r"}, MenuKey{"Escape", "\x1B"},
                                           MenuKey{"Digit0", "0"}, MenuKey{"Digit4", "4"},
                                           MenuKey{"LetterQ", "q"}, MenuKey{"Blank", " "},
                                           MenuKey{"ExtendedKey", std::string(1, '\0')}),
                         [](const auto& info) { return std::string(info.param.name); });

class HelpKeyTest : public ShellTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(HelpKeyTest, OpensTheInstructionsPage) {
    EXPECT_EQ(Run(std::string(kPastTitles) + GetParam()), std::nullopt);
    EXPECT_NE(View().Text(2).find("QUOLVANTESSA INSTRUCTIONS"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Shell, HelpKeyTest, ::testing::Values("h", "H"));

TEST_F(ShellTest, AfterTheInstructionsTheMainMenuIsOnABlackScreen) {
    // The h opens the instructions and the q closes them again, so the main menu is drawn over a
    // page that had its own colours.
    EXPECT_EQ(Run(std::string(kPastTitles) + "hq"), std::nullopt);
    ExpectScreen(kMainMenu);
    for (int row = 1; row <= kScreenRows; ++row) {
        // Checks the colour of each cell, blank ones too: a patch left over from the instructions
        // would pass the text comparison but give a letter outside these three.
        EXPECT_EQ(View().Attributes(row).find_first_not_of(".TF"), std::string::npos)
            << "row " << row;
    }
    EXPECT_EQ(View().Attributes(1), Runs({{80, '.'}}));
}

// ---- Vowel-sound menu ----

TEST_F(ShellTest, VowelSoundMenuCoversTheMainMenu) {
    EXPECT_EQ(Run(std::string(kPastTitles) + "2"), std::nullopt);
    ExpectScreen({
        {1, "╔═══════════════╗"},
        {2, "║ VOWEL / SOUND ║"},
        {3, "║(Double Rhymes)║"},
        {4, "║    A (a)      ║ day"},
        {5, "║    A (ah)     ║ car"},
        {6, "║    A (at)     ║ cat"},
        {7, "║               ║"},
        {8, "║    E (e)      ║ see"},
        {9, "║    E (eh)     ║ bed"},
        {10, "║               ║"},
        {11, "║    I (i)      ║ high"},
        {12, "║    I (it)     ║ sit"},
        {13, "║               ║"},
        {14, "║    O (o)      ║ go"},
        {15, "║    O (ob)     ║ hot"},
        {16, "║    O (oo)     ║ food"},
        {17, "║    O (oy)     ║ boy"},
        {18, "║    O (ow)     ║ cow"},
        {19, "║               ║"},
        {20, "║    U (u)      ║ cute"},
        {21, "║    U (up)     ║ love"},
        {22, "║    U (ur)     ║ fur Enter the non-capitalized letters of"},
        {23, "╚═══════════════╝     the rhyming vowel sound desired - "},
        {24, "                      or type a word to rhyme with, such as happy"},
        {25, "                      a word that is also a code ends in !, as up!"},
    });
    EXPECT_EQ(View().Attributes(3), Runs({{1, 'F'}, {15, 'T'}, {1, 'F'}, {63, '.'}}));
    // The examples in white on black beside the frame, the prompt in the text colours.
    EXPECT_EQ(View().Attributes(22),
              Runs({{5, 'F'}, {6, 'T'}, {6, 'F'}, {5, '.'}, {36, 'T'}, {22, '.'}}));
    EXPECT_EQ(View().Attributes(23), Runs({{17, 'F'}, {5, '.'}, {34, 'T'}, {24, '.'}}));
    EXPECT_EQ(View().Attributes(24), Runs({{22, '.'}, {43, 'T'}, {15, '.'}}));
    EXPECT_EQ(View().Attributes(25), Runs({{22, '.'}, {44, 'T'}, {14, '.'}}));
    EXPECT_EQ(Shown().cursor.row, 23);
    // The cursor stands right after the prompt: 17 columns of frame, 5 blanks and the 34
    // characters of the prompt, its final blank included, fill columns 1 to 56.
    EXPECT_EQ(Shown().cursor.column, 57);
    EXPECT_TRUE(Shown().cursor.visible) << "the line editor shows the cursor";
}

struct HeadingCase {
    const char* key;
    const char* heading;
    const char* hint;  // row 24
};

void PrintTo(const HeadingCase& c, std::ostream* out) { *out << c.key; }

class VowelHeadingTest : public ShellTest, public ::testing::WithParamInterface<HeadingCase> {};

TEST_P(VowelHeadingTest, NamesTheRhymeTypeAndAWordOfIt) {
    EXPECT_EQ(Run(std::string(kPastTitles) + GetParam().key), std::nullopt);
    // Text gives a row without its trailing blanks but keeps the leading ones, which is why the
    // hints carry their 22 blanks and the headings need no padding.
    EXPECT_EQ(View().Text(3), GetParam().heading);
    EXPECT_EQ(View().Text(24), GetParam().hint);
}

INSTANTIATE_TEST_SUITE_P(
    Shell, VowelHeadingTest,
    ::testing::Values(
        HeadingCase{"1", "║(Single Rhymes)║",
                    "                      or type a word to rhyme with, such as night"},
        HeadingCase{"2", "║(Double Rhymes)║",
                    "                      or type a word to rhyme with, such as happy"},
        HeadingCase{"3", "║(Triple Rhymes)║",
                    "                      or type a word to rhyme with, such as memory"}));

struct CodeCase {
    const char* typed;
    const char* code;  // "" when rejected
};

// The quotes make leading and trailing blanks visible in a failure message, as in " ah" against
// "ah".
void PrintTo(const CodeCase& c, std::ostream* out) { *out << '"' << c.typed << '"'; }

class VowelCodeTest : public ShellTest, public ::testing::WithParamInterface<CodeCase> {};

// An accepted code goes on to its data file, which is missing here: the
// file-not-found page proves the lookup started. A rejected one is looked up
// as a word: no file is opened for it.
TEST_P(VowelCodeTest, AcceptsOnlyTheCodesInEitherCase) {
    const bool accepted = *GetParam().code != '\0';
    // An accepted code must leave the run on the error page, so no key follows: one more would
    // close that page and row 1 would change. A rejected entry gets a blank after Enter, and even
    // then no error page may appear.
    EXPECT_EQ(Run(std::string(kPastTitles) + "1" + GetParam().typed + "\r" + (accepted ? "" : " ")),
              std::nullopt);
    // An accepted code is kept trimmed and in capitals, so "  ur   " gives "UR". After a rejected
    // entry the code is empty and does not hold the typed text.
    EXPECT_EQ(app.shell.VowelCode, GetParam().code);
    // Comparing the two truths tests both directions: the page must appear for an accepted code
    // and must not for a rejected one.
    EXPECT_EQ(View().Text(1) == "***** ERROR *****  File not found", accepted);
}

// Blanks around a code are dropped but one inside is not, so "a h" fails. In the last case the hex
// escape ends before the h, which is no hex digit, so two characters are typed.
INSTANTIATE_TEST_SUITE_P(Shell, VowelCodeTest,
                         ::testing::Values(CodeCase{"ah", "AH"}, CodeCase{"AH", "AH"},
                                           CodeCase{"aH", "AH"}, CodeCase{"a", "A"},
                                           CodeCase{"ur", "UR"}, CodeCase{"Oy", "OY"},
                                           CodeCase{" ah", "AH"}, CodeCase{"ah ", "AH"},
                                           CodeCase{"  ur   ", "UR"}, CodeCase{"a h", ""},
                                           CodeCase{"", ""}, CodeCase{"ahh", ""}, CodeCase{"y", ""},
                                           CodeCase{"\x83h", ""}));

// ---- Error pages ----

struct ErrorPageCase {
    int number;
    const char* lookupFile;  // the lookup under way, "" for none
    Rows rows;               // %FOLDER% stands for the data files' folder
};

void PrintTo(const ErrorPageCase& c, std::ostream* out) {
    *out << "error " << c.number << " in \"" << c.lookupFile << '"';
}

const Rows kFileNamePageBody = {
    {11, ""},
    {12, "File names must not exceed eight characters and"},
    {13, "are limited to the following:"},
    {14, ""},
    {15, "The letters a-z and A-Z"},
    {16, "The numbers 0-9"},
    {17, "The following special characters:"},
    {18, "() [] @ # $ % ^ & ! - _ ' ~"},
    {23, " Press any key to continue"},
};

// Every number without a page of its own: what happened, and that the program goes on.
Rows OtherNumberPage(const std::string& message, const std::string& abandoned) {
    return {
        {1, "***** ERROR *****  " + message},
        {10, abandoned + " was abandoned."},
        {12, "The program goes on: the main menu follows, ready for another lookup."},
        {23, "Press any key to continue"},
    };
}

// Joins two sets of rows. Inserting does not overwrite an entry, so the sets should not share a
// row number; those joined below are disjoint, such as row 7 added to rows 1, 10, 12 and 23.
Rows With(Rows rows, const Rows& more) {
    rows.insert(more.begin(), more.end());
    return rows;
}

class ErrorPageTest : public ShellTest, public ::testing::WithParamInterface<ErrorPageCase> {
protected:
    // Leaves coloured text behind and puts the application in the state of a trapped error without
    // a real failure. The page has to clear both the text and the 14 on 4 colours to pass.
    void SetUp() override {
        console.SetColor(14, 4);
        console.ClearScreen();
        console.WriteText("left over from the screen that failed");
        app.lookupFile = GetParam().lookupFile;
        app.trap.SetErrorTrap();
        app.trap.Enter(GetParam().number);
    }

    // The temporary folder exists only once the fixture is built, long after the parameters were
    // written down, so its path is filled in here, on a copy. The 8 is the length of the
    // placeholder, and one placeholder per row is replaced.
    Rows Expected() const {
        Rows rows = GetParam().rows;
        for (auto& [row, text] : rows) {
            const auto at = text.find("%FOLDER%");
            if (at != std::string::npos) text.replace(at, 8, folder.Path().string());
        }
        return rows;
    }
};

TEST_P(ErrorPageTest, ShowsItsPageInWhiteOnBlackAndWaitsForAKey) {
    // Queued first because ShowErrorPage waits for its key before it returns; with an empty script
    // it would throw ScriptExhausted and fail the test.
    terminal.Type("k");
    ShowErrorPage(app);
    // The expectations read the terminal's screen, not the console's, so what was drawn has to be
    // passed on first.
    console.Present();
    ExpectScreen(Expected());
    for (int row = 1; row <= kScreenRows; ++row)
        EXPECT_EQ(View().Attributes(row), Runs({{80, '.'}}));
    EXPECT_EQ(app.shell.TrappedError, GetParam().number);
    // An empty script shows that the page really took the key.
    EXPECT_FALSE(terminal.KeysLeft());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Shell, ErrorPageTest,
    ::testing::Values(
        ErrorPageCase{52, "AT.2",
                      With({{1, "***** ERROR *****  Bad file name or number"},
                            {10, "Improper File Name."}},
                           kFileNamePageBody)},
        ErrorPageCase{53, "AT.2",
                      {{1, "***** ERROR *****  File not found"},
                       {5, "The Rhyme File that you attempted to retrieve was not found."},
                       {7, "Looked for AT.2 in the folder %FOLDER%"},
                       {23, "Press any key to continue"}}},
        ErrorPageCase{53, "",
                      {{1, "***** ERROR *****  File not found"},
                       {5, "The Rhyme File that you attempted to retrieve was not found."},
                       {7, "Looked for in the folder %FOLDER%"},
                       {23, "Press any key to continue"}}},
        ErrorPageCase{64, "AT.2",
                      With({{1, "***** ERROR *****  Bad file name"}, {10, "Bad File Name."}},
                           kFileNamePageBody)},
        ErrorPageCase{5, "AT.2",
                      OtherNumberPage("Illegal function call", "The lookup in the rhyme file AT.2")},
        ErrorPageCase{75, "A.1",
                      With(OtherNumberPage("Path/File access error", "The lookup in the rhyme file A.1"),
                           {{7, "Looked for A.1 in the folder %FOLDER%"}})},
        ErrorPageCase{62, "", OtherNumberPage("Input past end of file", "The lookup")},
        ErrorPageCase{99, "", OtherNumberPage("Unprintable error", "The lookup")}));
// clang-format on

// ---- Exit page ----

const Rows kExitPage = {
    {11, "              ╔═════════════════════════════════════════════════╗"},
    {12, "              ║                                                 ║"},
    {13, "              ║  Exiting to DOS                                 ║"},
    {14, "              ║  Thank you for using the QUOLVANTESSA program.  ║"},
    {15, "              ║                                                 ║"},
    {16, "              ╚═════════════════════════════════════════════════╝"},
};

class ExitKeyTest : public ShellTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ExitKeyTest, EndsOnTheExitPageAfterOneSecondWithStatus0) {
    EXPECT_EQ(Run(std::string(kPastTitles) + GetParam()), 0);
    ExpectScreen(kExitPage);
    EXPECT_EQ(View().Attributes(13), Runs({{14, '.'}, {3, 'F'}, {14, 'T'}, {34, 'F'}, {15, '.'}}));
    // The clock belongs to the scripted terminal and counts from the start of the run. A total of
    // 18 ticks, one second to the nearest tick, therefore also shows that the title pages and the
    // menu added no delay.
    EXPECT_EQ(std::chrono::round<Ticks>(terminal.clock().Now()).count(), 18);
}

INSTANTIATE_TEST_SUITE_P(Shell, ExitKeyTest, ::testing::Values("x", "X"));

TEST_F(ShellTest, AKeyEndsTheExitPageAtOnce) {
    terminal.Type(std::string(kPastTitles) + "x");
    // This key arrives 3 ticks later, while the exit page is up. The clock must then stop at 3 and
    // not go on to the 18 of an undisturbed page.
    terminal.Type("k", AfterTicks(3));
    EXPECT_EQ(Run(), 0);
    ExpectScreen(kExitPage);
    EXPECT_EQ(std::chrono::round<Ticks>(terminal.clock().Now()).count(), 3);
}

// ---- DrawDoubleBox ----

TEST_F(ShellTest, DrawDoubleBoxOfTheSmallestSizes) {
    console.SetColor(12, 1);
    // The arguments are top row, left column, bottom row and right column, all inclusive and
    // counted from 1. Rows 2 to 3 and columns 3 to 4 leave room for the four corners alone; the
    // second box has an inside of one row and three columns.
    DrawDoubleBox(console, 2, 3, 3, 4);
    DrawDoubleBox(console, 5, 1, 7, 5);
    console.Present();
    EXPECT_EQ(View().Text(2), "  ╔╗");
    EXPECT_EQ(View().Text(3), "  ╚╝");
    // The row between the boxes must stay empty, so neither box may draw past its own edges.
    EXPECT_EQ(View().Text(4), "");
    EXPECT_EQ(View().Text(5), "╔═══╗");
    EXPECT_EQ(View().Text(6), "║   ║");
    EXPECT_EQ(View().Text(7), "╚═══╝");
    EXPECT_EQ(View().Attributes(6), Runs({{5, 'F'}, {75, '.'}}))
        << "the inside is blanked in the frame's colour";
    EXPECT_FALSE(Shown().cursor.visible);
}

// An error raised in any of the application's files is reported in its one module.
TEST_F(ShellTest, TheApplicationNamesItsFilesModuleForTheFatalReport) {
    EXPECT_EQ(Run(), std::nullopt);
    // QUOL_APP_SOURCES has to be a string literal, since it is joined to the file name by standing
    // next to it. The file named is not the one under test here, which shows that the module name
    // goes with the folder.
    EXPECT_EQ(ModuleName(RaisedAt{QUOL_APP_SOURCES "/browser.cpp", 1}), "QUOLVANT");
}

}  // namespace
}  // namespace quol
