/*
 * Draws a help topic's window on the text screen and redraws its lines as the topic scrolls.
 * DrawTopicFrame has to come first for a topic, since it settles whether a scroll bar is shown.
 * DrawTopicLines then clamps TopLine, compares it with DrawnTopLine to decide how much to redraw,
 * and passes lines from FetchLine to PrintCodedLine before it places the scroll thumb. The
 * ViewerState carries these positions from call to call.
 */
#include "helpviewer/topic_window.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "helpreader/help_reader.h"

namespace quol {
namespace {

constexpr int kShadowAttribute = 8;  // dark grey on black
// A window needs more text rows than this for a scroll bar.
constexpr int kRowsWithoutScrollBar = 5;
constexpr char kUpMark[] = " \x1E ";
constexpr char kDownMark[] = " \x1F ";
constexpr char kScrollUpArrow = 24;
constexpr char kScrollDownArrow = 25;
constexpr char kScrollTrack = static_cast<char>(176);
constexpr char kScrollThumb = static_cast<char>(219);

int LastTextRow(const WindowBounds& window) { return window.top + window.height; }

int LastTextColumn(const WindowBounds& window) { return window.left + window.width; }

void PrintAt(Console& console, int row, int column, const std::string& text, int attribute) {
    console.MoveCursor(row, column);
    PrintAtCursor(console.Display(), text, attribute);
}

void DrawShadow(Screen& screen, const ViewerState& view) {
    const int bottom = view.Window.BottomRow();
    const int right = view.Window.RightColumn();
    PaintRectangle(screen, view.Window.top + 1, right + 1, bottom, right + 2, kShadowAttribute);
    PaintRectangle(screen, bottom + 1, view.Window.left + 2, bottom + 1, right + 2,
                   kShadowAttribute);
}

void DrawMarks(Console& console, const HelpTopic& topic, const ViewerState& view) {
    const int markColumn = view.Window.RightColumn() - 4;
    // A mark takes three cells between the corners; narrower frames go without.
    if (markColumn <= view.Window.left) return;
    if (view.TopicHistory.Depth() != 0) {
        PrintAt(console, view.Window.top, markColumn, kUpMark, kKeepAttribute);
    }
    if (topic.ContinuesToNext() != 0) {
        PrintAt(console, view.Window.BottomRow(), markColumn, kDownMark, kKeepAttribute);
    }
}

// The frame's colours swapped; the blink bit becomes the foreground's intensity.
int ScrollArrowAttribute(int frameColor) {
    // 0x1F gives 1 + 7 * 16 = 0x71. The % 8 drops the foreground's intensity, which would
    // otherwise land in the blink bit of the result.
    const int attribute = frameColor & 0xFF;
    return attribute / 16 + (attribute % 16) % 8 * 16;
}

// Draws only arrows and track; PlaceScrollThumb adds the thumb once TopLine is clamped. Both
// fields are reset before the early return, so that nothing of the previous topic's bar survives a
// topic that needs none.
void DrawScrollBar(Console& console, const HelpTopic& topic, ViewerState& view) {
    view.ScrollThumbRow.reset();
    view.ScrollBarShown = false;
    if (topic.LineCount() <= view.Window.height || view.Window.height <= kRowsWithoutScrollBar) {
        return;
    }
    view.ScrollBarShown = true;
    const int right = view.Window.RightColumn();
    const int arrows = ScrollArrowAttribute(view.Colours.frame);
    PrintAt(console, view.Window.top + 1, right, std::string(1, kScrollUpArrow), arrows);
    for (int row = view.Window.top + 2; row < LastTextRow(view.Window); ++row) {
        PrintAt(console, row, right, std::string(1, kScrollTrack), kKeepAttribute);
    }
    PrintAt(console, LastTextRow(view.Window), right, std::string(1, kScrollDownArrow), arrows);
}

void ClampTopLine(const HelpTopic& topic, ViewerState& view) {
    if (view.TopLine + view.Window.height > topic.LineCount() + 1) {
        view.TopLine = static_cast<std::int16_t>(topic.LineCount() - view.Window.height + 1);
    }
    if (view.TopLine < 1) view.TopLine = 1;
}

void DrawLine(Console& console, const HelpDocument& document, const HelpTopic& topic,
              const ViewerState& view, const LineTable& lineTable, int line) {
    console.MoveCursor(ScreenRowOfLine(view, line), view.Window.left + 1);
    // Lines past LineCount come back empty, and PrintCodedLine then blanks the whole row, which
    // clears the rest of a window taller than its topic.
    std::string text = FetchLine(document, topic, static_cast<std::int16_t>(line), lineTable);
    if (view.RecolourLinks) {
        text = RecolourCodes(std::move(text), view.Colours.link, view.Colours.text);
    }
    PrintCodedLine(console, text, view.Window.width, view.Colours.text);
}

// Writes the run's characters and then blanks into `count` cells, in the
// attribute, or in each cell's own for kKeepAttribute; without a branch a cell.
void PutCodedRun(Cell* cells, std::string_view run, int count, int attribute) {
    // When keeping, the mask preserves the old cell's attribute bits and nothing is added;
    // otherwise the mask is 0 and the new attribute replaces them.
    const bool keep = attribute == kKeepAttribute;
    const Cell kept = keep ? MakeCell(0, 0xFF) : 0;
    const Cell given = keep ? 0 : MakeCell(0, static_cast<std::uint8_t>(attribute));
    const auto put = [&](int i, char character) {
        cells[i] =
            static_cast<Cell>((cells[i] & kept) | given | static_cast<std::uint8_t>(character));
    };
    const int written = std::min(count, static_cast<int>(run.size()));
    for (int i = 0; i < written; ++i) put(i, run[static_cast<std::size_t>(i)]);
    for (int i = written; i < count; ++i) put(i, ' ');
}

void PlaceScrollThumb(Console& console, const HelpTopic& topic, ViewerState& view) {
    if (!view.ScrollBarShown) return;
    // A shown bar means more lines than rows, so span is at least 1. With height 10 and 30 lines,
    // track is 7 and span 20: TopLine 11 adds 7 * 10 / 20 = 3 to top + 2, and TopLine 21 adds 7,
    // the row just above the down arrow.
    const std::int32_t track = view.Window.height - 3;
    const std::int32_t span = topic.LineCount() - view.Window.height;
    const int row = view.Window.top + 2 + static_cast<int>(track * (view.TopLine - 1) / span);
    // An empty ScrollThumbRow equals no row, so the first call after DrawScrollBar goes on to draw
    // the thumb.
    if (row == view.ScrollThumbRow) return;
    const int right = view.Window.RightColumn();
    if (view.ScrollThumbRow) {
        PrintAt(console, *view.ScrollThumbRow, right, std::string(1, kScrollTrack), kKeepAttribute);
    }
    PrintAt(console, row, right, std::string(1, kScrollThumb), kKeepAttribute);
    view.ScrollThumbRow = row;
}

}  // namespace

int ScreenRowOfLine(const ViewerState& view, int line) {
    return view.Window.top + line - view.TopLine + 1;
}

void SaveScreen(const Screen& screen, ScreenBuffer& buffer, CursorState& cursor) {
    SaveRectangle(screen, 1, 1, kScreenRows, kScreenColumns, buffer);
    cursor = GetCursorState(screen);
}

void RestoreScreen(Screen& screen, const ScreenBuffer& buffer, const CursorState& cursor,
                   bool withCursor) {
    RestoreRectangle(screen, 1, 1, kScreenRows, kScreenColumns, buffer);
    if (withCursor) SetCursorState(screen, cursor);
}

void HideCursor(Console& console) { console.MoveCursor(std::nullopt, std::nullopt, 0); }

void DrawTopicFrame(Console& console, const HelpTopic& topic, ViewerState& view) {
    Screen& screen = console.Display();
    const int bottom = view.Window.BottomRow();
    const int right = view.Window.RightColumn();
    // The order matters: the frame goes over the cleared area's edge, and the marks and the track
    // then go over the frame, keeping the attribute already in those cells.
    ClearRectangle(screen, view.Window.top, view.Window.left, bottom, right, view.Colours.text);
    DrawFrame(screen, view.Window.top, view.Window.left, bottom, right, topic.FrameStyle(),
              view.Colours.frame);
    if (view.Window.shadow) DrawShadow(screen, view);
    DrawMarks(console, topic, view);
    DrawScrollBar(console, topic, view);
}

void DrawTopicLines(Console& console, const HelpDocument& document, const HelpTopic& topic,
                    ViewerState& view, const LineTable& lineTable) {
    // An empty DrawnTopLine equals no TopLine, so it leads to a full draw below.
    if (view.TopLine == view.DrawnTopLine) return;
    ClampTopLine(topic, view);
    // The clamp can take TopLine back to the lines already shown.
    if (view.TopLine == view.DrawnTopLine) return;
    HideCursor(console);
    Screen& screen = console.Display();
    const int top = view.Window.top + 1;
    const int left = view.Window.left + 1;
    const int bottom = LastTextRow(view.Window);
    const int right = LastTextColumn(view.Window);
    const int first = view.TopLine;
    const int last = first + view.Window.height - 1;
    if (view.DrawnTopLine && first == *view.DrawnTopLine - 1) {
        ShiftRowsDown(screen, top, left, bottom, right, 1);
        DrawLine(console, document, topic, view, lineTable, first);
    } else if (view.DrawnTopLine && first == *view.DrawnTopLine + 1) {
        ShiftRowsUp(screen, top, left, bottom, right, 1);
        DrawLine(console, document, topic, view, lineTable, last);
    } else {
        for (int line = first; line <= last; ++line)
            DrawLine(console, document, topic, view, lineTable, line);
    }
    PlaceScrollThumb(console, topic, view);
}

// Each pass consumes the codes at the front, then writes the characters up to the next code; once
// the text runs out, blanks fill the width in the attribute last set. With width 8, AB, a code
// with 0x1E and CD give AB in the base attribute, then CD and four blanks in 0x1E.
void PrintCodedLine(Console& console, const std::string& text, int width, int baseAttribute) {
    // The console keeps its cursor on the screen.
    const int row = console.CursorRow();
    const int first = console.CursorColumn();
    // Printing would carry on in the next row past the screen's edge.
    const int last = std::min(first + width - 1, kScreenColumns);
    int attribute = baseAttribute & 0xFF;
    std::size_t at = 0;
    for (int column = first; column <= last;) {
        // A code takes no cell; a 0 that ends the line takes a blank, the
        // text's padding, as its attribute byte.
        while (at < text.size() && text[at] == kColourCode) {
            attribute = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : ' ';
            at += 2;
        }
        // After a 0 that ends the line, at is one past the end: find then returns npos, and the
        // substr below needs its start clamped or it would throw.
        const std::size_t runEnd = std::min(text.find(kColourCode, at), text.size());
        const int cells = at < text.size()
                              ? std::min(static_cast<int>(runEnd - at), last - column + 1)
                              : last - column + 1;
        const std::string_view run =
            std::string_view(text).substr(std::min(at, text.size()), cells);
        PutCodedRun(&console.Display().grid.At(row, column), run, cells, attribute);
        at += run.size();
        column += cells;
    }
    console.MoveCursor(row, first);
}

// The flag starts afresh with each call, so a line's first code takes the link colour and its
// second the text colour. The search resumes two bytes on because an attribute byte may itself be
// 0 and must not pass for a code.
std::string RecolourCodes(std::string text, int linkColor, int textColor) {
    bool isLinkCode = true;
    // A 0 that ends the line has no attribute byte to overwrite and stays as it is.
    for (std::size_t code = text.find(kColourCode);
         code != std::string::npos && code + 1 < text.size();
         code = text.find(kColourCode, code + 2)) {
        text[code + 1] = static_cast<char>(isLinkCode ? linkColor : textColor);
        isLinkCode = !isLinkCode;
    }
    return text;
}

void PaintLink(Screen& screen, const ViewerState& view, const LinkEntry& link, int attribute) {
    const int row = ScreenRowOfLine(view, link.LinkLine);
    // Links on lines scrolled out of view give a row outside the text rows; painting them would
    // colour the frame or the screen around it.
    if (row <= view.Window.top || row > LastTextRow(view.Window)) return;
    // From the cell before the link's first character (the frame's edge for a
    // link in the first column) to its last character.
    const int left = view.Window.left + link.LinkColumn;
    const int right = std::min(left + link.LinkLength, LastTextColumn(view.Window));
    PaintRectangle(screen, row, left, row, right, attribute);
}

}  // namespace quol
