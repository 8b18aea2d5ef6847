#include "terminal/screen_writer.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "terminal/glyphs.h"
#include "terminal/screen_scroll.h"

namespace quol {
namespace {

constexpr int kUnknownCell = -1;
// Runs shorter than this are written out rather than erased or repeated.
constexpr int kShortestRun = 5;
// The longest gap of unchanged cells that is written again rather than skipped.
constexpr int kLongestRewrittenGap = 8;
// A blank's look as a cell: its BlankLook as the attribute of character 0,
// which only blanks have, so that it is unlike any other cell's own look and a
// look takes 16 bits.
Cell BlankCellLook(std::int16_t blankLook) {
    return MakeCell(0, static_cast<std::uint8_t>(blankLook));
}
// A pen key's bits beside the attribute: a blank, a glyph of the line-drawing set.
constexpr int kBlankKey = 0x100, kLineDrawingKey = 0x200;

// The two palettes swap the red and blue bits: PC 1 (blue) becomes 4 and PC 4 (red) becomes 1. The
// mask drops the intensity bit, which PenOf handles by itself.
int PcToAnsi(int pcColour) {
    static constexpr std::array<int, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
    return kAnsi[static_cast<std::size_t>(pcColour & 7)];
}

bool IsBlankCode(std::uint8_t code) { return code == 0 || code == ' '; }

// Whether the terminal's pen goes from one to the other only through a reset:
// a flag turned off, or a colour back to the terminal's default.
bool TakesReset(const Pen& from, const Pen& to) {
    const auto off = [](bool then, bool now) { return then && !now; };
    return off(from.bold, to.bold) || off(from.blink, to.blink) || off(from.reverse, to.reverse) ||
           (to.foreground == -1 && from.foreground != -1) ||
           (to.background == -1 && from.background != -1);
}

// setaf or setab filled in for a colour, kept from one update to the next:
// the entry stays the same, and tparm, which reads the string anew on every
// call, costs more than a small update's cells. Kept afresh once more strings
// than the 16 colours of a PC attribute each way have been asked for.
std::string KeptColour(const std::string& capability, int colour) {
    struct Kept {
        std::string capability;
        int colour;
        std::string filled;
    };
    static std::vector<Kept> kept;
    for (const Kept& one : kept)
        if (one.colour == colour && one.capability == capability) return one.filled;
    if (kept.size() == 2 * 16) kept.clear();
    kept.push_back(Kept{capability, colour, Parameterized(capability, colour)});
    return kept.back().filled;
}

// The bytes of a glyph (at most three in UTF-8), and whether they are in the line-drawing set.
struct GlyphText {
    std::array<char, 4> bytes{};
    std::uint8_t size = 0;
    bool lineDrawing = false;
    std::string_view View() const { return {bytes.data(), size}; }
};

// What the passes of one update look up for every cell, worked out once: the
// glyph, pen and colour strings of each code and attribute that occurs, how
// each attribute's blanks look, the cursor motions' sizes, and for each cell
// of the next screen its glyph, look and pen key.
class Looks {
public:
    Looks(const TerminalCapabilities& caps, const WriterSetup& setup, const ScreenGrid& next)
        : caps_(caps), utf8_(setup.utf8), motions_(caps) {
        for (int attribute = 0; attribute < 256; ++attribute) {
            // Without colours, black on black shows as a blank whatever the character.
            blankAttributes_[static_cast<std::size_t>(attribute)] =
                caps.colors < 8 && (attribute & 0x7F) == 0;
        }
        blankLooks_.fill(kLookNotWorkedOut);
        for (std::size_t rowStart = 0; rowStart < next.Cells().size(); rowStart += kScreenColumns) {
            for (std::size_t i = rowStart; i < rowStart + kScreenColumns; ++i) {
                const Cell cell = next.Cells()[i];
                // Most cells of a row's runs, blanks above all, are the cell
                // before again: they take its looks, and go on its run.
                if (i != rowStart && cell == next.Cells()[i - 1]) TakeCellBefore(i);
                else WorkOutCell(i, cell, i == rowStart ? 0 : nextTolls_[i - 1]);
            }
        }
    }

    bool Blank(Cell cell) const {
        return IsBlankCode(CellCharacter(cell)) || blankAttributes_[CellAttribute(cell)];
    }
    // What a blank of the cell's attribute looks like: its background, reversed or not.
    // Worked out for the attributes that occur.
    std::int16_t BlankLook(Cell cell) {
        std::int16_t& look = blankLooks_[CellAttribute(cell)];
        if (look == kLookNotWorkedOut) {
            const Pen& pen = PenOfAttribute(CellAttribute(cell));
            look = static_cast<std::int16_t>((pen.background + 1) * 2 + (pen.reverse ? 1 : 0));
        }
        return look;
    }
    // Equal for two cells that look alike: the same, or blanks on the same
    // background; -1 for a cell not known, which looks like none.
    std::int32_t LookOf(int cell) {
        if (cell < 0) return -1;
        const auto known = static_cast<Cell>(cell);
        return Blank(known) ? BlankCellLook(BlankLook(known)) : known;
    }

    // Of the next screen's cell at a CellIndex: the glyph it shows (a blank's
    // is a space), its LookOf, and a key equal for cells that take one pen:
    // their attribute, blankness and set.
    const GlyphText& NextGlyph(int index) const {
        return *glyphs_[nextGlyphCodes_[static_cast<std::size_t>(index)]];
    }
    std::int32_t NextLook(int index) const { return nextLooks_[static_cast<std::size_t>(index)]; }
    int NextPenKey(int index) const { return nextPenKeys_[static_cast<std::size_t>(index)]; }
    // The bytes of its glyph; 0 for a blank.
    std::uint8_t NextGlyphSize(int index) const {
        return nextTolls_[static_cast<std::size_t>(index)];
    }
    // The first of the rows at the bottom of the next screen whose cells all
    // look like its last row's first (26 when none): the same for every pass.
    int FirstOfRowsLikeTheLastCell() {
        if (rowsLikeTheLastCellFrom_ != 0) return rowsLikeTheLastCellFrom_;
        const Cell look = nextLooks_[static_cast<std::size_t>(kScreenCells - kScreenColumns)];
        int first = kScreenRows + 1;
        for (int row = kScreenRows; row >= 1; --row) {
            const auto start = nextLooks_.begin() + (row - 1) * kScreenColumns;
            if (!std::all_of(start, start + kScreenColumns,
                             [&](Cell cell) { return cell == look; }))
                break;
            first = row;
        }
        return rowsLikeTheLastCellFrom_ = first;
    }
    // Their sum over the next screen, and the runs of glyphs there.
    std::size_t GlyphBytes() const { return glyphBytes_; }
    std::size_t GlyphRuns() const { return glyphRuns_; }

    const CursorMotions& Motions() const { return motions_; }

    const GlyphText& TextOf(std::uint8_t code) {
        std::optional<GlyphText>& glyph = glyphs_[code];
        if (!glyph) glyph = GlyphTextOf(code);
        return *glyph;
    }

    const Pen& PenOfAttribute(std::uint8_t attribute) {
        std::optional<Pen>& pen = pens_[attribute];
        if (!pen) pen = PenOf(attribute, caps_.colors);
        return *pen;
    }

    // setaf or setab for a colour, looked up once an update for each of the 16
    // a PC attribute gives.
    // The string stays as it is until the next call.
    const std::string& Colour(bool foreground, int colour) {
        const std::string& capability = foreground ? caps_.setaf : caps_.setab;
        KeptColours& kept = foreground ? foregrounds_ : backgrounds_;
        if (colour < 0 || colour >= static_cast<int>(kept.size()))
            return otherColour_ = Parameterized(capability, colour);
        std::optional<std::string>& filled = kept[static_cast<std::size_t>(colour)];
        if (!filled) filled = KeptColour(capability, colour);
        return *filled;
    }

private:
    // The cell's glyph, look, pen key and toll, after a cell of toll `tollBefore` in its row.
    void WorkOutCell(std::size_t i, Cell cell, std::uint8_t tollBefore) {
        const std::uint8_t attribute = CellAttribute(cell);
        const bool blank = IsBlankCode(CellCharacter(cell)) || blankAttributes_[attribute];
        const std::uint8_t code = blank ? ' ' : CellCharacter(cell);
        const GlyphText& glyph = TextOf(code);
        nextGlyphCodes_[i] = code;
        nextLooks_[i] = blank ? BlankCellLook(BlankLook(cell)) : cell;
        nextPenKeys_[i] = static_cast<std::int16_t>(attribute | (blank ? kBlankKey : 0) |
                                                    (glyph.lineDrawing ? kLineDrawingKey : 0));
        const std::uint8_t size = blank ? 0 : glyph.size;
        nextTolls_[i] = size;
        glyphBytes_ += size;
        glyphRuns_ += (size != 0) & (tollBefore == 0);
    }

    void TakeCellBefore(std::size_t i) {
        nextGlyphCodes_[i] = nextGlyphCodes_[i - 1];
        nextLooks_[i] = nextLooks_[i - 1];
        nextPenKeys_[i] = nextPenKeys_[i - 1];
        nextTolls_[i] = nextTolls_[i - 1];
        glyphBytes_ += nextTolls_[i];
    }

    GlyphText GlyphTextOf(std::uint8_t code) const {
        const Glyph glyph = GlyphOf(code, utf8_);
        GlyphText text;
        std::string bytes;
        if (glyph.kind == Glyph::Kind::Unicode) {
            AppendUtf8(bytes, glyph.value);
        } else if (glyph.kind == Glyph::Kind::LineDrawing &&
                   caps_.lineDrawing[glyph.value & 0x7F] != 0) {
            text.lineDrawing = true;
            bytes += caps_.lineDrawing[glyph.value & 0x7F];
        } else {
            bytes += glyph.kind == Glyph::Kind::Ascii ? static_cast<char>(glyph.value)
                                                      : AsciiLookAlike(code);
        }
        text.size = static_cast<std::uint8_t>(std::min(bytes.size(), text.bytes.size()));
        std::copy_n(bytes.begin(), text.size, text.bytes.begin());
        return text;
    }

    using KeptColours = std::array<std::optional<std::string>, 16>;
    const TerminalCapabilities& caps_;
    bool utf8_;
    CursorMotions motions_;
    std::array<std::optional<GlyphText>, 256> glyphs_;
    std::array<std::optional<Pen>, 256> pens_;
    std::array<bool, 256> blankAttributes_{};
    static constexpr std::int16_t kLookNotWorkedOut = -1;
    std::array<std::int16_t, 256> blankLooks_;
    KeptColours foregrounds_, backgrounds_;
    std::string otherColour_;
    // Each cell's, filled in by the constructor. A glyph is kept as its code,
    // whose text glyphs_ then holds: a byte a cell, not a pointer, keeps the
    // first screen's stack (and so the program's memory) smaller.
    std::array<std::uint8_t, kScreenCells> nextGlyphCodes_;
    std::array<Cell, kScreenCells> nextLooks_;
    std::array<std::int16_t, kScreenCells> nextPenKeys_;
    std::array<std::uint8_t, kScreenCells> nextTolls_;
    std::size_t glyphBytes_ = 0, glyphRuns_ = 0;
    int rowsLikeTheLastCellFrom_ = 0;  // 0: not worked out yet
};

// The least bytes any update sends for the next screen's cells, so that an
// update that cannot beat one already made is not written. Each changed cell
// that nothing but its own glyph can draw (one not blank, which no erase
// draws, and with no like neighbour, without which no repeat draws it) takes
// its glyph's bytes; from one such cell to the next, at least a byte to reach
// it where it does not follow (a row's first cell follows the last of the row
// before, as a terminal may wrap to it), and the strings without which the pen
// cannot change from the one's to the other's. The last cell of the terminal,
// which may go unwritten, counts nothing.
class LeastBytes {
public:
    LeastBytes(Looks& looks, const ScreenGrid& next, const TerminalCapabilities& caps,
               const WriterSetup& setup)
        : looks_(looks), next_(next), caps_(caps),
          moveByte_(caps.cup.empty() ? 0 : 1),  // without cup a move may send nothing
          repeats_(!caps.rep.empty()) {
        const bool lastCellInGrid = setup.rows > 0 && setup.rows <= kScreenRows &&
                                    setup.columns > 0 && setup.columns <= kScreenColumns;
        lastCell_ = lastCellInGrid ? (setup.rows - 1) * kScreenColumns + setup.columns - 1 : -1;
    }

    // Whether an update from `shown` (nullptr: a cleared screen) is sure to
    // send at least `bytes` for the cells.
    bool Reach(const ScreenGrid* shown, std::size_t bytes) {
        std::size_t least = 0;
        int last = -1;  // the last cell counted
        for (int i = 0; i < kScreenCells && least < bytes; ++i) {
            const auto at = static_cast<std::size_t>(i);
            if (shown && shown->Cells()[at] == next_.Cells()[at]) continue;
            const std::size_t toll = Toll(i);
            if (toll == 0) continue;
            least += toll;
            if (last >= 0 && i != last + 1) least += moveByte_;
            if (last >= 0 && looks_.NextPenKey(i) != looks_.NextPenKey(last))
                least += PenChange(last, i);
            last = i;
        }
        return least >= bytes;
    }

private:
    std::size_t Toll(int i) const {
        const std::uint8_t size = looks_.NextGlyphSize(i);
        if (size != 1 || repeats_ == 0) return i == lastCell_ ? 0 : size;
        const int column = i % kScreenColumns;
        const Cell cell = next_.Cells()[static_cast<std::size_t>(i)];
        const bool likeNeighbour =
            (column > 0 && next_.Cells()[static_cast<std::size_t>(i - 1)] == cell) ||
            (column + 1 < kScreenColumns && next_.Cells()[static_cast<std::size_t>(i + 1)] == cell);
        return likeNeighbour || i == lastCell_ ? 0 : 1;
    }

    // From the pen of one cell that is not blank to another's: a flag turned on
    // is sent, one turned off or a colour back to the default only by a reset,
    // and a colour only by its own string. The sets are left out.
    std::size_t PenChange(int from, int to) {
        const Pen was =
            looks_.PenOfAttribute(CellAttribute(next_.Cells()[static_cast<std::size_t>(from)]));
        const Pen now =
            looks_.PenOfAttribute(CellAttribute(next_.Cells()[static_cast<std::size_t>(to)]));
        const auto on = [](bool then, bool wanted) { return wanted && !then; };
        std::size_t bytes = TakesReset(was, now) ? caps_.sgr0.size() : 0;
        if (on(was.bold, now.bold)) bytes += caps_.bold.size();
        if (on(was.blink, now.blink)) bytes += caps_.blink.size();
        if (on(was.reverse, now.reverse)) bytes += caps_.rev.size();
        if (now.foreground != was.foreground && now.foreground != -1)
            bytes += looks_.Colour(true, now.foreground).size();
        if (now.background != was.background && now.background != -1)
            bytes += looks_.Colour(false, now.background).size();
        return bytes;
    }

    Looks& looks_;
    const ScreenGrid& next_;
    const TerminalCapabilities& caps_;
    std::size_t moveByte_;
    bool repeats_;
    int lastCell_ = -1;
};

// An update's bytes are a few kilobytes at most: room for them from the start.
constexpr std::size_t kUsualUpdateSize = 4096;

// What a row's bytes depend on besides its cells: where a pass stood as it
// began the row, and where in its bytes.
struct RowStart {
    std::optional<Position> position;
    std::optional<Pen> pen;
    int penKey = 0;
    int noRunBefore = 0;
    std::size_t offset = 0;
};

// The rows one pass wrote, so that a later pass that begins a row with the
// same cells shown and standing as this one stood takes the row's bytes
// whole instead of writing it again: rows outside a scroll's region are the
// same with and without it.
struct RowLog {
    KnownCells shown;                              // as the pass began its rows
    std::array<RowStart, kScreenRows + 2> starts;  // by 1-based row; [rowsEnd]: after the last
    int rowsEnd = 0;
    const std::string* bytes = nullptr;  // the pass's, kept while the later pass runs
};

class Writer {
public:
    // From `shown`, the grid `before` shows, or from a cleared screen where it is nullptr.
    Writer(const ShownState& before, const ScreenGrid* shown, const Screen& next,
           const TerminalCapabilities& caps, const WriterSetup& setup, Looks& looks)
        : next_(next), caps_(caps), setup_(setup), looks_(looks), pen_(before.pen) {
        out_.reserve(kUsualUpdateSize);
        if (shown) {
            for (int i = 0; i < kScreenCells; ++i)
                shown_[static_cast<std::size_t>(i)] = shown->Cells()[static_cast<std::size_t>(i)];
            position_ = Position{std::clamp(before.cursor.row, 1, kScreenRows) - 1,
                                 std::clamp(before.cursor.column, 1, kScreenColumns) - 1};
        } else {
            EraseAll();
        }
    }

    // Returns whether it scrolled.
    bool ScrollMovedRows(const ScreenGrid& shown) {
        if (redrawn_ || !position_ || caps_.csr.empty()) return false;
        const std::optional<Scroll> scroll = FindScroll(shown, next_.grid, caps_, setup_);
        if (scroll) Apply(*scroll);
        return scroll.has_value();
    }

    // Stops after the row where the bytes reach `limit`. Keeps the rows'
    // starts in `log`, or takes rows whole from an earlier pass's `taken`.
    void WriteChangedCells(std::size_t limit, RowLog* log, const RowLog* taken) {
        const int blankFrom = EraseBlankRowsAtTheBottom();
        if (log) log->shown = shown_;
        int row = 1;
        for (; row < blankFrom && out_.size() < limit; ++row) {
            if (log) log->starts[static_cast<std::size_t>(row)] = Start(row);
            if (!taken || !TakeRow(row, *taken)) WriteRow(row);
        }
        if (log) {
            log->starts[static_cast<std::size_t>(row)] = Start(row);
            log->rowsEnd = row;
        }
    }

    void PlaceCursor(const Cursor& cursor, ShownState& after) {
        // Column 81 (pending wrap) shows on column 80.
        const Position wanted{std::clamp(cursor.row, 1, kScreenRows) - 1,
                              std::clamp(cursor.column, 1, kScreenColumns) - 1};
        ShortestMotion(position_, wanted, looks_.Motions()).AppendTo(out_);
        after.cursor = cursor;
    }

    std::string& Bytes() { return out_; }
    const std::optional<Pen>& CurrentPen() const { return pen_; }

private:
    Cell Next(int row, int column) const { return next_.grid.At(row, column); }
    static int CellIndex(int row, int column) { return (row - 1) * kScreenColumns + column - 1; }
    int& Shown(int row, int column) {
        return shown_[static_cast<std::size_t>(CellIndex(row, column))];
    }

    bool Blank(Cell cell) const { return looks_.Blank(cell); }

    // The terminal's cell at a CellIndex already looks like the next screen's.
    bool ShownLooksAlike(int i) {
        const int shown = shown_[static_cast<std::size_t>(i)];
        if (shown == static_cast<int>(next_.grid.Cells()[static_cast<std::size_t>(i)]))
            return true;  // most cells: the same
        return looks_.LookOf(shown) == looks_.NextLook(i);
    }

    // The pen for a cell: a blank takes any foreground, so it keeps the current one.
    Pen PenFor(Cell cell, bool lineDrawing) {
        Pen wanted = looks_.PenOfAttribute(CellAttribute(cell));
        if (Blank(cell) && pen_ && !wanted.reverse && !pen_->reverse) {
            Pen kept = *pen_;
            kept.background = wanted.background;
            if (kept.foreground != -1 || wanted.foreground == -1) wanted = kept;
        }
        wanted.lineDrawing = lineDrawing;
        return wanted;
    }

    void ResetPen() {
        const bool shiftsIn =
            pen_ && pen_->lineDrawing && caps_.sgr0.find(caps_.rmacs) == std::string::npos;
        out_ += caps_.sgr0;
        if (!pen_ && caps_.sgr0.find(caps_.rmacs) == std::string::npos) out_ += caps_.rmacs;
        pen_ = Pen{};
        pen_->lineDrawing = shiftsIn;
    }

    void SetPen(const Pen& wanted) {
        penKey_ = kNoPenKey;
        if (pen_ == wanted) return;  // most cells: the pen of the cell before
        if (!pen_ || TakesReset(*pen_, wanted)) ResetPen();
        Pen& pen = *pen_;
        if (wanted.bold && !pen.bold) out_ += caps_.bold;
        if (wanted.blink && !pen.blink) out_ += caps_.blink;
        if (wanted.reverse && !pen.reverse) out_ += caps_.rev;
        if (wanted.foreground != pen.foreground) out_ += looks_.Colour(true, wanted.foreground);
        if (wanted.background != pen.background) out_ += looks_.Colour(false, wanted.background);
        if (wanted.lineDrawing != pen.lineDrawing)
            out_ += wanted.lineDrawing ? caps_.smacs : caps_.rmacs;
        pen = wanted;
    }

    const GlyphText& GlyphAt(int row, int column) const {
        return looks_.NextGlyph(CellIndex(row, column));
    }

    void MoveTo(int row, int column) {
        const Position target{row - 1, column - 1};
        if (position_ != target) MoveElsewhere(target);  // most cells follow the one written before
    }

    // Out of line: most cells follow the one written before, and inlined it
    // would give every cell's MoveTo its frame.
    [[gnu::noinline]] void MoveElsewhere(Position target) {
        const std::size_t gap =
            position_ && position_->row == target.row && position_->column < target.column &&
                    target.column - position_->column <= kLongestRewrittenGap
                ? GapRewritten(target.row + 1, position_->column + 1, target.column + 1)
                : kNoGap;
        // Most gaps are a cell or two, fewer bytes than any motion: then the
        // motion is not worked out.
        const Motion motion = gap < looks_.Motions().leastRightward
                                  ? Motion{}
                                  : ShortestMotion(position_, target, looks_.Motions());
        if (gap < looks_.Motions().leastRightward || gap < motion.Size()) {
            // Writing the cells in between again is shorter than moving over them.
            for (int c = position_->column + 1; c <= target.column; ++c)
                out_ += GlyphAt(target.row + 1, c).View();
        } else {
            motion.AppendTo(out_);
        }
        position_ = target;
    }

    static constexpr std::size_t kNoGap = std::numeric_limits<std::size_t>::max();

    // The bytes of the row's cells from column `from` to before `to` written
    // again in the current pen; kNoGap where they take another pen.
    std::size_t GapRewritten(int row, int from, int to) {
        if (!pen_) return kNoGap;
        std::size_t size = 0;
        for (int c = from; c < to; ++c) {
            const GlyphText& glyph = GlyphAt(row, c);
            if (PenFor(Next(row, c), glyph.lineDrawing) != *pen_) return kNoGap;
            size += glyph.size;
        }
        return size;
    }

    void Advance(int count) {
        position_->column += count;
        if (position_->column < setup_.columns) return;
        // Past the terminal's last column: an entry that holds the wrap keeps the
        // cursor on that column until the next character; on others where it
        // went is not sure.
        if (caps_.autoMargins && caps_.holdsWrap) {
            *position_ = Position{position_->row, setup_.columns - 1, true};
        } else {
            position_.reset();
        }
    }

    // A character written at a pending wrap goes to the next row's first column:
    // a cell there needs no move. Not on the last row, which it would scroll.
    bool WrapsTo(int row, int column) const {
        return position_ && position_->wrapPending && column == 1 &&
               row - 1 == position_->row + 1 && row <= setup_.rows;
    }

    bool LastCellOfTerminal(int row, int column) const {
        return row == setup_.rows && column == setup_.columns;
    }

    // A blank takes the pen set for a glyph of its attribute outside the
    // line-drawing set as it is: the spaces between a line's words need no
    // pen worked out.
    bool BlankTakesPen(int key) const {
        return penKey_ >= 0 && (penKey_ & (kBlankKey | kLineDrawingKey)) == 0 &&
               key == (penKey_ | kBlankKey);
    }

    // The cell at (row, column), whose CellIndex is `i`.
    void WriteCell(int row, int column, int i) {
        const Cell cell = next_.grid.Cells()[static_cast<std::size_t>(i)];
        const GlyphText& glyph = looks_.NextGlyph(i);
        // Attributes and shifts between leave the wrap pending.
        if (WrapsTo(row, column)) position_ = Position{row - 1, 0};
        MoveTo(row, column);
        // The pen that fits a cell fits the next of the same attribute, blankness
        // and set again: most cells of a row need no pen worked out.
        const int key = looks_.NextPenKey(i);
        if (key != penKey_ && !BlankTakesPen(key)) {
            SetPen(PenFor(cell, glyph.lineDrawing));
            penKey_ = key;
        }
        if (LastCellOfTerminal(row, column) && caps_.autoMargins && !caps_.holdsWrap) {
            // Writing the last cell would scroll: without the margin, or not at all.
            if (!caps_.rmam.empty() && !caps_.smam.empty()) {
                out_ += caps_.rmam;
                out_ += glyph.View();
                out_ += caps_.smam;
            }
        } else {
            // Byte by byte: one to three, where appending a string costs more.
            for (const char byte : glyph.View()) out_.push_back(byte);
        }
        shown_[static_cast<std::size_t>(i)] = cell;
        Advance(1);
    }

    // Clears the screen in the background most of the next screen's blanks have,
    // so that they need no erasing again; clear leaves the cursor home.
    void EraseAll() {
        redrawn_ = true;
        const Cell blank = CommonBlank();
        const bool erasesInIt = CanErase(blank);
        if (erasesInIt) SetPen(PenFor(blank, false));  // from an unknown pen, through sgr0
        else ResetPen();
        out_ += caps_.clear;
        position_ = Position{0, 0};
        shown_.fill(erasesInIt ? static_cast<int>(blank) : kUnknownCell);
    }

    // A blank of the background most of the next screen's blanks have.
    Cell CommonBlank() {
        std::array<int, 256> count{};
        Cell common = MakeCell(' ', 0x07);
        int most = 0;
        for (const Cell cell : next_.grid.Cells()) {
            if (!Blank(cell)) continue;
            const auto key = static_cast<std::size_t>(looks_.BlankLook(cell) & 0xFF);
            if (++count[key] > most) {
                most = count[key];
                common = cell;
            }
        }
        return common;
    }

    bool CanErase(Cell cell) {
        if (!Blank(cell)) return false;
        if (caps_.colors >= 8) return caps_.bce;
        return !looks_.PenOfAttribute(CellAttribute(cell)).reverse;
    }

    // Cells from `column` (at CellIndex `i`) on that look like this one; 0
    // when fewer than a run worth erasing or repeating.
    int WorthwhileRun(int column, int i, bool blanks) const {
        const Cell* cells = next_.grid.Cells().data() + i;  // from the run's first
        const auto alike = [&](int end) {
            return blanks ? looks_.NextLook(i) == looks_.NextLook(i + end - column)
                          : cells[end - column] == cells[0];
        };
        // Most changed cells start no run worth erasing or repeating: one look tells.
        const int shortestEnd = column + kShortestRun - 1;
        if (shortestEnd > kScreenColumns || !alike(shortestEnd)) return 0;
        int end = column + 1;
        while (end <= kScreenColumns && alike(end)) ++end;
        return end - column < kShortestRun ? 0 : end - column;
    }

    // Erases or repeats a run starting at `column` (at CellIndex `i`); returns
    // the cells it covered, 0 when not worth it.
    int WriteRun(int row, int column, int i) {
        if (i < noRunBefore_) return 0;
        const Cell cell = next_.grid.Cells()[static_cast<std::size_t>(i)];
        const bool erases = CanErase(cell);
        const int run = WorthwhileRun(column, i, erases);
        if (run == 0) return 0;
        const bool toRowEnd =
            column + run - 1 == kScreenColumns && setup_.columns == kScreenColumns;
        const GlyphText& glyph = GlyphAt(row, column);
        std::string bytes;
        if (erases) {
            bytes = toRowEnd && !caps_.el.empty() ? caps_.el : Parameterized(caps_.ech, run);
        } else if (glyph.size == 1 && !caps_.rep.empty() &&
                   !LastCellOfTerminal(row, column + run - 1)) {
            bytes = Parameterized(caps_.rep, static_cast<unsigned char>(glyph.bytes[0]), run);
        }
        if (bytes.empty()) {
            // Nor can the rest of this run go as one: the cells of a border
            // would each look to its end again.
            noRunBefore_ = CellIndex(row, column + run);
            return 0;
        }
        MoveTo(row, column);
        SetPen(PenFor(cell, glyph.lineDrawing && !erases));
        out_ += bytes;
        for (int c = column; c < column + run; ++c) Shown(row, c) = Next(row, c);
        // Erasing leaves the cursor where it was; the next cell's move goes past the run.
        if (!erases) Advance(run);
        return run;
    }

    // Rows of blanks at the bottom go with one erase to the end of the screen
    // where that is shorter; returns the first of them (26 when none).
    int EraseBlankRowsAtTheBottom() {
        const Cell blank = Next(kScreenRows, 1);
        int first = kScreenRows + 1;
        if (caps_.ed.empty() || setup_.rows != kScreenRows || setup_.columns != kScreenColumns ||
            !CanErase(blank))
            return first;
        first = looks_.FirstOfRowsLikeTheLastCell();
        int changed = 0;
        for (int row = first; row <= kScreenRows; ++row)
            for (int column = 1; column <= kScreenColumns; ++column)
                changed += !ShownLooksAlike(CellIndex(row, column));
        if (changed < kScreenColumns) return kScreenRows + 1;  // a few cells: written one by one
        MoveTo(first, 1);
        SetPen(PenFor(blank, false));
        out_ += caps_.ed;
        for (int row = first; row <= kScreenRows; ++row)
            for (int column = 1; column <= kScreenColumns; ++column)
                Shown(row, column) = Next(row, column);
        return first;
    }

    RowStart Start(int row) const {
        return RowStart{position_, pen_, penKey_, std::max(noRunBefore_, CellIndex(row, 1)),
                        out_.size()};
    }

    // Takes the row's bytes from the earlier pass where they would come out
    // the same, and stands where it then stood; the row's cells in shown_ are
    // left as they were, as nothing reads them after their row.
    bool TakeRow(int row, const RowLog& taken) {
        if (row + 1 > taken.rowsEnd) return false;
        const RowStart& start = taken.starts[static_cast<std::size_t>(row)];
        const RowStart here = Start(row);
        if (here.position != start.position || here.pen != start.pen ||
            here.penKey != start.penKey || here.noRunBefore != start.noRunBefore)
            return false;
        const auto first = shown_.begin() + CellIndex(row, 1);
        if (!std::equal(first, first + kScreenColumns, taken.shown.begin() + CellIndex(row, 1)))
            return false;
        const RowStart& end = taken.starts[static_cast<std::size_t>(row + 1)];
        out_.append(*taken.bytes, start.offset, end.offset - start.offset);
        position_ = end.position;
        pen_ = end.pen;
        penKey_ = end.penKey;
        noRunBefore_ = end.noRunBefore;
        return true;
    }

    void WriteRow(int row) {
        const int first = CellIndex(row, 1);
        for (int column = 1; column <= kScreenColumns;) {
            const int i = first + column - 1;
            if (ShownLooksAlike(i)) {
                ++column;
                continue;
            }
            if (const int covered = WriteRun(row, column, i)) {
                column += covered;
                continue;
            }
            WriteCell(row, column, i);
            ++column;
        }
    }

    void Apply(const Scroll& scroll) {
        // Rows scrolled in take the pen's background where the terminal erases with it.
        const Cell fill = ScrolledInBlank(scroll);
        if (CanErase(fill)) SetPen(PenFor(fill, false));
        out_ += ScrollBytes(scroll, caps_, setup_);
        position_.reset();
        ShiftRows(scroll, shown_, CanErase(fill) ? static_cast<int>(fill) : kUnknownCell);
    }

    // The blank the rows scrolled in are filled with: one the pen shows as it
    // stands, where they hold one, as it costs no change of pen; else the first
    // they hold. Where they hold none the terminal erases in, their first cell,
    // which leaves them unknown.
    Cell ScrolledInBlank(const Scroll& scroll) {
        const int count = scroll.by > 0 ? scroll.by : -scroll.by;
        std::optional<Cell> first;
        for (int row = scroll.firstNewRow; row < scroll.firstNewRow + count; ++row) {
            for (int column = 1; column <= kScreenColumns; ++column) {
                const Cell cell = Next(row, column);
                if (!CanErase(cell)) continue;
                if (pen_ && PenFor(cell, false) == *pen_) return cell;
                if (!first) first = cell;
            }
        }
        return first.value_or(Next(scroll.firstNewRow, 1));
    }

    const Screen& next_;
    const TerminalCapabilities& caps_;
    const WriterSetup& setup_;
    Looks& looks_;
    std::optional<Pen> pen_;
    std::optional<Position> position_;
    KnownCells shown_{};
    bool redrawn_ = false;  // the screen was cleared: nothing on it to scroll
    int noRunBefore_ = 0;   // the end of a run found that could not go as one, as a CellIndex
    static constexpr int kNoPenKey = -1;
    int penKey_ = kNoPenKey;  // the cells the pen was last set for, by WriteCell
    std::string out_;
};

}  // namespace

// Splits a PC attribute: bits 0-3 foreground, 4-6 background, 7 blink. For 0x1E, 16 colours give
// foreground 3 + 8 = 11 on 4; 8 colours give 3 with bold on 4.
Pen PenOf(std::uint8_t attribute, int colors) {
    const int fg = attribute & 0x0F;
    const int bg = (attribute >> 4) & 0x07;
    Pen pen;
    pen.blink = (attribute & 0x80) != 0;
    if (colors >= 16) {
        pen.foreground = PcToAnsi(fg) + (fg & 8);
        pen.background = PcToAnsi(bg);
    } else if (colors >= 8) {
        pen.foreground = PcToAnsi(fg);
        pen.bold = (fg & 8) != 0;
        pen.background = PcToAnsi(bg);
    } else {
        // Without colours, a light grey background or black text on any other non-black one
        // becomes reverse video: 0x70 and 0x10 are reversed, 0x1E is just bold.
        pen.reverse = bg == 7 || (bg != 0 && (fg & 7) == 0);
        pen.bold = (fg & 8) != 0;
    }
    return pen;
}

namespace {

constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

// How a pass writes the update: from `shown` (nullptr: a cleared screen),
// scrolling where the scroll search finds it saves (when `mayScroll`), and
// keeping its rows in `log` or taking them from an earlier pass's `taken`.
struct Pass {
    const ScreenGrid* shown = nullptr;
    bool mayScroll = false;
    std::size_t limit = kNoLimit;
    RowLog* log = nullptr;
    const RowLog* taken = nullptr;
};

// Writes the update into `update`, which is built in place rather than
// returned, so that no copy of its grid takes the stack; `scrolled` tells
// whether it scrolled. False once its bytes reach the pass's limit, leaving
// `update` half built: it would lose to the update it is weighed against, so
// the rest of it is not worth building.
bool UpdateFrom(const ShownState& before, const Screen& next, const TerminalCapabilities& caps,
                const WriterSetup& setup, Looks& looks, const Pass& pass, ScreenUpdate& update,
                bool& scrolled) {
    Writer writer(before, pass.shown, next, caps, setup, looks);
    scrolled = pass.mayScroll && pass.shown && writer.ScrollMovedRows(*pass.shown);
    // Only a scrolled pass has rows that an unscrolled one may take.
    writer.WriteChangedCells(pass.limit, scrolled ? pass.log : nullptr, pass.taken);
    if (writer.Bytes().size() >= pass.limit) return false;
    writer.PlaceCursor(next.cursor, update.after);
    update.after.grid = next.grid;
    update.after.pen = writer.CurrentPen();
    update.bytes = std::move(writer.Bytes());
    update.bytes += CursorLook(next.cursor, before, caps, update.after);
    return true;
}

std::size_t ChangedCells(const ScreenGrid& shown, const ScreenGrid& next) {
    std::size_t changed = 0;
    for (int i = 0; i < kScreenCells; ++i)
        changed +=
            shown.Cells()[static_cast<std::size_t>(i)] != next.Cells()[static_cast<std::size_t>(i)];
    return changed;
}

// Keeps `other`, where it was written whole, if it is shorter.
void KeepShorter(ScreenUpdate& kept, ScreenUpdate& other, bool written) {
    if (written && other.bytes.size() < kept.bytes.size()) kept = std::move(other);
}

}  // namespace

// The scroll search prices rows roughly, so a scroll it finds is kept only if
// the update it starts is shorter than changing the rows where they stand.
ScreenUpdate UpdateScreen(const ShownState& before, const Screen& next,
                          const TerminalCapabilities& caps, const WriterSetup& setup) {
    Looks looks(caps, setup, next.grid);
    const ScreenGrid* shown = before.grid ? &*before.grid : nullptr;
    bool scrolled = false, unused = false;
    // Only a pass that may scroll keeps a log, and it is large: on the heap,
    // and only where the terminal scrolls at all.
    const std::unique_ptr<RowLog> log =
        shown && !caps.csr.empty() ? std::make_unique_for_overwrite<RowLog>() : nullptr;
    ScreenUpdate update;
    UpdateFrom(before, next, caps, setup, looks,
               Pass{.shown = shown, .mayScroll = true, .log = log.get()}, update, scrolled);
    if (log) log->bytes = &update.bytes;
    const std::size_t changed = shown ? ChangedCells(*shown, next.grid) : 0;
    // Where more than a third of the cells change, clearing and drawing the
    // next screen whole may be shorter than changing what is there.
    const bool mayClear = shown && !caps.clear.empty() && changed > kScreenCells / 3;
    if (!scrolled && !mayClear) return update;
    // The others are written only where their least bytes could beat it.
    // Counting those costs about as much as a short pass, so it is done only
    // where the update may well be ruled out: where it is shorter than the
    // cells that change, or than a clear, the next screen's glyphs and a move
    // to each of their runs.
    LeastBytes least(looks, next.grid, caps, setup);
    ScreenUpdate other;
    const std::size_t shortest = update.bytes.size();
    if (scrolled && !(changed >= shortest && least.Reach(shown, shortest))) {
        const Pass unscrolled{.shown = shown, .limit = update.bytes.size(), .taken = log.get()};
        KeepShorter(update, other,
                    UpdateFrom(before, next, caps, setup, looks, unscrolled, other, unused));
    }
    const std::size_t clear = caps.clear.size();
    if (mayClear &&
        !(clear + looks.GlyphBytes() + looks.GlyphRuns() >= update.bytes.size() &&
          (clear >= update.bytes.size() || least.Reach(nullptr, update.bytes.size() - clear)))) {
        const Pass cleared{.limit = update.bytes.size()};
        KeepShorter(update, other,
                    UpdateFrom(before, next, caps, setup, looks, cleared, other, unused));
    }
    return update;
}

}  // namespace quol
