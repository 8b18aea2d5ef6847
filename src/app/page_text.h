// What the shell's pages share: texts placed at a row and column, and the
// frame and text colours every framed page is drawn in.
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

}  // namespace quol
