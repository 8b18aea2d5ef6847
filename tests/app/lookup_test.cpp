// Whole lookups through the shell: menus, browser, error pages and the way back.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/browser.h"
#include "app/pages.h"
#include "app/shell.h"
#include "runtime/console.h"
#include "runtime/main_loop.h"
#include "support/golden_screen.h"
#include "support/program_run.h"
#include "support/scripted_terminal.h"
#include "support/temp_folder.h"

namespace quol {
namespace {

using test::ExpectRows;
using test::ProgramRun;
using test::RowsAt;
using test::ScreenView;
using test::TempFolder;

using test::kPastTitles;

// Rows are numbered from 1 and rows left out are not compared. Rows 1 and 23 are listed as blank
// because the sound menu, the index and the error pages all write there, so text left over from an
// earlier page would show up in the comparison.
const RowsAt kMainMenu = {
    {1, ""},  {8, "╔═══════════════╗"}, {9, "║ Enter number  ║"}, {19, "╚═══════════════╝"},
    {23, ""},
};

// The framework builds a new fixture for each test, so a file that one test writes or replaces in
// the folder is not seen by the next.
class LookupTest : public testing::Test {
protected:
    // Two blanks end a header's group letters, and what follows is free text. So "-OW  cow words"
    // is listed in the index as -ow but heads its group page in full, while -OWL has no free text.
    // The letters of the first group also begin the second, so typing ow has to find -OW and not
    // -OWL.
    LookupTest() {
        folder.Write("OW.1",
                     "-OW  cow words\r\ncow\r\nnow\r\n"
                     "-OWL  \r\nowl\r\n");
    }
    TempFolder folder;
};

// The key string only grows, and each ProgramRun plays it again from the start. Every screen is
// thus reached through all the earlier steps, and a step added in the middle changes the path to
// those after it.
TEST_F(LookupTest, AWholeLookupFromTheMainMenuBackToIt) {
    std::string keys(kPastTitles);
    ExpectRows(ProgramRun(folder, keys).View(), kMainMenu);

    // Menu choices and the Y/N question act on a single key; the sound code and the group letters
    // need a closing \r.
    keys += "1";
    // clang-format off
    ExpectRows(ProgramRun(folder, keys).View(), {
        {3, "║(Single Rhymes)║"},
        {23, "╚═══════════════╝     the rhyming vowel sound desired -"},
    });
    // clang-format on

    keys += "oW\r";  // the sound code in either case
    // clang-format off
    ExpectRows(ProgramRun(folder, keys).View(), {
        {1, "╔════════════════════════════╗"},
        {2, "║   Search Letters for (ow)  ║"},
        {3, "║ -ow                        ║"},
        {4, "║ -owl                       ║"},
        {5, "║                            ║"},
        {23, "║                            ║    Enter search letter group: -"},
        {24, "╚════════════════════════════╝"},
    });
    // clang-format on

    keys += "ow\r";
    // clang-format off
    ExpectRows(ProgramRun(folder, keys).View(), {
        {1, "╔══════════════════════════════════════════════════════════════════════════════╗"},
        {2, "║-OW  cow words                                                                ║"},
        {3, "║cow                                                                           ║"},
        {4, "║now                                                                           ║"},
        {5, "║                       Search for another group? Y/N                          ║"},
        {6, "╚══════════════════════════════════════════════════════════════════════════════╝"},
        {7, ""},
    });
    // clang-format on

    keys += "Y";
    // clang-format off
    ExpectRows(ProgramRun(folder, keys).View(), {
        {2, "║   Search Letters for (ow)  ║"},
        {4, "║ -owl                       ║"},
        {23, "║                            ║    Enter search letter group: -"},
    });
    // clang-format on

    keys += "owl\r";
    // clang-format off
    ExpectRows(ProgramRun(folder, keys).View(), {
        {1, "╔══════════════════════════════════════════════════════════════════════════════╗"},
        {2, "║-OWL                                                                          ║"},
        {3, "║owl                                                                           ║"},
        {4, "║                       Search for another group? Y/N                          ║"},
        {5, "╚══════════════════════════════════════════════════════════════════════════════╝"},
        {6, ""},
    });
    // clang-format on

    keys += "N";
    // N leaves for the main menu, where Y above went back to the index of the same file.
    ExpectRows(ProgramRun(folder, keys).View(), kMainMenu);
}

TEST_F(LookupTest, AMissingFileEndsOnTheFileNotFoundPageAndTheNextLookupWorks) {
    // The sound ur is one the menu offers, so the prompt takes it and the lookup gets as far as
    // opening UR.1, which the folder lacks.
    std::string keys = std::string(kPastTitles) + "1ur\r";
    // clang-format off
    ExpectRows(ProgramRun(folder, keys).View(), {
        {1, "***** ERROR *****  File not found"},
        {2, ""},
        {5, "The Rhyme File that you attempted to retrieve was not found."},
        {6, ""},
        {7, "Looked for UR.1 in the folder " + folder.Path().string()},
        {23, "Press any key to continue"},
    });
    // clang-format on

    keys += " ";
    ExpectRows(ProgramRun(folder, keys).View(), kMainMenu);

    // These keys follow the failed lookup in the same run, so this shows the program recovering,
    // not a fresh start.
    keys += "1ow\r";
    ExpectRows(ProgramRun(folder, keys).View(), {{2, "║   Search Letters for (ow)  ║"}});
}

// A lookup abandoned after its open must not leave the data file open: the
// next lookup would then fail on its open with error 55.
TEST_F(LookupTest, ALookupAbandonedByAnErrorLeavesNoFileOpen) {
    // One line of 40000 bytes is over the 32767-byte string limit, so the error comes while the
    // file is being read, after it was opened.
    folder.Write("OW.2", "-OW  \r\n" + std::string(40000, 'w') + "\r\n");
    folder.Write("OW.3", "-OWT  \r\n");
    std::string keys = std::string(kPastTitles) + "2ow\r";
    const ProgramRun abandoned(folder, keys);
    ExpectRows(abandoned.View(), {{1, "***** ERROR *****  Illegal function call"}});
    EXPECT_EQ(abandoned.app().shell.TrappedError, 5);

    // The blank leaves the error page, then 3 picks the triple rhymes and so OW.3. The abandoned
    // lookup of OW.2 is still in the keys and runs first.
    keys += " 3ow\r";
    const ProgramRun next(folder, keys);
    ExpectRows(next.View(),
               {{2, "║   Search Letters for (ow)  ║"}, {3, "║ -owt                       ║"}});
}

// The page holds a header and 21 word lines: the rest follows on the next page.
TEST_F(LookupTest, AGroupOf23LinesPagesOnWithoutAnErrorPage) {
    // The header takes row 2 and w1 to w21 take rows 3 to 23, which leaves row 24 for the
    // question. The 22nd word is therefore the first that has to move to part 2, where the header
    // is repeated above it.
    std::string file = "-BIG  \r\n";
    for (int i = 1; i <= 22; ++i) file += "w" + std::to_string(i) + "\r\n";
    // This replaces the fixture's OW.1, so -BIG is the only group in the index.
    folder.Write("OW.1", file);
    const std::string keys = std::string(kPastTitles) + "1ow\rbig\r";
    const ProgramRun first(folder, keys);
    // clang-format off
    ExpectRows(first.View(), {
        {2, test::GroupPageRow("-BIG")},
        {23, test::GroupPageRow("w21")},
        {24, test::GroupPageRow(std::string(23, ' ') + "Search for another group? Y/N PgDn: part 2 of 2")},
    });
    // clang-format on
    const ProgramRun second(folder, keys + " ");
    // clang-format off
    ExpectRows(second.View(), {
        {2, test::GroupPageRow("-BIG")},
        {3, test::GroupPageRow("w22")},
        {4, test::GroupPageRow(std::string(23, ' ') + "Search for another group? Y/N PgUp: part 1 of 2")},
    });
    // clang-format on
    EXPECT_EQ(second.app().shell.TrappedError, 0);
    // The question can be answered from part 2 as well, without paging back.
    ExpectRows(ProgramRun(folder, keys + " n").View(), kMainMenu);
}

// The menus only offer valid sound codes, so a bad data-file name reaches the
// browser only from another caller; its error page is the one for 64.
TEST_F(LookupTest, ABadFileNameEndsOnTheBadFileNamePage) {
    // The terminal is declared outside the try block because its screen is read after the
    // exception has ended the run.
    ScriptedTerminal terminal;
    Console console(terminal);
    App app(console, folder.Path());
    app.shell.RhymeType = RhymeType::Single;
    // With the single type this makes the name O*.1. A POSIX file system allows a star in a name,
    // so error 64 has to come from the program's own check of the name; an open that merely failed
    // would end on another page.
    app.shell.VowelCode = "O*";
    try {
        // The browser runs directly as the trapped step, with no menu before it. The terminal has
        // no keys, so the error page's wait for one ends the run with ScriptExhausted, and the
        // main menu never replaces the page.
        RunWithErrorTrap(
            console, app.trap, [&] { BrowseRhymeFile(app); }, [&] { MainMenu(app); },
            [&] { ShowErrorPage(app); });
    } catch (const ScriptExhausted&) {
    }
    EXPECT_EQ(app.shell.TrappedError, 64);
    // Leading blanks count in the comparison: row 23 starts with one here, but not on the
    // file-not-found page.
    const RowsAt page = {{1, "***** ERROR *****  Bad file name"},
                         {10, "Bad File Name."},
                         {23, " Press any key to continue"}};
    ExpectRows(ScreenView(terminal.Shown()), page);
}

}  // namespace
}  // namespace quol
