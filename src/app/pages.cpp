// The fixed pages: title pages, exit page and the error pages.
#include <string>
#include <vector>

#include "app/shell.h"
#include "runtime/main_loop.h"

namespace quol {
namespace {

struct PlacedText {
    int row;
    int column;
    std::string text;
};

void WriteAt(Console& console, const PlacedText& line) {
    console.MoveCursor(line.row, line.column);
    console.WriteLine(line.text);
}

// Page layout shared by the framed pages: black screen, frame, text inside.
void DrawFramedPage(App& app, int top, int left, int bottom, int right) {
    Console& console = app.console;
    console.SetColor(7, 0);
    console.ClearScreen();
    console.SetColor(app.shell.FrameFg, app.shell.TextBg);
    DrawDoubleBox(console, top, left, bottom, right);
    console.SetColor(app.shell.TextFg, app.shell.TextBg);
}

void AwaitKeyOnTitlePage(Console& console) {
    console.SetColor(0, 7);
    console.MoveCursor(21, 27);
    console.WriteLine("Press any key to continue");
    console.ReadKeys(1);
}

const std::vector<PlacedText>& TitleNotice() {
    static const std::vector<PlacedText> notice = {
        {13, 18, "An interactive rhyming dictionary. Its words"},
        {14, 18, "come from public pronunciation data (CMUdict),"},
        {15, 18, "ranked by film-subtitle frequencies (SUBTLEX)"},
        {16, 18, "and checked against the SCOWL word lists."},
    };
    return notice;
}

// Two open books of rhymes, drawn with the PC's line characters.
std::vector<std::string> Emblem() {
    const char note = '\x0E', diamond = '\x04', dot = '\xFA', halfBlock = '\xDF';
    const std::string bar(14, '\xCD');
    const std::string side = "\xBA";
    auto pages = [&](const std::string& left, const std::string& right) {
        return " " + side + left + side + " " + side + right + side;
    };
    const std::string gap(6, ' ');
    return {
        "   " + std::string(1, note) + gap + diamond + gap + note + gap + diamond + gap + note,
        " \xC9" + bar + "\xBB \xC9" + bar + "\xBB",
        pages(" day    play  ", " night  light "),
        pages(" say    way   ", " bright sight "),
        pages(" stay   ray   ", " flight might "),
        " \xC8" + bar + "\xCA\xCD\xCA" + bar + "\xBC",
        "  " + std::string(32, halfBlock),
        "      rhyme  " + std::string(1, dot) + "  chime  " + dot + "  time",
    };
}

void ShowTitlePage1(App& app) {
    DrawFramedPage(app, 8, 15, 19, 65);
    WriteAt(app.console, {10, 32, "THE QUOLVANTESSA"});
    WriteAt(app.console, {11, 34, "Version 1.0"});
    for (const PlacedText& line : TitleNotice()) WriteAt(app.console, line);
    AwaitKeyOnTitlePage(app.console);
}

void ShowTitlePage2(App& app) {
    DrawFramedPage(app, 8, 15, 19, 65);
    int row = 9;
    for (const std::string& line : Emblem()) WriteAt(app.console, {row++, 22, line});
    AwaitKeyOnTitlePage(app.console);
}

// An error page: texts with a row start there, the others follow on the next row.
struct PageLine {
    int row;  // 0: the row after the previous text
    std::string text;
};

void WritePage(Console& console, const std::vector<PageLine>& lines) {
    for (const PageLine& line : lines) {
        if (line.row != 0) console.MoveCursor(line.row, 1);
        console.WriteLine(line.text);
    }
}

std::vector<PageLine> FileNamePage(const std::string& heading, const std::string& summary) {
    return {
        {1, "***** ERROR *****  " + heading},
        {10, summary},
        {0, ""},
        {0, "File names must not exceed eight characters and"},
        {0, "are limited to the following:"},
        {0, ""},
        {0, "The letters a-z and A-Z"},
        {0, "The numbers 0-9"},
        {0, "The following special characters:"},
        {0, "() [] @ # $ % ^ & ! - _ ' ~"},
        {23, " Press any key to continue"},
    };
}

const std::vector<PageLine> kFileNotFoundPage = {
    {1, "***** ERROR *****  File not found"},
    {5, "The Rhyme File that you attempted to retrieve was not found."},
    {23, "Press any key to continue"},
};

const std::vector<PageLine> kUnanticipatedErrorPage = {
    {1, "***** ERROR *****  Unanticipated error, stops program"},
    {10, "An error has been detected that causes the program to stop."},
    {0, ""},
    {0, "This may occur if you have used the function keys many times."},
    {0, ""},
    {0, "When you re-start your program you can retreive your current"},
    {0, "poem from the last time that it was saved.  If not previously"},
    {0, "saved with a file name, it may have been saved as WORKFILE."},
};

}  // namespace

void ShowTitlePages(App& app) {
    ShowTitlePage1(app);
    ShowTitlePage2(app);
    app.console.SetColor(7, 0);
    app.console.ClearScreen();
}

void ShowExitPage(App& app) {
    DrawFramedPage(app, 11, 15, 16, 65);
    WriteAt(app.console, {13, 18, "Exiting to DOS"});
    WriteAt(app.console, {14, 18, "Thank you for using the QUOLVANTESSA program."});
    // The pause shows the page; it stays on the screen after the end.
    app.console.PauseSeconds(1);
    EndProgram();
}

void ErrorTrap(App& app) {
    Console& console = app.console;
    app.shell.TrappedError = app.trap.ErrorNumber();
    console.SetColor(7, 0);
    console.ClearScreen();
    switch (app.shell.TrappedError) {
        case error::kBadFileNameOrNumber:
            WritePage(console, FileNamePage("Bad file name or number", "Improper File Name."));
            break;
        case error::kFileNotFound:
            WritePage(console, kFileNotFoundPage);
            break;
        case error::kBadFileName:
            WritePage(console, FileNamePage("Bad file name", "Bad File Name."));
            break;
        default:
            WritePage(console, kUnanticipatedErrorPage);
            return;
    }
    console.ReadKeys(1);
}

}  // namespace quol
