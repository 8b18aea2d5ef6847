#include "app/browser.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/page_text.h"
#include "rhymes/rhyme_index.h"
#include "runtime/errors.h"
#include "runtime/scan_codes.h"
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

constexpr std::size_t kWordRowsPerPage = kMaxShownGroupLines - 1;
// The question row's hint stands right of "Y/N"; notes stand on the frame's edges.
constexpr int kPageHintColumn = 55;
// The near-rhyme key's hint stands left of the question.
constexpr int kNearHintColumn = 3;
const std::string kNearHint = std::string(1, kNearRhymesKey) + ": near rhymes";
// A note on an edge: a blank, its text up to column 78, a blank, the corner.
constexpr int kEdgeNoteColumn = 3;
constexpr std::size_t kEdgeNoteWidth = kScreenColumns - kEdgeNoteColumn - 2;
// Where a line is cut at the frame: ».
constexpr char kCutGlyph = '\xAF';

// One screen of a group: a part, or as much of it as fits under its header.
struct GroupPage {
    std::vector<std::string> lines;  // the header first; or the notice of a part the file lacks
    std::size_t firstWordRow = 0;    // the row among the group's word lines of lines[1]
    std::size_t part = 0;
    bool missing = false;
};

// The pages the keys reach from the one opened: past a part the file lacks, none.
struct PageRange {
    std::size_t first = 0;
    std::size_t last = 0;
    std::size_t opened = 0;
};

void AddPagesOfPart(std::vector<GroupPage>& pages, const GroupPart& part, std::size_t index,
                    std::size_t firstWordRow) {
    const std::size_t words = part.lines.size() - 1;
    std::size_t shown = 0;
    do {
        const std::size_t count = std::min(kWordRowsPerPage, words - shown);
        const auto from = part.lines.begin() + static_cast<std::ptrdiff_t>(1 + shown);
        GroupPage page{{part.lines.front()}, firstWordRow + shown, index, false};
        page.lines.insert(page.lines.end(), from, from + static_cast<std::ptrdiff_t>(count));
        pages.push_back(std::move(page));
        shown += count;
    } while (shown < words);
}

std::vector<GroupPage> PagesOf(const std::vector<GroupPart>& parts, const std::string& fileName) {
    std::vector<GroupPage> pages;
    std::size_t wordRow = 0;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        const GroupPart& part = parts[index];
        if (part.lines.empty()) {
            const std::string notice = "No group " + part.letters + " in " + fileName;
            pages.push_back({{notice}, wordRow, index, true});
            continue;
        }
        AddPagesOfPart(pages, part, index, wordRow);
        wordRow += part.lines.size() - 1;
    }
    return pages;
}

bool HoldsRow(const GroupPage& page, std::size_t wordRow) {
    return !page.missing && wordRow >= page.firstWordRow &&
           wordRow < page.firstWordRow + page.lines.size() - 1;
}

std::size_t OpenedPage(const std::vector<GroupPage>& pages, const GroupView& view) {
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const bool opens = view.marked.count > 0 ? HoldsRow(pages[i], view.marked.first)
                                                 : pages[i].part == view.found;
        if (opens) return i;
    }
    return 0;
}

PageRange ReachablePages(const std::vector<GroupPage>& pages, std::size_t opened) {
    PageRange range{opened, opened, opened};
    while (range.first > 0 && !pages[range.first].missing) --range.first;
    while (range.last + 1 < pages.size() && !pages[range.last].missing) ++range.last;
    return range;
}

// The line as far as the frame holds it: a longer one is cut, the cut marked.
std::string FitToFrame(const std::string& line, std::size_t width) {
    if (line.size() <= width) return line;
    return line.substr(0, width - 1) + kCutGlyph;
}

// "PgDn: part 2 of 3", "PgUp: 1, PgDn: 3 of 3", "PgUp: part 2 of 3".
std::string PageHint(std::size_t page, const PageRange& range, std::size_t pageCount) {
    const std::string of = " of " + std::to_string(pageCount);
    const std::string previous = std::to_string(page), next = std::to_string(page + 2);
    if (page == range.first) return "PgDn: part " + next + of;
    if (page == range.last) return "PgUp: part " + previous + of;
    return "PgUp: " + previous + ", PgDn: " + next + of;
}

void WriteEdgeNote(App& app, int row, const std::string& note) {
    if (note.empty()) return;
    SetTextColours(app);
    app.console.MoveCursor(row, kEdgeNoteColumn);
    app.console.WriteGlyphs(" " + FitToFrame(note, kEdgeNoteWidth) + " ");
}

void WriteGroupLines(App& app, const GroupPage& page, const LineSpan& marked) {
    Console& console = app.console;
    for (std::size_t i = 0; i < page.lines.size(); ++i) {
        const bool isMarked = i > 0 && !page.missing && marked.Holds(page.firstWordRow + i - 1);
        console.SetColor(isMarked ? app.shell.FrameFg : app.shell.TextFg, app.shell.TextBg);
        console.MoveCursor(static_cast<int>(i) + 2, 2);
        console.WriteGlyphLine(FitToFrame(page.lines[i], kMaxLineWidth));
    }
}

// The question and "Y/N" end without a line end: on row 24, below a group of
// 22 lines, a line end would scroll the frame's top edge away.
void WriteQuestion(Console& console, int row) {
    console.SetColor(7, 0);
    console.MoveCursor(row, 25);
    console.WriteText("Search for another group?");
    console.SetColor(15, 0);
    console.MoveCursor(row, 51);
    console.WriteText("Y/N");
}

void WriteHint(Console& console, int row, int column, const std::string& hint) {
    if (hint.empty()) return;
    console.SetColor(7, 0);
    console.MoveCursor(row, column);
    console.WriteText(hint);
}

void ShowGroupPage(App& app, const GroupPage& page, const GroupView& view,
                   const std::string& hint) {
    Console& console = app.console;
    const int foundCount = static_cast<int>(page.lines.size());
    DrawFramedPage(app, 1, 1, foundCount + 3, 80);
    WriteGroupLines(app, page, view.marked);
    WriteQuestion(console, foundCount + 2);
    WriteHint(console, foundCount + 2, kPageHintColumn, hint);
    WriteHint(console, foundCount + 2, kNearHintColumn, view.nearRhymes ? kNearHint : "");
    WriteEdgeNote(app, 1, view.notice);
    WriteEdgeNote(app, foundCount + 3, view.bottomNote);
}

std::string ExtendedKey(std::uint8_t scanCode) { return {'\0', static_cast<char>(scanCode)}; }

bool IsNextPageKey(const std::string& key) {
    return key == " " || key == ExtendedKey(scan::kPageDown) || key == ExtendedKey(scan::kDown);
}

bool IsPreviousPageKey(const std::string& key) {
    return key == ExtendedKey(scan::kPageUp) || key == ExtendedKey(scan::kUp);
}

// Moves to the next or previous page, or rings the bell past the first or the last.
void TurnPage(Console& console, std::size_t& page, const PageRange& range, bool next) {
    const bool canTurn = next ? page < range.last : page > range.first;
    if (!canTurn) {
        console.Bell();
        return;
    }
    page = next ? page + 1 : page - 1;
}

std::vector<std::string> LoadCurrentRhymeFile(App& app) {
    app.lookupFile = RhymeFileName(app.shell.VowelCode, app.shell.RhymeType);
    try {
        return LoadRhymeLines(app.files, app.lookupFile);
    } catch (const RuntimeError& error) {
        app.lookupFileFault = RhymeFileLimitPassed(error.Number());
        throw;
    }
}

}  // namespace

void BrowseRhymeFile(App& app) {
    SearchUntilDeclined(app, LoadCurrentRhymeFile(app));
    ReturnToMenuStart(app.console);
}

void SearchUntilDeclined(App& app, const std::vector<std::string>& rhymeLines) {
    GroupAnswer answer = GroupAnswer::End;
    do {
        const std::vector<std::string> groupNames = BuildGroupNames(rhymeLines);
        ShowIndexPage(app, groupNames);
        const std::string typed = AskSearchLetters(app.console, groupNames.size());
        std::size_t found = 0;
        const std::vector<GroupPart> parts = TypedGroupParts(rhymeLines, typed, found);
        answer = ShowGroupPages(app, GroupView{.parts = parts,
                                               .found = found,
                                               .marked = {},
                                               .notice = {},
                                               .bottomNote = {},
                                               .otherGroups = false,
                                               .nearRhymes = false});
    } while (answer == GroupAnswer::AnotherSearch);
}

GroupAnswer ShowGroupPages(App& app, const GroupView& view) {
    const std::vector<GroupPage> pages = PagesOf(view.parts, app.lookupFile);
    const PageRange range = ReachablePages(pages, OpenedPage(pages, view));
    const bool pagesOn = range.last > range.first;
    for (std::size_t page = range.opened;;) {
        ShowGroupPage(app, pages[page], view, pagesOn ? PageHint(page, range, pages.size()) : "");
        const std::string key = app.console.WaitKey();
        if (pagesOn && (IsNextPageKey(key) || IsPreviousPageKey(key))) {
            TurnPage(app.console, page, range, IsNextPageKey(key));
        } else if (UpperCase(key) == "Y") {
            return GroupAnswer::AnotherSearch;
        } else if (view.otherGroups && UpperCase(key) == "A") {
            return GroupAnswer::OtherGroup;
        } else if (view.nearRhymes && UpperCase(key) == std::string(1, kNearRhymesKey)) {
            return GroupAnswer::NearRhymes;
        } else {
            return GroupAnswer::End;
        }
    }
}

}  // namespace quol
