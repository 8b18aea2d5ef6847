/*
 * Emulates a strict terminal and checks the screen writer against it. Apply parses output bytes
 * into a grid of cells, with a pen, a cursor, a scrolling region and a held wrap as shared state,
 * and stops with a description at the first byte it does not accept. DrawnDifferences feeds one
 * such terminal the updates for a series of screens and compares the grid with each screen in
 * turn. ScreenMaker builds such screens, a first one and edits of it. Rows and columns count from
 * 0 inside the terminal and from 1 in At and in messages.
 */
#include "support/terminal_oracle.h"

#include <algorithm>
#include <cstdio>

namespace quol::test {
namespace {

constexpr unsigned char kEscape = 0x1B;
// Terminals that hold the wrap agree on a carriage return, an absolute move and
// the next character from there; on a relative move or an erase they do not.
constexpr const char* kFromPendingWrap = " from a pending wrap";
// What a blank shows as its background under reverse: the foreground's colour.
constexpr int kReversed = 1000;

// At least two digits are written, so 7 gives 0x07, while a longer code point such as 0x2550 keeps
// all of its digits.
std::string Hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

// ESC as \E, other control codes as ^X.
std::string Readable(std::string_view bytes) {
    std::string text;
    for (const unsigned char c : bytes) {
        if (c == kEscape) {
            text += "\\E";
        } else if (c < 0x20) {
            text += '^';
            // Adding '@' (0x40) turns a control code into its letter: 0x0E becomes ^N.
            text += static_cast<char>(c + '@');
        } else {
            text += static_cast<char>(c);
        }
    }
    return text;
}

// The VT100's graphics, and the arrows and block the linux console adds to them.
bool IsInLineDrawingSet(unsigned char byte) {
    // Bytes outside these ranges print as themselves even while the line drawing set is selected.
    return (byte >= 0x5F && byte <= 0x7E) ||
           std::string_view("+,-.0").find(static_cast<char>(byte)) != std::string_view::npos;
}

bool IsBlank(const Glyph& glyph) {
    // In the line drawing set the value is a letter of that set, not a character, so it does not
    // count as a space.
    return glyph.kind != Glyph::Kind::LineDrawing && glyph.value == ' ';
}

int ShownBackground(const Pen& pen) {
    // The offset keeps reversed colours apart from plain ones: foreground 7 under reverse gives
    // 1007, which never equals background 7. The default colour, -1, gives 999.
    return pen.reverse ? kReversed + pen.foreground : pen.background;
}

bool SameLook(const Pen& a, const Pen& b) {
    // The pen's lineDrawing flag is left out, since the glyph's kind already carries that.
    return a.foreground == b.foreground && a.background == b.background && a.bold == b.bold &&
           a.blink == b.blink && a.reverse == b.reverse;
}

std::string Described(const Glyph& glyph, const Pen& pen) {
    // Indexed by the kind's number, so the order here must follow the enumerators of Glyph::Kind.
    static constexpr const char* kKinds[] = {"U+", "line drawing ", "ASCII "};
    return kKinds[static_cast<int>(glyph.kind)] + Hex(glyph.value) + " fg " +
           std::to_string(pen.foreground) + " bg " + std::to_string(pen.background) +
           (pen.bold ? " bold" : "") + (pen.blink ? " blink" : "") +
           (pen.reverse ? " reverse" : "");
}

// The glyph a cell code should show as on the entry: its line-drawing letter
// where the entry has one, else the ASCII look-alike, in Unicode with UTF-8.
Glyph WantedGlyph(std::uint8_t code, const TerminalCapabilities& caps, bool utf8) {
    const Glyph glyph = GlyphOf(code, utf8);
    if (glyph.kind != Glyph::Kind::LineDrawing) return glyph;
    // The capability table is indexed by the line drawing letter, and 0 marks a letter the entry
    // lacks; the mask keeps the index below 128.
    if (caps.lineDrawing[glyph.value & 0x7F] != 0) return glyph;
    return {Glyph::Kind::Ascii, static_cast<char32_t>(AsciiLookAlike(code))};
}

bool WantsBlank(Cell cell, const TerminalCapabilities& caps) {
    const std::uint8_t code = CellCharacter(cell);
    // With fewer than 8 colours an attribute whose low seven bits are 0, such as 0x00 or 0x80,
    // wants a blank whatever the character is.
    return code == 0 || code == ' ' || (caps.colors < 8 && (CellAttribute(cell) & 0x7F) == 0);
}

// The pen of an attribute as the entry can show it: without a string for an
// attribute (xterm-mono has no blink), it cannot.
Pen ShowablePen(std::uint8_t attribute, const TerminalCapabilities& caps) {
    Pen pen = PenOf(attribute, caps.colors);
    // A flag is only ever taken away here. Without this step the comparison would ask for an
    // attribute the entry has no bytes to switch on.
    pen.bold = pen.bold && !caps.bold.empty();
    pen.blink = pen.blink && !caps.blink.empty();
    pen.reverse = pen.reverse && !caps.rev.empty();
    return pen;
}

std::optional<std::string> CellDifference(const ShownCell& shown, Cell wanted,
                                          const TerminalCapabilities& caps, bool utf8) {
    const Pen pen = ShowablePen(CellAttribute(wanted), caps);
    // A blank shows nothing of its foreground, bold or blink, so only the background counts. This
    // leaves the writer free to erase cells instead of printing spaces, as long as the background
    // comes out the same.
    if (WantsBlank(wanted, caps)) {
        if (IsBlank(shown.glyph) && ShownBackground(shown.pen) == ShownBackground(pen))
            return std::nullopt;
        return "shows " + Described(shown.glyph, shown.pen) + ", wants a blank on " +
               std::to_string(ShownBackground(pen));
    }
    const Glyph glyph = WantedGlyph(CellCharacter(wanted), caps, utf8);
    // Cells with a visible character must match in glyph, kind included, and in the whole look of
    // the pen.
    if (shown.glyph == glyph && SameLook(shown.pen, pen)) return std::nullopt;
    return "shows " + Described(shown.glyph, shown.pen) + ", wants " + Described(glyph, pen);
}

// Numbers of a control sequence's parameters; -1 for one left out.
std::optional<std::vector<int>> Numbers(std::string_view text) {
    std::vector<int> numbers;
    if (text.empty()) return numbers;
    // An empty text gives no numbers, but "5;;7" gives 5, -1, 7 and "5;" gives 5, -1. When no
    // semicolon is left, min turns npos into the text's size, which ends the loop.
    for (std::size_t start = 0;;) {
        const std::size_t end = std::min(text.find(';', start), text.size());
        const std::string_view piece = text.substr(start, end - start);
        const std::optional<int> number = ParseDigits(piece, 9999);
        // One piece that ParseDigits turns down rejects the whole list.
        if (!piece.empty() && !number) return std::nullopt;
        numbers.push_back(piece.empty() ? -1 : *number);
        if (end == text.size()) return numbers;
        start = end + 1;
    }
}

// Parameter i, with 0 or none taken as the default.
int Argument(const std::vector<int>& numbers, std::size_t i, int fallback) {
    // The -1 of a parameter left out falls under the same test as 0.
    return i < numbers.size() && numbers[i] > 0 ? numbers[i] : fallback;
}

}  // namespace

// The scrolling region ends at the last row to begin with, which is row 24 of 25 counted from 0.
TerminalOracle::TerminalOracle(int rows, int columns, bool utf8, bool bce)
    : rows_(rows), columns_(columns), utf8_(utf8), bce_(bce),
      cells_(static_cast<std::size_t>(rows * columns)), bottom_(rows - 1) {}

const ShownCell& TerminalOracle::At(int row, int column) const {
    // On 80 columns, row 2 column 3 is cell 1 * 80 + 2 = 82.
    return cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
}

// No unfinished sequence is kept between calls, so each call must hold whole escape sequences and
// whole UTF-8 characters. When a fault is returned, the bytes before it have already changed the
// terminal.
std::optional<std::string> TerminalOracle::Apply(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        // One byte is taken unless Escape or the UTF-8 branch says that more belong together.
        std::size_t taken = 1;
        std::optional<std::string> fault;
        if (byte == kEscape) {
            fault = Escape(bytes.substr(at), taken);
        } else if (byte < 0x20 || byte == 0x7F) {
            fault = Control(byte);
        } else if (byte < 0x80) {
            const Charset set = shiftedOut_ ? g1_ : g0_;
            // With line drawing selected, 'q' (0x71) becomes a line drawing glyph, while 'A'
            // (0x41) lies outside the set and stays a plain character.
            const bool drawn = set == Charset::LineDrawing && IsInLineDrawingSet(byte);
            Print({drawn   ? Glyph::Kind::LineDrawing
                   : utf8_ ? Glyph::Kind::Unicode
                           : Glyph::Kind::Ascii,
                   byte});
        } else if (!utf8_) {
            fault = "byte " + Hex(byte) + " without a UTF-8 locale";
        } else {
            const Utf8Character character = DecodeUtf8(bytes.substr(at));
            if (character.kind != Utf8Character::Kind::Valid) {
                fault = "invalid UTF-8";
            } else if (character.codePoint < 0xA0) {
                fault = "the C1 control " + Hex(character.codePoint);
            } else {
                Print({Glyph::Kind::Unicode, character.codePoint});
                taken = character.length;
            }
        }
        if (fault) return "at byte " + std::to_string(at) + ": " + *fault;
        at += taken;
    }
    return std::nullopt;
}

std::optional<std::string> TerminalOracle::Control(unsigned char byte) {
    // Only these two depend on where a held wrap leaves the cursor. A carriage return is accepted
    // and drops the wrap through MoveTo.
    if (wrapPending_ && (byte == '\b' || byte == '\n'))
        return "the control code " + Hex(byte) + kFromPendingWrap;
    switch (byte) {
        case '\a': return std::nullopt;
        // MoveTo clamps, so a backspace in the first column stays there.
        case '\b': MoveTo(row_, column_ - 1); return std::nullopt;
        case '\n': LineFeed(); return std::nullopt;
        case '\r': MoveTo(row_, 0); return std::nullopt;
        // Shift out selects g1_ for the bytes that follow and shift in goes back to g0_; Apply
        // reads the flag for each printable ASCII byte.
        case 0x0E: shiftedOut_ = true; return std::nullopt;
        case 0x0F: shiftedOut_ = false; return std::nullopt;
        default: return "the control code " + Hex(byte);
    }
}

std::optional<std::string> TerminalOracle::Escape(std::string_view bytes, std::size_t& taken) {
    if (bytes.size() < 2) return "ESC at the end";
    // Two bytes is the shortest sequence; the character set and control sequence branches raise
    // the count once they know their end.
    taken = 2;
    switch (bytes[1]) {
        case 'M':
            if (wrapPending_) return std::string("ESC M") + kFromPendingWrap;
            ReverseLineFeed();
            return std::nullopt;
        case 'E':
            // The move to column 0 drops a held wrap first, so unlike ESC M this needs no check
            // for one.
            MoveTo(row_, 0);
            LineFeed();
            return std::nullopt;
        case '(':
        case ')': {
            // Only line drawing ('0') and ASCII ('B') are accepted.
            if (bytes.size() < 3 || (bytes[2] != '0' && bytes[2] != 'B'))
                return "an unknown character set";
            taken = 3;
            (bytes[1] == '(' ? g0_ : g1_) = bytes[2] == '0' ? Charset::LineDrawing : Charset::Ascii;
            return std::nullopt;
        }
        case '[': break;
        default: return "ESC " + Hex(static_cast<unsigned char>(bytes[1]));
    }
    // A control sequence is read in order: an optional '?', digits and semicolons, intermediate
    // bytes, then one final byte. For ESC [12;5H the final byte is at index 6, so 7 bytes are
    // taken.
    std::size_t at = 2;
    const char mark = at < bytes.size() && bytes[at] == '?' ? bytes[at++] : '\0';
    const std::size_t parameters = at;
    while (at < bytes.size() && ((bytes[at] >= '0' && bytes[at] <= '9') || bytes[at] == ';')) ++at;
    const std::string_view numbers = bytes.substr(parameters, at - parameters);
    const std::size_t intermediates = at;
    while (at < bytes.size() && bytes[at] >= 0x20 && bytes[at] <= 0x2F) ++at;
    // A byte above 0x7F fails here whether char is signed or not: as a negative value it is below
    // 0x40, otherwise it is above 0x7E.
    if (at >= bytes.size() || bytes[at] < 0x40 || bytes[at] > 0x7E)
        return "a control sequence without its end";
    taken = at + 1;
    const std::optional<std::vector<int>> parsed = Numbers(numbers);
    if (!parsed) return "parameters " + std::string(numbers);
    return ControlSequence(mark, *parsed, bytes.substr(intermediates, at - intermediates),
                           bytes[at]);
}

std::optional<std::string> TerminalOracle::ControlSequence(char mark,
                                                           const std::vector<int>& numbers,
                                                           std::string_view raw, char final) {
    if (mark == '?') return PrivateMode(numbers, final);
    if (raw == " " && final == 'q') return std::nullopt;  // the cursor's shape
    if (!raw.empty()) return "intermediate bytes before " + std::string(1, final);
    // 'd' is on this list although its row is absolute, because it keeps the column, which a held
    // wrap leaves in doubt. 'H' and 'G' set the column themselves and pass.
    if (wrapPending_ && std::string_view("ABCDdJKX").find(final) != std::string_view::npos)
        return "the control sequence ending in " + std::string(1, final) + kFromPendingWrap;
    // Moves are tried first; false means that the final byte is none of them and the switch below
    // decides.
    if (MovesCursor(numbers, final)) return std::nullopt;
    const int count = Argument(numbers, 0, 1);
    // Unlike a count, an erase mode left out is 0, and an explicit 0 keeps its meaning.
    const int mode = numbers.empty() || numbers[0] < 0 ? 0 : numbers[0];
    switch (final) {
        case 'J': return EraseInDisplay(mode);
        case 'K':
            if (mode > 2) return "erase mode " + std::to_string(mode);
            // Mode 0 erases from the cursor to the row's end, 1 from the row's start through the
            // cursor, 2 the whole row.
            Erase(row_, mode == 0 ? column_ : 0, mode == 1 ? column_ : columns_ - 1);
            return std::nullopt;
        case 'X':
            // Erases in place without moving the cursor, cut at the row's end: 5 cells from column
            // 78 of 80 reach only column 79.
            Erase(row_, column_, std::min(column_ + count - 1, columns_ - 1));
            return std::nullopt;
        case 'b':
            if (!lastGraphic_) return "a repeat before any character";
            // The repeat keeps the glyph's kind, whatever set is selected now, but takes the
            // current pen. It wraps and scrolls just as typed characters would.
            for (int i = 0; i < count; ++i) Print(*lastGraphic_);
            return std::nullopt;
        case 'r':
            // Parameters left out give the whole screen; "5;20" gives rows 4 to 19 counted from 0.
            return SetScrollingRegion(Argument(numbers, 0, 1) - 1, Argument(numbers, 1, rows_) - 1);
        case 'S': ScrollRegion(count); return std::nullopt;
        case 'T': ScrollRegion(-count); return std::nullopt;
        case 'm': return Rendition(numbers);
        default: return "the control sequence ending in " + std::string(1, final);
    }
}

// Each move goes through MoveTo, so it stops at the screen's edges and drops a held wrap.
bool TerminalOracle::MovesCursor(const std::vector<int>& numbers, char final) {
    const int count = Argument(numbers, 0, 1);
    switch (final) {
        case 'H': MoveTo(count - 1, Argument(numbers, 1, 1) - 1); return true;
        // Up and down stop at the scrolling region's edge when they start inside it.
        case 'A': MoveTo(std::max(row_ - count, row_ >= top_ ? top_ : 0), column_); return true;
        case 'B':
            // With a region of rows 4 to 19, going down 5 from row 18 stops at 19, while from row
            // 21, below the region, it stops at the last row, 24.
            MoveTo(std::min(row_ + count, row_ <= bottom_ ? bottom_ : rows_ - 1), column_);
            return true;
        case 'C': MoveTo(row_, column_ + count); return true;
        case 'D': MoveTo(row_, column_ - count); return true;
        case 'G': MoveTo(row_, count - 1); return true;
        case 'd': MoveTo(count - 1, column_); return true;
        default: return false;
    }
}

std::optional<std::string> TerminalOracle::EraseInDisplay(int mode) {
    if (mode > 2) return "erase mode " + std::to_string(mode);
    for (int row = 0; row < rows_; ++row) {
        // Whole rows are erased here and the cursor's own row in part afterwards. In mode 0 with
        // the cursor at row 10 column 5, rows 11 and on go whole, then row 10 from column 5.
        const bool whole = mode == 2 || (mode == 0 && row > row_) || (mode == 1 && row < row_);
        if (whole) Erase(row, 0, columns_ - 1);
    }
    if (mode == 0) Erase(row_, column_, columns_ - 1);
    if (mode == 1) Erase(row_, 0, column_);
    return std::nullopt;
}

std::optional<std::string> TerminalOracle::SetScrollingRegion(int top, int bottom) {
    // A region needs at least two rows and must end on the screen; a refused one leaves the old
    // region and cursor in place.
    if (top >= bottom || bottom >= rows_) {
        return "a scrolling region of rows " + std::to_string(top + 1) + " to " +
               std::to_string(bottom + 1);
    }
    top_ = top;
    bottom_ = bottom;
    // Setting the region also sends the cursor home, so the writer must place it again.
    MoveTo(0, 0);
    return std::nullopt;
}

std::optional<std::string> TerminalOracle::Rendition(const std::vector<int>& numbers) {
    // A bare ESC [m means a reset; the loop has nothing to do then.
    if (numbers.empty()) pen_ = Pen{};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // A number left out counts as 0, so ESC [;1m resets the pen and then turns bold on.
        const int n = std::max(numbers[i], 0);
        if (n == 38 || n == 48) {
            // Only the indexed form is taken: 38;5;208 sets the foreground to 208.
            if (i + 2 >= numbers.size() || numbers[i + 1] != 5 || numbers[i + 2] < 0 ||
                numbers[i + 2] > 255)
                return "an extended colour without its number";
            (n == 38 ? pen_.foreground : pen_.background) = numbers[i + 2];
            // Skips the 5 and the colour number, which would otherwise be read as renditions of
            // their own (5 as blink).
            i += 2;
        } else if (n == 0) {
            pen_ = Pen{};
        } else if (n == 1 || n == 5 || n == 7) {
            (n == 1 ? pen_.bold : n == 5 ? pen_.blink : pen_.reverse) = true;
        } else if (n == 22) {
            pen_.bold = false;
        } else if (n == 25 || n == 27) {
            (n == 25 ? pen_.blink : pen_.reverse) = false;
        } else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) {
            // 34 gives colour 4 and its bright partner 94 gives 12.
            pen_.foreground = n >= 90 ? n - 90 + 8 : n - 30;
        } else if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107)) {
            pen_.background = n >= 100 ? n - 100 + 8 : n - 40;
        } else if (n == 39 || n == 49) {
            (n == 39 ? pen_.foreground : pen_.background) = -1;
        } else {
            return "the rendition " + std::to_string(n);
        }
    }
    return std::nullopt;
}

std::optional<std::string> TerminalOracle::PrivateMode(const std::vector<int>& numbers,
                                                       char final) {
    if (final == 'c') return std::nullopt;  // the linux console's cursor shape
    if (final != 'h' && final != 'l')
        return "the private sequence ending in " + std::string(1, final);
    for (const int mode : numbers) {
        if (mode == 7) {
            // Print reads this flag when it fills the last column: 'h' turns wrapping on, 'l'
            // turns it off.
            autoWrap_ = final == 'h';
        } else if (mode != 12 && mode != 25) {  // the cursor's blinking and visibility
            return "the private mode " + std::to_string(mode);
        }
    }
    return std::nullopt;
}

void TerminalOracle::Print(Glyph glyph) {
    // The held wrap is carried out only now, before the glyph is placed. At the region's last row
    // the line feed scrolls, so a character after a full last row moves the rows up.
    if (wrapPending_) {
        wrapPending_ = false;
        column_ = 0;
        LineFeed();
    }
    ShownCell& cell = Cell0(row_, column_);
    cell.glyph = glyph;
    cell.pen = pen_;
    // Line drawing is told by the glyph's kind, so the stored pen does not repeat it.
    cell.pen.lineDrawing = false;
    lastGraphic_ = glyph;
    // Every entry here holds the wrap after the last column until the next character.
    if (column_ < columns_ - 1) {
        ++column_;
    } else {
        // The cursor stays on the last column. With wrapping off nothing is held, and the next
        // character overwrites the same cell.
        wrapPending_ = autoWrap_;
    }
}

void TerminalOracle::LineFeed() {
    wrapPending_ = false;
    // Only the region's last row scrolls. Below the region the cursor goes down to the screen's
    // last row and then stays there; the column never changes.
    if (row_ == bottom_) {
        ScrollRegion(1);
    } else if (row_ < rows_ - 1) {
        ++row_;
    }
}

void TerminalOracle::ReverseLineFeed() {
    wrapPending_ = false;
    // The mirror of LineFeed: the region's first row scrolls down, and above the region the cursor
    // stops at row 0.
    if (row_ == top_) {
        ScrollRegion(-1);
    } else if (row_ > 0) {
        --row_;
    }
}

void TerminalOracle::ScrollRegion(int count) {
    const int height = bottom_ - top_ + 1;
    // Positive counts move the content up, negative ones down. A count of the region's height or
    // more clears it all, and the clamp keeps huge counts from a sequence within that.
    const int shift = std::clamp(count, -height, height);
    // Rows are copied from this snapshot, because a downward scroll in the grid itself would read
    // rows it had already overwritten.
    std::vector<ShownCell> rows(cells_.begin() + top_ * columns_,
                                cells_.begin() + (bottom_ + 1) * columns_);
    for (int row = top_; row <= bottom_; ++row) {
        const int from = row + shift;
        // Rows with no source inside the region are erased. Scrolling rows 0 to 24 up by 1 fills
        // row 0 from row 1 and erases row 24.
        if (from < top_ || from > bottom_) {
            Erase(row, 0, columns_ - 1);
            continue;
        }
        std::copy_n(rows.begin() + (from - top_) * columns_, columns_,
                    cells_.begin() + row * columns_);
    }
}

// Both columns are included. The cursor stays, but a held wrap is dropped.
void TerminalOracle::Erase(int row, int firstColumn, int lastColumn) {
    wrapPending_ = false;
    ShownCell blank;
    blank.glyph = {utf8_ ? Glyph::Kind::Unicode : Glyph::Kind::Ascii, ' '};
    // With bce an erased cell takes the pen's background, otherwise the default one. Bold, blink
    // and reverse never carry over, so a writer that erases under reverse gets a plain blank.
    if (bce_) blank.pen.background = pen_.background;
    for (int column = firstColumn; column <= lastColumn; ++column) Cell0(row, column) = blank;
}

void TerminalOracle::MoveTo(int row, int column) {
    row_ = std::clamp(row, 0, rows_ - 1);
    column_ = std::clamp(column, 0, columns_ - 1);
    wrapPending_ = false;
}

std::vector<std::string> ShownDifferences(const TerminalOracle& terminal, const Screen& wanted,
                                          const TerminalCapabilities& caps, bool utf8,
                                          std::size_t limit) {
    std::vector<std::string> differences;
    for (int row = 1; row <= terminal.Rows(); ++row) {
        // The limit bounds the cell differences only; the cursor's may come on top of them.
        for (int column = 1; column <= terminal.Columns() && differences.size() < limit; ++column) {
            const ShownCell& shown = terminal.At(row, column);
            const bool onScreen = row <= kScreenRows && column <= kScreenColumns;
            std::optional<std::string> difference;
            if (onScreen) {
                // A terminal may be larger than the screen. Cells outside it must be blank, but
                // their background is not looked at.
                difference = CellDifference(shown, wanted.grid.At(row, column), caps, utf8);
            } else if (!IsBlank(shown.glyph)) {
                difference = "off the screen shows " + Described(shown.glyph, shown.pen);
            }
            if (difference) {
                differences.push_back("row " + std::to_string(row) + " column " +
                                      std::to_string(column) + " " + *difference);
            }
        }
    }
    // The wanted cursor may stand past the last column; it is then expected on the last one, where
    // a real cursor can be. Its visibility and shape are not compared.
    const Position cursor{std::clamp(wanted.cursor.row, 1, kScreenRows) - 1,
                          std::clamp(wanted.cursor.column, 1, kScreenColumns) - 1};
    if (terminal.CursorAt() != cursor) {
        differences.push_back("the cursor at row " + std::to_string(terminal.CursorAt().row + 1) +
                              " column " + std::to_string(terminal.CursorAt().column + 1) +
                              ", wanted at row " + std::to_string(cursor.row + 1) + " column " +
                              std::to_string(cursor.column + 1));
    }
    return differences;
}

std::string OracleTerminal::Name() const {
    // Gives names such as "xterm-256color UTF-8 25x80" or "linux 25x80".
    return std::string(entry) + (utf8 ? " UTF-8 " : " ") + std::to_string(rows) + "x" +
           std::to_string(columns);
}

const std::vector<OracleTerminal>& OracleTerminals() {
    // Sizes above 25x80 bring in cells off the screen, which must stay blank, and the UTF-8 flag
    // varies within one entry to compare both ways of writing glyphs.
    static const std::vector<OracleTerminal> terminals = {
        {"xterm-256color", true, 25, 80},  {"xterm-256color", false, 25, 80},
        {"xterm-256color", true, 30, 100}, {"linux", false, 25, 80},
        {"linux", true, 25, 80},           {"vt100", false, 25, 80},
        {"vt100", false, 30, 132},         {"xterm-mono", true, 25, 80},
    };
    return terminals;
}

std::vector<std::string> DrawnDifferences(const TerminalCapabilities& caps,
                                          const WriterSetup& setup,
                                          const std::vector<Screen>& screens) {
    TerminalOracle terminal(setup.rows, setup.columns, setup.utf8, caps.bce);
    // The entry's enacs string goes first, before any update, and must itself be made of bytes the
    // terminal accepts.
    if (const std::optional<std::string> fault = terminal.Apply(caps.enacs))
        return {"enacs " + *fault};
    ShownState shown;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const ScreenUpdate update = UpdateScreen(shown, screens[i], caps, setup);
        std::vector<std::string> found;
        // After a fault the rest of the bytes were not applied, so comparing the cells would only
        // report the consequences.
        if (const std::optional<std::string> fault = terminal.Apply(update.bytes)) {
            found.push_back(*fault);
        } else {
            found = ShownDifferences(terminal, screens[i], caps, setup.utf8);
        }
        if (!found.empty()) {
            // Work stops at the first screen that differs, and the result then starts with its
            // number and ends with its bytes. An empty result means that every screen matched.
            found.insert(found.begin(), "screen " + std::to_string(i + 1) + " of " +
                                            std::to_string(screens.size()));
            found.push_back("its bytes: " + Readable(update.bytes));
            return found;
        }
        // The next update starts from what the writer believes is shown, while the terminal keeps
        // what really is. A wrong belief therefore comes out as a difference on a later screen.
        shown = update.after;
    }
    return {};
}

std::uint8_t ScreenMaker::Code() {
    static constexpr std::uint8_t kFrames[] = {0xC4, 0xB3, 0xCD, 0xBA, 0xC9, 0xBB,
                                               0xC8, 0xBC, 0xDA, 0xBF, 0xB0, 0xDB};
    // Blanks, letters and frame pieces get six of the eight cases, so that they turn up often; the
    // last two take any byte from next_.
    switch (Below(8)) {
        case 0: return ' ';
        case 1: return 0;
        case 2: return static_cast<std::uint8_t>('A' + Below(26));
        case 3: return static_cast<std::uint8_t>('a' + Below(26));
        // The elements are one byte each, so sizeof is their number, and Below must return less
        // than its argument.
        case 4: return kFrames[Below(sizeof kFrames)];
        case 5: return 255;
        default: return next_();
    }
}

std::uint8_t ScreenMaker::Attribute() {
    static constexpr std::uint8_t kCommon[] = {0x07, 0x1F, 0x70, 0x00, 0x4E, 0x17, 0x0F, 0x80};
    // One attribute in three is any byte. The common ones include 0x00 and 0x80, which want a
    // blank on entries with few colours.
    return Below(3) == 0 ? next_() : kCommon[Below(sizeof kCommon)];
}

void ScreenMaker::Runs(Screen& screen, int firstCell, int lastCell) {
    // Cells are numbered from 0 row after row, lastCell included, so a run may cross into the next
    // row. A run of 30 from cell 1990 with lastCell 1999 ends after 10 cells.
    for (int cell = firstCell; cell <= lastCell;) {
        const int length = 1 + Below(60);
        const Cell value = MakeCell(Code(), Attribute());
        for (int end = std::min(cell + length, lastCell + 1); cell < end; ++cell) {
            screen.grid.Cells()[static_cast<std::size_t>(cell)] = value;
        }
    }
}

void ScreenMaker::MoveRows(Screen& screen) {
    const int top = 1 + Below(kScreenRows);
    // The range can be a single row but never passes the last one: from top 20 of 25, bottom is 20
    // to 25.
    const int bottom = top + Below(kScreenRows - top + 1);
    const int count = 1 + Below(bottom - top + 1);
    const bool up = Below(2) == 0;
    // Rows are read from this copy, since moving down in place would read rows already replaced.
    const ScreenGrid before = screen.grid;
    const Cell blank = MakeCell(' ', Attribute());
    for (int row = top; row <= bottom; ++row) {
        // Rows whose source lies outside the range become blank, the same result as a scroll of
        // that region. A count equal to its height blanks it all.
        const int from = up ? row + count : row - count;
        for (int column = 1; column <= kScreenColumns; ++column) {
            screen.grid.At(row, column) =
                from >= top && from <= bottom ? before.At(from, column) : blank;
        }
    }
}

void ScreenMaker::PlaceCursor(Screen& screen) {
    screen.cursor.row = 1 + Below(kScreenRows);
    // The column may reach kPendingWrapColumn, which tests how the writer places a cursor past the
    // last column; ShownDifferences clamps it.
    screen.cursor.column = 1 + Below(kPendingWrapColumn);
    screen.cursor.visible = Below(4) != 0;
    screen.cursor.shape = Below(4) == 0 ? CursorShape::Insert : CursorShape::Normal;
}

Screen ScreenMaker::First() {
    Screen screen;
    Runs(screen, 0, kScreenCells - 1);
    PlaceCursor(screen);
    return screen;
}

Screen ScreenMaker::Edited(const Screen& from) {
    Screen screen = from;
    // One to four edits, each applied on top of the last, so they may overlap or even leave a cell
    // as it was.
    for (int edits = 1 + Below(4); edits > 0; --edits) {
        const int start = Below(kScreenCells);
        // A stretch covers at most 240 cells, three rows of 80, and is cut at the screen's last
        // cell.
        const int last = std::min(start + Below(240), kScreenCells - 1);
        switch (Below(5)) {
            case 0: MoveRows(screen); break;
            case 1: Runs(screen, start, last); break;
            case 2: {
                const std::uint8_t attribute = Attribute();
                for (int cell = start; cell <= last; ++cell) {
                    Cell& value = screen.grid.Cells()[static_cast<std::size_t>(cell)];
                    // Only the attribute changes here, so the writer has to redraw characters that
                    // are themselves the same.
                    value = MakeCell(CellCharacter(value), attribute);
                }
                break;
            }
            case 3: {
                const Cell blank = MakeCell(' ', Attribute());
                // The division rounds down to the start of the row: cell 170 gives 160, and
                // everything from there to the screen's end becomes blank.
                std::fill(screen.grid.Cells().begin() + start / kScreenColumns * kScreenColumns,
                          screen.grid.Cells().end(), blank);
                break;
            }
            default:
                // A single changed cell, the smallest update there is.
                screen.grid.Cells()[static_cast<std::size_t>(start)] =
                    MakeCell(Code(), Attribute());
        }
    }
    // The cursor is placed anew after the edits rather than kept from the screen before.
    PlaceCursor(screen);
    return screen;
}

}  // namespace quol::test
