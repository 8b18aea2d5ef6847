/*
 * Places text and prepares the screen for the shell's pages, with DrawFramedPage clearing first
 * because the clear sets its own colours.
 */
#include "app/page_text.h"

namespace quol {

void WriteAt(Console& console, const PlacedText& line) {
    // With row 0 the column is ignored too, as the cursor does not move.
    if (line.row != 0) console.MoveCursor(line.row, line.column);
    console.WriteGlyphLine(line.text);
}

void SetFrameColours(App& app) { app.console.SetColor(app.shell.FrameFg, app.shell.TextBg); }

void SetTextColours(App& app) { app.console.SetColor(app.shell.TextFg, app.shell.TextBg); }

void ClearPlainScreen(Console& console) {
    console.SetColor(7, 0);
    console.ClearScreen();
}

void DrawFramedPage(App& app, int top, int left, int bottom, int right) {
    ClearPlainScreen(app.console);
    SetFrameColours(app);
    DrawDoubleBox(app.console, top, left, bottom, right);
    SetTextColours(app);
}

}  // namespace quol
