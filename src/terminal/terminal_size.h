// The terminal's size and what is shown while it is too small: pure rules.
#pragma once

#include <string>
#include <vector>

#include "runtime/screen.h"

namespace quol {

struct TerminalSize {
    int rows = kScreenRows;
    int columns = kScreenColumns;
    bool assumed = false;  // nothing told the size: 80 x 25 taken
    bool TooSmall() const { return rows < kScreenRows || columns < kScreenColumns; }
};

// The size from what the terminal reports (0 x 0 when it does not know, as
// serial lines do), else LINES and COLUMNS, else the entry's size when the
// screen fits in it; else 80 x 25 is assumed.
TerminalSize ChooseSize(int reportedRows, int reportedColumns, const char* linesVariable,
                        const char* columnsVariable, int entryRows, int entryColumns);

// The lines shown instead of the grid on a terminal smaller than 80 x 25, each
// cut to its width, as many as it has rows.
std::vector<std::string> SmallTerminalNotice(int rows, int columns);

// What the end says below the last screen when the size was assumed.
std::string AssumedSizeNote();

// The last row (1-25) that shows anything: a visible glyph or a coloured
// background; 0 when the whole grid is blank.
int LastDrawnRow(const ScreenGrid& grid);

}  // namespace quol
