// Start-up, the main loop with its error trap, and the two menus.
#include "app/shell.h"

#include <array>
#include <string_view>

#include "app/browser.h"
#include "app/instructions.h"
#include "runtime/main_loop.h"
#include "runtime/strings.h"

namespace quol {
namespace {

struct VowelSound {
    int row;
    const char* label;
    const char* code;
};

constexpr std::array<VowelSound, 15> kVowelSounds = {{
    {4, "A (a)", "A"},    {5, "A (ah)", "AH"},  {6, "A (at)", "AT"},
    {8, "E (e)", "E"},    {9, "E (eh)", "EH"},
    {11, "I (i)", "I"},   {12, "I (it)", "IT"},
    {14, "O (o)", "O"},   {15, "O (ob)", "OB"}, {16, "O (oo)", "OO"},
    {17, "O (oy)", "OY"}, {18, "O (ow)", "OW"},
    {20, "U (u)", "U"},   {21, "U (up)", "UP"}, {22, "U (ur)", "UR"},
}};

struct MenuLine {
    int row;
    const char* text;
};

constexpr std::array<MenuLine, 8> kMainMenuLines = {{
    {9, "Enter number"}, {10, "for rhyme type"}, {12, "1 - Single"}, {13, "2 - Double"},
    {14, "3 - Triple"},  {16, "  or Enter"},     {17, " H for Help"}, {18, " X to exit."},
}};

std::string_view RhymeTypeHeading(const std::string& rhymeType) {
    if (rhymeType == "1") return "(Single Rhymes)";
    if (rhymeType == "2") return "(Double Rhymes)";
    return "(Triple Rhymes)";
}

void BlankPromptRow(Console& console, int row, int column, int width) {
    console.MoveCursor(row, column);
    console.WriteLine(Spaces(width));
}

void DrawMainMenu(App& app) {
    Console& console = app.console;
    console.SetColor(7, 0);
    BlankPromptRow(console, 22, 1, 80);
    BlankPromptRow(console, 23, 1, 80);
    console.SetColor(app.shell.FrameFg, app.shell.TextBg);
    DrawDoubleBox(console, 8, 1, 19, 17);
    console.SetColor(app.shell.TextFg, app.shell.TextBg);
    for (const MenuLine& line : kMainMenuLines) {
        console.MoveCursor(line.row, 3);
        console.WriteLine(line.text);
    }
}

void DrawVowelSoundMenu(App& app) {
    Console& console = app.console;
    console.SetColor(app.shell.FrameFg, app.shell.TextBg);
    DrawDoubleBox(console, 1, 1, 23, 17);
    console.SetColor(app.shell.TextFg, app.shell.TextBg);
    console.MoveCursor(2, 3);
    console.WriteLine("VOWEL / SOUND");
    console.MoveCursor(3, 2);
    console.WriteLine(std::string(RhymeTypeHeading(app.shell.RhymeType)));
    for (const VowelSound& sound : kVowelSounds) {
        console.MoveCursor(sound.row, 6);
        console.WriteLine(sound.label);
    }
    console.MoveCursor(22, 25);
    console.WriteLine("Enter the non-capitalized letters of");
}

bool IsVowelCode(const std::string& code) {
    for (const VowelSound& sound : kVowelSounds) {
        if (code == sound.code) return true;
    }
    return false;
}

void ReturnToMenuStart(Console& console) {
    console.SetColor(7, 0);
    console.ClearScreen();
}

void RunVowelSoundMenu(App& app) {
    Console& console = app.console;
    DrawVowelSoundMenu(app);
    console.MoveCursor(23, 25);
    const std::string code = UpperCase(console.ReadLine("the rhyming vowel sound desired - "));
    if (!IsVowelCode(code)) {
        ReturnToMenuStart(console);
        return;
    }
    app.shell.VowelCode = code;
    console.SetColor(7, 0);
    BlankPromptRow(console, 22, 25, 40);
    BlankPromptRow(console, 23, 25, 40);
    BrowseRhymeFile(app);
}

// The resume point of the main loop, run again each time the main menu returns.
void MenuStart(App& app) {
    app.console.ClearScreen();
    MainMenu(app);
}

void SetShellColours(ShellState& shell) {
    shell.TextFg = 15;
    shell.TextBg = 1;
    shell.FrameFg = 12;
}

}  // namespace

void DrawDoubleBox(Console& console, int top, int left, int bottom, int right) {
    const int inside = right - left - 1;
    console.MoveCursor(top, left, 0);
    console.WriteText("\xC9" + RepeatChar(inside, 205) + "\xBB");
    for (int row = top + 1; row < bottom; ++row) {
        console.MoveCursor(row, left, 0);
        console.WriteText("\xBA" + Spaces(inside) + "\xBA");
    }
    console.MoveCursor(bottom, left, 0);
    console.WriteText("\xC8" + RepeatChar(inside, 205) + "\xBC");
}

void MainMenu(App& app) {
    DrawMainMenu(app);
    app.shell.RhymeType = app.console.ReadKeys(1);
    const std::string& key = app.shell.RhymeType;
    if (key == "H" || key == "h") {
        ShowInstructions(app);
        ReturnToMenuStart(app.console);
    } else if (key == "X" || key == "x") {
        ShowExitPage(app);
    } else if (key == "1" || key == "2" || key == "3") {
        RunVowelSoundMenu(app);
    } else {
        ReturnToMenuStart(app.console);
    }
}

void RunProgram(App& app) {
    RunWithErrorTrap(
        app.console, app.trap,
        [&app] {
            SetShellColours(app.shell);
            ShowTitlePages(app);
        },
        [&app] { MenuStart(app); }, [&app] { ErrorTrap(app); });
}

}  // namespace quol
