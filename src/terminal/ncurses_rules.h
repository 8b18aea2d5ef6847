// The choices the real terminal makes, as small pure functions the tests read
// as tables: colour pairs for PC attributes, the glyph for a CP437 code, the
// terminfo entry without the alternate screen, and a few checks of the
// environment.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/screen.h"

namespace quol::ncrules {

// ANSI colour number of a PC colour 0-7 (PC order blue, green, cyan, red,
// magenta, brown; ANSI order red, green, yellow, blue, magenta, cyan).
int PcToAnsi(int pcColour);

// How a terminal shows colours.
enum class ColorMode {
    Mono,     // no colours: reverse for light backgrounds, bold for bright text
    Eight,    // 8 colours: 63 pairs, bright foregrounds as bold
    Sixteen,  // 16 or more colours, at least 129 pairs: 128 pairs, fg 0-15 x bg 0-7
};
ColorMode ChooseColorMode(bool hasColors, int colors, int pairs);

// A colour pair to set up: init_pair(pair, foreground, background), ANSI numbers.
struct PairSetup {
    short pair;
    short foreground;
    short background;
    bool operator==(const PairSetup&) const = default;
};
std::vector<PairSetup> PairsToSetUp(ColorMode mode);

// How a cell with a PC attribute is drawn.
struct CellLook {
    short pair = 0;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool dim = false;
    bool blank = false;  // the text is invisible (black on black): draw a space
    bool operator==(const CellLook&) const = default;
};
CellLook LookOf(std::uint8_t attribute, ColorMode mode);

// What goes out for a CP437 code: a Unicode character (UTF-8 locale), a
// character of the terminal's line-drawing set (its VT100 letter, as in
// NCURSES_ACS('q') for a horizontal line), or a printable ASCII look-alike.
struct Glyph {
    enum class Kind { Unicode, LineDrawing, Ascii };
    Kind kind;
    char32_t value;
    bool operator==(const Glyph&) const = default;
};
Glyph GlyphOf(std::uint8_t code, bool utf8Locale);
// The printable ASCII character that looks most like a CP437 code.
char AsciiLookAlike(std::uint8_t code);

// The source text of `infocmp -x -1 TERM` without smcup and rmcup, so that
// the program draws on the normal screen and its last screen stays.
std::string WithoutAlternateScreen(std::string_view terminfoSource);

// A TERM value that is safe to hand to infocmp as an argument: 1-64 letters,
// digits and . _ + - , not starting with '-' or '.'.
bool IsSafeTerminalName(std::string_view name);

// ESCDELAY in milliseconds: the environment's value (0-10000, digits only) or 25.
int EscapeDelayMilliseconds(const char* environmentValue);

// The last row (1-25) that shows anything: a visible glyph or a coloured
// background; 0 when the whole grid is blank.
int LastDrawnRow(const ScreenGrid& grid);

// The one-line message shown instead of the grid when the terminal is smaller
// than 80 x 25, cut to the terminal's width.
std::string SmallTerminalMessage(int rows, int columns);

}  // namespace quol::ncrules
