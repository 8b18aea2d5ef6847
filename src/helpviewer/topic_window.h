// Drawing the help viewer's topic window: the saved caller's screen, the frame
// with its shadow, marks and scroll bar, the topic lines with their colour
// codes, and single links.
#pragma once

#include <string>
#include <vector>

#include "helpreader/help_document.h"
#include "helpviewer/viewer_state.h"
#include "runtime/console.h"
#include "runtime/screen_routines.h"

namespace quol {

// The whole screen, rows 1-25 x columns 1-80, in its first 2000 cells.
using ScreenBuffer = std::vector<Cell>;
// Indexes 0 to 2000, the buffer the viewer has always declared: the cell after
// the screen's is spare and never written.
constexpr std::size_t kScreenBufferCells = kScreenCells + 1;

void SaveScreen(const Screen& screen, ScreenBuffer& buffer, CursorState& cursor);
// Puts the saved cells back, and with withCursor the cursor's place and shape too.
void RestoreScreen(Screen& screen, const ScreenBuffer& buffer, const CursorState& cursor,
                   bool withCursor);
// Hides the cursor where it stands.
void HideCursor(Console& console);

// The empty window of the loaded topic where the viewer placed it; resets the scroll-bar state.
void DrawTopicFrame(Console& console, const HelpTopic& topic, ViewerState& view);
// Brings the text area up to date with TopLine, clamping it to the topic first.
// A move by one line shifts the rows and draws only the uncovered line.
void DrawTopicLines(Console& console, const HelpDocument& document, const HelpTopic& topic,
                    ViewerState& view, const LineTable& lineTable);
// Prints a line holding colour codes (0 and an attribute byte) at the cursor,
// exactly width cells wide, or up to the screen's right edge.
void PrintCodedLine(Console& console, const std::string& text, int width, int baseAttribute);
// The line with its odd-numbered colour codes set to linkColor and the even ones
// to textColor.
std::string RecolourCodes(std::string text, int linkColor, int textColor);
// The screen row that shows a topic line at the current TopLine.
int ScreenRowOfLine(const ViewerState& view, int line);
// Recolours the cell before the link and its LinkLength characters; nothing
// when the link's line is outside the window's text rows.
void PaintLink(Screen& screen, const ViewerState& view, const LinkEntry& link, int attribute);

}  // namespace quol
