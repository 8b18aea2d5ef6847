// The screen writer: from what the terminal shows and the next screen, the
// bytes that make it show the next screen. Pure: no I/O; the capabilities are
// those of the terminal's terminfo entry.
//
// It sends only the cells whose look changes, scrolls a block of rows that
// moved, erases and repeats runs where that is shorter, moves the cursor the
// shortest way the entry offers and changes attributes only where they change.
// Cells show as their CP437 glyphs: Unicode in a UTF-8 locale, else the entry's
// line-drawing set or ASCII look-alikes, so no cell ever sends a control code.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/screen.h"
#include "terminal/screen_motion.h"
#include "terminal/terminal_capabilities.h"

namespace quol {

// The attributes the terminal writes the next character with.
struct Pen {
    int foreground = -1;  // terminal colour number; -1: the terminal's default
    int background = -1;
    bool bold = false, blink = false, reverse = false;
    bool lineDrawing = false;  // the line-drawing set is shifted in
    bool operator==(const Pen&) const = default;
};

// The cursor's look on the terminal: hidden, normal, or very visible (the
// insert cursor where the entry has no shapes).
enum class CursorMode { Hidden, Normal, VeryVisible };

// What the terminal shows, as far as the writer knows.
struct ShownState {
    std::optional<ScreenGrid> grid;  // nullopt: unknown (nothing drawn yet, or drawn over)
    Cursor cursor;                   // where the last update left it
    std::optional<Pen> pen;          // nullopt: unknown
    CursorMode cursorMode = CursorMode::Normal;
    int shapeSent = -1;  // the Ss style last sent; -1: none
};

struct ScreenUpdate {
    std::string bytes;
    ShownState after;
};

ScreenUpdate UpdateScreen(const ShownState& before, const Screen& next,
                          const TerminalCapabilities& caps, const WriterSetup& setup);

// The pen that shows a PC attribute (bits 0-3 foreground, 4-6 background, 7
// blink) on a terminal with this many colours: 16 or more as they are, 8 with
// bold for bright foregrounds, none with reverse for light backgrounds.
Pen PenOf(std::uint8_t attribute, int colors);

// The bytes that give the cursor its visibility and shape; sets them in `after`.
std::string CursorLook(const Cursor& cursor, const ShownState& before,
                       const TerminalCapabilities& caps, ShownState& after);

}  // namespace quol
