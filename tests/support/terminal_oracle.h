// A small terminal for checking the screen writer by what a terminal shows
// rather than by its bytes: it applies bytes to a grid as the four entries
// the tests use (xterm-256color, linux, vt100, xterm-mono) take them, and
// tells where the grid does not look like the screen wanted. It knows only the sequences those
// entries define; any other byte is a finding, not something to skip, and so is
// a relative move or an erase from a pending wrap, which terminals that hold
// the wrap take differently.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/screen.h"
#include "terminal/glyphs.h"
#include "terminal/screen_writer.h"
#include "terminal/terminal_capabilities.h"

namespace quol::test {

// The capabilities of a terminfo entry by name; throws when it is not installed.
TerminalCapabilities EntryNamed(const char* name);

struct ShownCell {
    Glyph glyph{Glyph::Kind::Ascii, ' '};
    Pen pen;  // lineDrawing unused: the glyph's kind tells the set it came from
};

class TerminalOracle {
public:
    // bce: erasing and scrolling fill cells with the current background.
    TerminalOracle(int rows, int columns, bool utf8, bool bce);

    // Applies the bytes; at the first one the terminal would not take as
    // these entries define it, stops and says why.
    std::optional<std::string> Apply(std::string_view bytes);

    // 1-based.
    const ShownCell& At(int row, int column) const;
    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    // 0-based, as the writer's Position.
    Position CursorAt() const { return {row_, column_}; }

private:
    enum class Charset { Ascii, LineDrawing };

    std::optional<std::string> Control(unsigned char byte);
    // The bytes from an ESC on; how many it took, or a reason.
    std::optional<std::string> Escape(std::string_view bytes, std::size_t& taken);
    std::optional<std::string> ControlSequence(char mark, const std::vector<int>& numbers,
                                               std::string_view raw, char final);
    bool MovesCursor(const std::vector<int>& numbers, char final);
    std::optional<std::string> EraseInDisplay(int mode);
    std::optional<std::string> SetScrollingRegion(int top, int bottom);  // 0-based
    std::optional<std::string> Rendition(const std::vector<int>& numbers);
    std::optional<std::string> PrivateMode(const std::vector<int>& numbers, char final);
    void Print(Glyph glyph);
    void LineFeed();
    void ReverseLineFeed();
    void ScrollRegion(int count);  // up when positive, down when negative
    // 0-based, inclusive; ends a pending wrap.
    void Erase(int row, int firstColumn, int lastColumn);
    ShownCell& Cell0(int row, int column) {
        return cells_[static_cast<std::size_t>(row * columns_ + column)];
    }
    void MoveTo(int row, int column);

    int rows_, columns_;
    bool utf8_, bce_;
    std::vector<ShownCell> cells_;
    int row_ = 0, column_ = 0;
    bool wrapPending_ = false;
    bool autoWrap_ = true;
    int top_ = 0, bottom_;
    Charset g0_ = Charset::Ascii, g1_ = Charset::Ascii;
    bool shiftedOut_ = false;
    Pen pen_;
    std::optional<Glyph> lastGraphic_;
};

// Where the terminal does not show the screen (drawn in its top-left 25 x 80
// cells, the rest blank): each cell whose look differs, at most `limit` of
// them, and the cursor when it stands elsewhere. A blank shows only its
// background; without colours black on black can only show as a blank.
std::vector<std::string> ShownDifferences(const TerminalOracle& terminal, const Screen& wanted,
                                          const TerminalCapabilities& caps, bool utf8,
                                          std::size_t limit = 5);

// A terminal the oracle plays: an entry in a locale, of a size.
struct OracleTerminal {
    const char* entry;
    bool utf8;
    int rows, columns;
    std::string Name() const;
};
// Each entry with and without a UTF-8 locale, of the screen's size and larger.
const std::vector<OracleTerminal>& OracleTerminals();

// Draws the screens one after another on a terminal of the setup's size, from
// nothing shown, as the real terminal does once it has sent enacs. Empty when
// the terminal ends up showing each of them; else what went wrong at the first
// one it does not show, the bytes of that update last.
std::vector<std::string> DrawnDifferences(const TerminalCapabilities& caps,
                                          const WriterSetup& setup,
                                          const std::vector<Screen>& screens);

// Screens made from a stream of bytes, so that a fuzzer's input and a seeded
// generator make them alike: a first screen of runs of cells, and screens made
// from another by the edits screens see (rows moved, runs rewritten, repainted
// or blanked to the bottom, a cell changed), each with a cursor of its own.
class ScreenMaker {
public:
    explicit ScreenMaker(std::function<std::uint8_t()> next) : next_(std::move(next)) {}
    Screen First();
    Screen Edited(const Screen& from);

private:
    int Below(int limit) { return next_() % limit; }
    std::uint8_t Code();
    std::uint8_t Attribute();
    void Runs(Screen& screen, int firstCell, int lastCell);
    void MoveRows(Screen& screen);
    void PlaceCursor(Screen& screen);

    std::function<std::uint8_t()> next_;
};

}  // namespace quol::test
