#include <filesystem>
#include <string>
#include <vector>

#include "app/pages.h"

#include "app/near_rhymes_page.h"
#include "app/page_text.h"
#include "app/word_lookup.h"
#include "helpreader/help_document.h"
#include "runtime/main_loop.h"

namespace quol {
namespace {

void WriteTitlePrompt(Console& console) {
    console.SetColor(0, 7);
    console.MoveCursor(21, 27);
    console.WriteLine(kKeyPrompt);
}

const std::vector<PlacedText>& TitleNotice() {
    static const std::vector<PlacedText> kNotice = {
        {13, 18, "An interactive rhyming dictionary. Its words"},
        {14, 18, "come from public pronunciation data (CMUdict),"},
        {15, 18, "ranked by film-subtitle frequencies (SUBTLEX)"},
        {16, 18, "and checked against the SCOWL word lists."},
    };
    return kNotice;
}

// Two open books of rhymes, drawn with the PC's line characters, in the middle
// of the frame's inside (columns 16 to 64): the books take columns 24 to 56.
std::vector<std::string> Emblem() {
    const char note = '\x0E', diamond = '\x04', dot = '\xFA', halfBlock = '\xDF';
    const std::string bar(14, '\xCD');
    const std::string side = "\xBA";
    auto pages = [&](const std::string& left, const std::string& right) {
        return "  " + side + left + side + " " + side + right + side;
    };
    const std::string gap(6, ' ');
    return {
        "    " + std::string(1, note) + gap + diamond + gap + note + gap + diamond + gap + note,
        "  \xC9" + bar + "\xBB \xC9" + bar + "\xBB",
        pages(" day    play  ", " night  light "),
        pages(" say    way   ", " bright sight "),
        pages(" stay   ray   ", " flight might "),
        "  \xC8" + bar + "\xCA\xCD\xCA" + bar + "\xBC",
        "  " + std::string(33, halfBlock),
        "      rhyme  " + std::string(1, dot) + "  chime  " + dot + "  time",
    };
}

void ShowTitlePage1(App& app) {
    DrawFramedPage(app, 8, 15, 19, 65);
    WriteAt(app.console, {10, 32, "THE QUOLVANTESSA"});
    WriteAt(app.console, {11, 34, "Version 1.0"});
    for (const PlacedText& line : TitleNotice()) WriteAt(app.console, line);
    WriteTitlePrompt(app.console);
    app.console.ReadKeys(1);
}

void ShowTitlePage2(App& app) {
    DrawFramedPage(app, 8, 15, 19, 65);
    int row = 9;
    for (const std::string& line : Emblem()) WriteAt(app.console, {row++, 22, line});
    WriteTitlePrompt(app.console);
    // The word lists and the sounds file are read while this page waits for
    // its key, so that no word typed later, nor its near rhymes, waits for
    // them and the first page, the start, takes none of their time or memory;
    // keys typed meanwhile are read after.
    app.console.Present();
    WordLists(app);
    SoundsOfWords(app);
    app.console.ReadKeys(1);
}

void WritePage(Console& console, const std::vector<PlacedText>& lines) {
    for (const PlacedText& line : lines) WriteAt(console, line);
}

std::vector<PlacedText> FileNamePage(const std::string& heading, const std::string& summary) {
    return {
        {1, 1, "***** ERROR *****  " + heading},
        {10, 1, summary},
        {0, 1, ""},
        {0, 1, "File names must not exceed eight characters and"},
        {0, 1, "are limited to the following:"},
        {0, 1, ""},
        {0, 1, "The letters a-z and A-Z"},
        {0, 1, "The numbers 0-9"},
        {0, 1, "The following special characters:"},
        {0, 1, "() [] @ # $ % ^ & ! - _ ' ~"},
        {23, 1, std::string(" ") + kKeyPrompt},
    };
}

// Where a file was looked for, on one row: a folder too long for it loses its
// beginning.
std::string LookedFor(const std::string& fileName, const std::filesystem::path& folder) {
    const std::string lead =
        "Looked for " + (fileName.empty() ? "" : fileName + " ") + "in the folder ";
    const std::string path = folder.string();
    const std::size_t room = static_cast<std::size_t>(kScreenColumns) - lead.size();
    if (path.size() <= room) return lead + path;
    const std::string cut = "...";
    return lead + cut + path.substr(path.size() - (room - cut.size()));
}

std::vector<PlacedText> FileNotFoundPage(const App& app) {
    return {
        {1, 1, "***** ERROR *****  File not found"},
        {5, 1, "The Rhyme File that you attempted to retrieve was not found."},
        {7, 1, LookedFor(app.lookupFile, app.files.DriveRoot())},
        {23, 1, kKeyPrompt},
    };
}

// The errors of reaching a file, whose page says where it was looked for.
bool IsAccessError(int number) {
    return number == error::kPathFileAccessError || number == error::kPermissionDenied ||
           number == error::kPathNotFound;
}

// Any other number: what happened, in the words of the error table, the
// limit a rhyme file is over where that is the cause, and that the program
// goes on.
std::vector<PlacedText> OtherErrorPage(const App& app) {
    const std::string lookup =
        app.lookupFile.empty() ? "The lookup" : "The lookup in the rhyme file " + app.lookupFile;
    std::vector<PlacedText> page = {
        {1, 1, std::string("***** ERROR *****  ") + ErrorMessage(app.shell.TrappedError)},
        {10, 1, lookup + " was abandoned."},
    };
    if (!app.lookupFileFault.empty()) {
        page.push_back({0, 1, app.lookupFile + " has " + app.lookupFileFault + "."});
    }
    page.insert(page.end(),
                {{0, 1, ""},
                 {0, 1, "The program goes on: the main menu follows, ready for another lookup."},
                 {23, 1, kKeyPrompt}});
    if (IsAccessError(app.shell.TrappedError))
        page.push_back({7, 1, LookedFor(app.lookupFile, app.files.DriveRoot())});
    return page;
}

// What the help reader's status says went wrong.
std::string HelpFailure(std::int16_t status) {
    switch (status) {
        case kStatusNotHelpFile: return "not a help file";
        case kStatusTopicOutOfRange: return "its first topic is missing";
        case kStatusBadTopicHeader: return "a topic header is damaged";
        default: return ErrorMessage(status);
    }
}

}  // namespace

void ShowTitlePages(App& app) {
    ShowTitlePage1(app);
    ShowTitlePage2(app);
    ReturnToMenuStart(app.console);
}

void ShowExitPage(App& app) {
    DrawFramedPage(app, 11, 15, 16, 65);
    WriteAt(app.console, {13, 18, "Exiting to DOS"});
    WriteAt(app.console, {14, 18, "Thank you for using the QUOLVANTESSA program."});
    // The pause shows the page; it stays on the screen after the end.
    app.console.PauseSeconds(1);
    EndProgram();
}

void ShowErrorPage(App& app) {
    Console& console = app.console;
    app.shell.TrappedError = app.trap.ErrorNumber();
    ClearPlainScreen(console);
    switch (app.shell.TrappedError) {
        case error::kBadFileNameOrNumber:
            WritePage(console, FileNamePage("Bad file name or number", "Improper File Name."));
            break;
        case error::kFileNotFound: WritePage(console, FileNotFoundPage(app)); break;
        case error::kBadFileName:
            WritePage(console, FileNamePage("Bad file name", "Bad File Name."));
            break;
        default: WritePage(console, OtherErrorPage(app)); break;
    }
    console.ReadKeys(1);
}

void ShowHelpFileNotice(App& app, const std::string& fileName, std::int16_t status) {
    Console& console = app.console;
    ClearPlainScreen(console);
    // clang-format off
    WritePage(console, {
                           {1, 1, "***** ERROR *****  Help file " + fileName + ": " + HelpFailure(status)},
                           {5, 1, "The help document could not be shown."},
                           {7, 1, LookedFor(fileName, std::filesystem::current_path())},
                           {23, 1, kKeyPrompt},
                       });
    console.ReadKeys(1);
}

}  // namespace quol

// clang-format on