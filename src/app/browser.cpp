#include "app/browser.h"

#include <string>
#include <vector>

#include "app/page_text.h"
#include "rhymes/rhyme_index.h"
#include "runtime/strings.h"

namespace quol {
namespace {

// Index layout: 100 slots in up to five columns of 20 from row 3, 7 columns apart.
constexpr int kIndexSlots = 100;
constexpr int kSlotsPerColumn = 20;
constexpr int kFirstIndexRow = 3;
constexpr int kFirstIndexColumn = 3;
constexpr int kIndexColumnPitch = 7;
constexpr int kWideFrameColumnCount = 5;
// The prompt on row 23 starts this many columns right of the frame's right edge.
constexpr int kPromptGap = 5;

int IndexFrameRight(std::size_t groupCount) {
    const int columnCount = static_cast<int>(groupCount) / kSlotsPerColumn + 1;
    return columnCount < kWideFrameColumnCount ? 30 : 37;
}

void DrawIndexFrame(App& app, std::size_t groupCount) {
    SetFrameColours(app);
    DrawDoubleBox(app.console, 1, 1, 24, IndexFrameRight(groupCount));
}

void WriteIndexTitle(App& app) {
    Console& console = app.console;
    SetTextColours(app);
    console.MoveCursor(2, 5);
    console.WriteText("Search Letters for (");
    console.WriteText(LowerCase(app.shell.VowelCode));
    console.WriteLine(")");
}

// Every slot is written, the empty ones too.
void WriteIndexEntries(Console& console, const std::vector<std::string>& groupNames) {
    for (int slot = 1; slot <= kIndexSlots; ++slot) {
        const int column = (slot - 1) / kSlotsPerColumn;
        console.MoveCursor(slot - kSlotsPerColumn * column + kFirstIndexRow - 1,
                           kFirstIndexColumn + kIndexColumnPitch * column);
        const auto index = static_cast<std::size_t>(slot - 1);
        console.WriteGlyphLine(index < groupNames.size() ? groupNames[index] : std::string{});
    }
}

void ShowIndexPage(App& app, const std::vector<std::string>& groupNames) {
    app.console.ClearScreen();
    DrawIndexFrame(app, groupNames.size());
    WriteIndexTitle(app);
    WriteIndexEntries(app.console, groupNames);
}

// The typed letters; the prompt stays right of the frame, whatever its width.
std::string AskSearchLetters(Console& console, std::size_t groupCount) {
    console.MoveCursor(23, IndexFrameRight(groupCount) + kPromptGap);
    return console.ReadLineOnRow("Enter search letter group: -");
}

// What the group page shows for the letters: their group, or the notice that
// the file has none.
std::vector<std::string> GroupOrNotice(App& app, const std::vector<std::string>& rhymeLines,
                                       const std::string& typed) {
    std::vector<std::string> group = FindTypedGroup(rhymeLines, typed);
    if (group.empty()) {
        group.push_back("No group -" + SearchLetters(typed) + " in " + app.lookupFile);
    }
    return group;
}

// The question and "Y/N" end without a line end: on row 24, below a group of
// 22 lines, a line end would scroll the frame's top edge away.
void ShowGroupPage(App& app, const std::vector<std::string>& groupLines) {
    Console& console = app.console;
    const int foundCount = static_cast<int>(groupLines.size());
    DrawFramedPage(app, 1, 1, foundCount + 3, 80);
    for (int i = 1; i <= foundCount; ++i) {
        console.MoveCursor(i + 1, 2);
        console.WriteGlyphLine(groupLines[static_cast<std::size_t>(i - 1)]);
    }
    console.SetColor(7, 0);
    console.MoveCursor(foundCount + 2, 25);
    console.WriteText("Search for another group?");
    console.SetColor(15, 0);
    console.MoveCursor(foundCount + 2, 51);
    console.WriteText("Y/N");
}

// Below the frame; a group that fills the screen leaves only the question
// row's right end. The note never reaches column 80, so nothing wraps.
void WriteOnFreeRow(App& app, int foundCount, const std::string& note) {
    if (note.empty()) return;
    const bool rowBelow = foundCount + 4 <= kScreenRows;
    const int column = rowBelow ? 25 : 55;
    app.console.SetColor(7, 0);
    app.console.MoveCursor(rowBelow ? foundCount + 4 : foundCount + 2, column);
    app.console.WriteGlyphs(LeftPart(note, kScreenColumns - column));
}

bool WantsAnotherSearch(Console& console) { return UpperCase(console.ReadKeys(1)) == "Y"; }

std::vector<std::string> LoadCurrentRhymeFile(App& app) {
    app.lookupFile = RhymeFileName(app.shell.VowelCode, app.shell.MenuKey);
    return LoadRhymeLines(app.files, app.lookupFile);
}

void SearchUntilDeclined(App& app, const std::vector<std::string>& rhymeLines) {
    do {
        const std::vector<std::string> groupNames = BuildGroupNames(rhymeLines);
        ShowIndexPage(app, groupNames);
        const std::string typed = AskSearchLetters(app.console, groupNames.size());
        ShowGroupPage(app, GroupOrNotice(app, rhymeLines, typed));
    } while (WantsAnotherSearch(app.console));
}

}  // namespace

void BrowseRhymeFile(App& app) {
    SearchUntilDeclined(app, LoadCurrentRhymeFile(app));
    ReturnToMenuStart(app.console);
}

void BrowseFoundGroup(App& app, const std::string& letters, const std::string& note) {
    const std::vector<std::string> rhymeLines = LoadCurrentRhymeFile(app);
    const std::vector<std::string> group = GroupOrNotice(app, rhymeLines, letters);
    ShowGroupPage(app, group);
    WriteOnFreeRow(app, static_cast<int>(group.size()), note);
    if (WantsAnotherSearch(app.console)) SearchUntilDeclined(app, rhymeLines);
    ReturnToMenuStart(app.console);
}

}  // namespace quol
