// What the shell's pages share: texts placed at a row and column, the plain
// and the framed screen they start on, the frame and text colours every framed
// page is drawn in, and the key prompt.
#pragma once

#include <string>

#include "app/shell.h"

namespace quol {

struct PlacedText {
    int row;  // 0: the row after the previous text, where its line end left the cursor
    int column;
    std::string text;
};

// Written as glyphs, so that a file or folder name in the text cannot act.
void WriteAt(Console& console, const PlacedText& line);

void SetFrameColours(App& app);
void SetTextColours(App& app);

// A blank screen in colour 7 on 0.
void ClearPlainScreen(Console& console);
// A plain screen with a double frame; the text colours are then set for inside it.
void DrawFramedPage(App& app, int top, int left, int bottom, int right);

// The prompt of every page that waits for one key.
inline constexpr char kKeyPrompt[] = "Press any key to continue";

}  // namespace quol
