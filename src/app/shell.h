// The application shell: start-up, the main loop, its menus and fixed pages.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "rhymes/rhyme_type.h"
#include "rhymes/word_finder.h"
#include "runtime/console.h"
#include "runtime/errors.h"
#include "runtime/text_files.h"
#include "sounds/sounds_file.h"

namespace quol {

// The shell's globals, alive for the whole run; the colours are set once, here.
struct ShellState {
    int TextFg = 15;
    int TextBg = 1;
    int FrameFg = 12;
    // The rhyme type the main menu's key chose; the field shares its type's
    // name, so the type is spelled in full here.
    quol::RhymeType RhymeType = quol::RhymeType::Single;
    std::string VowelCode;
    int TrappedError = 0;
};

// Everything a screen procedure of the application works with.
struct App {
    explicit App(Console& console) : console(console) {}
    // The drive the data files are read from has its root in driveRoot, not in
    // the current directory.
    App(Console& console, std::filesystem::path driveRoot)
        : console(console), files(std::move(driveRoot)) {}

    Console& console;
    ShellState shell;
    // The data file of the lookup under way, for its pages; empty outside one.
    std::string lookupFile;
    // The limit that file is over when its load failed on one ("a line over
    // 32767 bytes"), for the error page; empty otherwise.
    std::string lookupFileFault;
    ErrorTrapState trap;
    TextFiles files;
    // The word lists' words, read while the second title page waits for its key
    // and kept for the run.
    std::optional<WordFinder> wordFinder;
    // The sounds file beside the lists, for a typed word's near rhymes: mapped
    // and checked with them, kept for the run, its fault kept too.
    std::optional<sounds::SoundsFile> soundsFile;
};

// The vowel-sound prompt's rows start here, and the notices that take their place.
constexpr int kVowelPromptColumn = 23;

// Draws a double-line frame in the current colour with a blank inside.
void DrawDoubleBox(Console& console, int top, int left, int bottom, int right);

// Leaves a screen for the main menu: colour 7 on 0 and a cleared screen.
void ReturnToMenuStart(Console& console);

// Runs the program from its title pages until it ends (by throwing ProgramEnd).
[[noreturn]] void RunProgram(App& app);

void MainMenu(App& app);

}  // namespace quol
