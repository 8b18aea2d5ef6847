// Start-up, the main loop with its error trap, and the two menus.
#include "app/shell.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/browser.h"
#include "app/instructions.h"
#include "app/page_text.h"
#include "app/pages.h"
#include "app/word_lookup.h"
#include "runtime/main_loop.h"
#include "runtime/strings.h"

namespace quol {
namespace {

// Each sound with a short common word of its single-rhyme file, so that the
// codes can be told apart by ear.
struct VowelSound {
    int row;
    const char* label;
    const char* code;
    const char* example;
};

// clang-format off
constexpr std::array<VowelSound, 15> kVowelSounds = {{
    {4, "A (a)", "A", "day"},     {5, "A (ah)", "AH", "car"},   {6, "A (at)", "AT", "cat"},
    {8, "E (e)", "E", "see"},     {9, "E (eh)", "EH", "bed"},
    {11, "I (i)", "I", "high"},   {12, "I (it)", "IT", "sit"},
    {14, "O (o)", "O", "go"},     {15, "O (ob)", "OB", "hot"},  {16, "O (oo)", "OO", "food"},
    {17, "O (oy)", "OY", "boy"},  {18, "O (ow)", "OW", "cow"},
    {20, "U (u)", "U", "cute"},   {21, "U (up)", "UP", "love"}, {22, "U (ur)", "UR", "fur"},
}};
// clang-format on

// Right of the frame, clear of the prompt's columns on rows 22 and 23.
constexpr int kExampleColumn = 19;
// A word spelled like a code is typed with the word finder's mark after it.
constexpr const char* kCodeWordHint = "a word that is also a code ends in !, as up!";

// clang-format off
const std::array<PlacedText, 8> kMainMenuLines = {{
    {9, 3, "Enter number"}, {10, 3, "for rhyme type"}, {12, 3, "1 - Single"},
    {13, 3, "2 - Double"},  {14, 3, "3 - Triple"},     {16, 3, "  or Enter"},
    {17, 3, " H for Help"}, {18, 3, " X to exit."},
}};
// clang-format on

// The vowel-sound menu's heading, and a word of that rhyme type for its hint:
// a word of another type would only give a notice.
struct RhymeTypeTexts {
    std::string_view heading;
    std::string_view exampleWord;
};

RhymeTypeTexts TextsOfRhymeType(RhymeType type) {
    switch (type) {
        case RhymeType::Single: return {"(Single Rhymes)", "night"};
        case RhymeType::Double: return {"(Double Rhymes)", "happy"};
        case RhymeType::Triple: return {"(Triple Rhymes)", "memory"};
    }
    return {};  // not reached: the switch names every type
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
    SetFrameColours(app);
    DrawDoubleBox(console, 8, 1, 19, 17);
    SetTextColours(app);
    for (const PlacedText& line : kMainMenuLines) WriteAt(console, line);
}

void WriteVowelExamples(Console& console) {
    console.SetColor(7, 0);
    for (const VowelSound& sound : kVowelSounds) {
        console.MoveCursor(sound.row, kExampleColumn);
        console.WriteLine(sound.example);
    }
}

void DrawVowelSoundMenu(App& app) {
    Console& console = app.console;
    SetFrameColours(app);
    DrawDoubleBox(console, 1, 1, 23, 17);
    SetTextColours(app);
    console.MoveCursor(2, 3);
    console.WriteLine("VOWEL / SOUND");
    const RhymeTypeTexts texts = TextsOfRhymeType(app.shell.RhymeType);
    console.MoveCursor(3, 2);
    console.WriteLine(std::string(texts.heading));
    for (const VowelSound& sound : kVowelSounds) {
        console.MoveCursor(sound.row, 6);
        console.WriteLine(sound.label);
    }
    WriteVowelExamples(console);
    SetTextColours(app);
    console.MoveCursor(22, kVowelPromptColumn);
    console.WriteLine("Enter the non-capitalized letters of");
    // No line end: on row 24 it would scroll the screen up.
    console.MoveCursor(24, kVowelPromptColumn);
    console.WriteText("or type a word to rhyme with, such as " + std::string(texts.exampleWord));
    console.MoveCursor(25, kVowelPromptColumn);
    console.WriteText(kCodeWordHint);
}

// What was typed, as typed: a code or a word.
std::string AskVowelCode(Console& console, const std::string& initial) {
    console.MoveCursor(23, kVowelPromptColumn);
    return console.ReadLineOnRow("the rhyming vowel sound desired - ", initial);
}

// The code typed, in upper case without the blanks around it.
std::string AsVowelCode(const std::string& typed) { return UpperCase(TrimLeft(TrimRight(typed))); }

// The prompt disappears while the file loads.
void ClearVowelPrompt(Console& console) {
    console.SetColor(7, 0);
    // No line end: after the last column of row 24 it would scroll the screen up.
    for (int row : {22, 23, 24, 25}) {
        console.MoveCursor(row, kVowelPromptColumn);
        console.WriteText(Spaces(kScreenColumns - kVowelPromptColumn + 1));
    }
}

bool IsVowelCode(const std::string& code) {
    for (const VowelSound& sound : kVowelSounds) {
        if (code == sound.code) return true;
    }
    return false;
}

// A word's notice may send the user back to the prompt, the word there to edit.
void RunVowelSoundMenu(App& app) {
    Console& console = app.console;
    std::optional<std::string> editAgain = std::string{};
    while (editAgain) {
        DrawVowelSoundMenu(app);
        const std::string typed = AskVowelCode(console, *editAgain);
        ClearVowelPrompt(console);
        if (IsVowelCode(AsVowelCode(typed))) {
            app.shell.VowelCode = AsVowelCode(typed);
            BrowseRhymeFile(app);
            return;
        }
        editAgain = LookUpTypedWord(app, typed);
    }
}

// The resume point of the main loop, run again each time the main menu returns.
void MenuStart(App& app) {
    app.lookupFile.clear();
    app.lookupFileFault.clear();
    app.console.ClearScreen();
    MainMenu(app);
}

}  // namespace

void ReturnToMenuStart(Console& console) { ClearPlainScreen(console); }

// The frame's glyphs are none of the codes writing acts on: they go as glyphs.
void DrawDoubleBox(Console& console, int top, int left, int bottom, int right) {
    const int inside = right - left - 1;
    console.MoveCursor(top, left, 0);
    console.WriteGlyphs("\xC9" + RepeatChar(inside, 205) + "\xBB");
    const std::string side = "\xBA" + Spaces(inside) + "\xBA";
    for (int row = top + 1; row < bottom; ++row) {
        console.MoveCursor(row, left, 0);
        console.WriteGlyphs(side);
    }
    console.MoveCursor(bottom, left, 0);
    console.WriteGlyphs("\xC8" + RepeatChar(inside, 205) + "\xBC");
}

void MainMenu(App& app) {
    DrawMainMenu(app);
    const std::string key = app.console.ReadKeys(1);
    if (key == "H" || key == "h") {
        ShowInstructions(app);
        ReturnToMenuStart(app.console);
    } else if (key == "X" || key == "x") {
        ShowExitPage(app);
    } else if (const std::optional<RhymeType> type = RhymeTypeOfDigit(key)) {
        app.shell.RhymeType = *type;
        RunVowelSoundMenu(app);
    } else {
        ReturnToMenuStart(app.console);
    }
}

void RunProgram(App& app) {
    // The shell and the browser are the program's main module: the folder this
    // file was compiled from holds all of the application's files.
    NameModule(std::filesystem::path(__FILE__).parent_path().string(), "QUOLVANT");
    RunWithErrorTrap(
        app.console, app.trap, [&app] { ShowTitlePages(app); }, [&app] { MenuStart(app); },
        [&app] { ShowErrorPage(app); });
}

}  // namespace quol
