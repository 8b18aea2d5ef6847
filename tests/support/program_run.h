// One run of the whole program on the scripted terminal, from its title pages
// until it waits for a key the script does not have.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell.h"
#include "support/golden_screen.h"
#include "support/temp_folder.h"
#include "support/scripted_terminal.h"

namespace quol::test {

class ProgramRun {
public:
    // The data files are read from the folder.
    ProgramRun(const TempFolder& folder, std::string_view keys) : ProgramRun(folder.Path(), keys) {}
    ProgramRun(const std::filesystem::path& folder, std::string_view keys)
        : console_(terminal_), app_(console_, folder) {
        terminal_.Type(keys);
        try {
            RunProgram(app_);
        } catch (const ScriptExhausted&) {
        }
    }

    // A row of the last screen shown, as UTF-8 text without trailing blanks.
    std::string Row(int row) const { return RowText(terminal_.Shown(), row); }

    // The character codes of `count` cells from the column on, as they are held.
    std::string Codes(int row, int column, int count) const {
        std::string codes;
        for (int c = column; c < column + count; ++c) {
            codes += static_cast<char>(CellCharacter(terminal_.Shown().grid.At(row, c)));
        }
        return codes;
    }

    bool Shows(std::string_view text) const {
        for (int row = 1; row <= kScreenRows; ++row) {
            if (Row(row).find(text) != std::string::npos) return true;
        }
        return false;
    }

    const App& app() const { return app_; }
    const ScriptedTerminal& terminal() const { return terminal_; }

private:
    ScriptedTerminal terminal_;
    Console console_;
    App app_;
};

// Keys that close the two title pages.
inline constexpr std::string_view kPastTitles = "  ";

// Rows of the group page: a text framed from column 2, the question, the edges.
inline std::string GroupPageRow(const std::string& text) {
    return "║" + text + std::string(78 - text.size(), ' ') + "║";
}
inline const std::string kGroupPageQuestion =
    GroupPageRow(std::string(23, ' ') + "Search for another group? Y/N");
// A typed word's group page offers its near rhymes left of the question; the
// paging hint, if any, follows "Y/N".
inline std::string TypedGroupPageQuestion(const std::string& pagingHint = {}) {
    const std::string question = " R: near rhymes        Search for another group? Y/N";
    return GroupPageRow(pagingHint.empty() ? question : question + " " + pagingHint);
}
inline const std::string kGroupPageTop =
    "╔══════════════════════════════════════════════════════════════════════════════╗";
inline const std::string kGroupPageBottom =
    "╚══════════════════════════════════════════════════════════════════════════════╝";

// A row of the last screen shown, as ProgramRun::Row gives it.
struct ExpectedRow {
    int row;
    std::string text;
};

// The rows given are as expected; the others are not looked at.
inline void ExpectRows(const ProgramRun& run, const std::vector<ExpectedRow>& rows) {
    RowsAt named;
    for (const ExpectedRow& expected : rows) named.emplace(expected.row, expected.text);
    EXPECT_EQ(ScreenText(run.terminal().Shown(), named), GoldenText(named));
}

}  // namespace quol::test
