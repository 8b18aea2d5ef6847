// One run of the whole program on the scripted terminal, from its title pages
// until it waits for a key the script does not have.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "app/shell.h"
#include "support/golden_screen.h"
#include "support/screen_view.h"
#include "support/scripted_terminal.h"
#include "support/temp_folder.h"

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

    // The last screen shown.
    ScreenView View(Legend legend = {}) const {
        return ScreenView(terminal_.Shown(), std::move(legend));
    }

    const App& app() const { return app_; }
    const ScriptedTerminal& Backend() const { return terminal_; }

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

}  // namespace quol::test
