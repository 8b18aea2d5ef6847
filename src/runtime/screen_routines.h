// Direct routines on the screen's cells, below the console: frames, rectangles,
// printing without moving the cursor, row shifts and the cursor state.
// They check nothing; callers keep rectangles on the screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/screen.h"

namespace quol {

// Attribute 255: write characters only, keep every cell's attribute.
constexpr int kKeepAttribute = 255;

// Shape word (high byte first scan line, low byte last, 0x2000 hides the cursor)
// and position word (high byte row, low byte column, both 0-based).
struct CursorState {
    std::uint16_t shape = 0;
    std::uint16_t position = 0;
    bool operator==(const CursorState&) const = default;
};

void DrawFrame(Screen& screen, int top, int left, int bottom, int right, int style, int attribute);
void ClearRectangle(Screen& screen, int top, int left, int bottom, int right, int attribute);
void PaintRectangle(Screen& screen, int top, int left, int bottom, int right, int attribute);
void PrintAtCursor(Screen& screen, const std::string& text, int attribute);
void SaveRectangle(const Screen& screen, int top, int left, int bottom, int right,
                   std::vector<Cell>& buffer);
void RestoreRectangle(Screen& screen, int top, int left, int bottom, int right,
                      const std::vector<Cell>& buffer);
void ShiftRowsDown(Screen& screen, int top, int left, int bottom, int right, int count);
void ShiftRowsUp(Screen& screen, int top, int left, int bottom, int right, int count);
CursorState GetCursorState(const Screen& screen);
void SetCursorState(Screen& screen, CursorState state);

}  // namespace quol
