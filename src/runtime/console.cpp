/*
 * Keeps the text screen as a grid of cells plus a cursor and turns written text, control codes and
 * key requests into changes to it. WriteText sends runs of glyphs to PutGlyphs and each control
 * code to ActOnControlCode; both end rows through LineEnd, which scrolls the text view at its
 * bottom. Filling a row parks the cursor in the pending-wrap column, and only the next glyph wraps
 * it. The terminal sees changes when Present runs, which the key and tick waits do first. Keys
 * typed ahead are served before the terminal is asked.
 */
#include "runtime/console.h"

#include <algorithm>
#include <string_view>

#include "runtime/control_codes.h"
#include "runtime/errors.h"

namespace quol {
namespace {
// From 2^17 seconds on the tick count would not fit the timer's counter.
constexpr std::int64_t kLongestTimedPause = 131072;

std::string KeyAsText(KeyStroke key) {
    // The initializer list keeps the leading NUL as a real character, so an extended key gives two
    // characters and any other key gives one.
    if (key.Extended()) return std::string{'\0', static_cast<char>(key.scan)};
    return std::string(1, static_cast<char>(key.code));
}

// The codes that writing acts on instead of showing their glyphs.
bool ActsAsControlCode(char c) {
    using namespace control;
    switch (static_cast<std::uint8_t>(c)) {
        case kBell:
        case kTab:
        case kLineFeed:
        case kHome:
        case kClearScreen:
        case kCarriageReturn:
        case kCursorRight:
        case kCursorLeft:
        case kCursorUp:
        case kCursorDown: return true;
        default: return false;
    }
}

// An absent value passes. Callers check all their arguments before assigning any, so an error
// leaves their state unchanged.
void RequireInRange(std::optional<int> value, int low, int high) {
    if (value && (*value < low || *value > high)) RaiseError(error::kIllegalFunctionCall);
}

}  // namespace

Console::Console(Terminal& terminal) : terminal_(terminal) {}

std::uint8_t Console::Attribute() const {
    // Backgrounds 8-15 fold onto 0-7, and foregrounds 16-31 set the top bit instead. Foreground 20
    // on background 9 gives 1 * 16 + 4 + 128 = 148.
    int attribute = (background_ % 8) * 16 + foreground_ % 16;
    if (foreground_ >= 16) attribute += 128;
    return static_cast<std::uint8_t>(attribute);
}

void Console::ClearScreen() {
    screen_.grid.Cells().fill(MakeCell(' ', Attribute()));
    screen_.cursor.row = 1;
    screen_.cursor.column = 1;
}

void Console::SetColor(std::optional<int> fg, std::optional<int> bg) {
    RequireInRange(fg, 0, 31);
    RequireInRange(bg, 0, 15);
    foreground_ = fg.value_or(foreground_);
    background_ = bg.value_or(background_);
}

void Console::MoveCursor(std::optional<int> row, std::optional<int> column,
                         std::optional<int> visible) {
    RequireInRange(row, 1, kScreenRows);
    RequireInRange(column, 1, kScreenColumns);
    RequireInRange(visible, 0, 1);
    Cursor& cursor = screen_.cursor;
    cursor.row = row.value_or(cursor.row);
    // With the column omitted, a cursor in the pending-wrap column stays there, so the next glyph
    // still ends the line first.
    cursor.column = column.value_or(cursor.column);
    if (visible) cursor.visible = *visible == 1;
}

void Console::WriteText(const std::string& text) {
    // The whole text is measured, control codes included, before anything is written.
    FitOnRow(text.size());
    std::string_view rest = text;
    while (!rest.empty()) {
        const auto code = std::ranges::find_if(rest, [](char c) { return ActsAsControlCode(c); });
        const auto glyphs = static_cast<std::size_t>(code - rest.begin());
        PutGlyphs(rest.substr(0, glyphs));
        // No control code was found, so the text is finished; going on would index past its end.
        if (glyphs == rest.size()) return;
        ActOnControlCode(static_cast<std::uint8_t>(rest[glyphs]));
        rest.remove_prefix(glyphs + 1);
    }
}

void Console::WriteLine(const std::string& text) {
    WriteText(text);
    LineEnd();
}

void Console::WriteGlyphs(const std::string& text) {
    FitOnRow(text.size());
    PutGlyphs(text);
}

void Console::WriteGlyphLine(const std::string& text) {
    WriteGlyphs(text);
    LineEnd();
}

// A text longer than the room left on the row starts on the next one, except
// from column 1, where it simply wraps.
void Console::FitOnRow(std::size_t length) {
    // In the pending-wrap column the room is 0, so any text that is not empty takes the line end
    // here.
    const int room = kPendingWrapColumn - screen_.cursor.column;
    if (length > 0 && screen_.cursor.column != 1 && static_cast<int>(length) > room) LineEnd();
}

// Reports where the next glyph would land: a wrap pending on row 10 reads as row 11, column 1. On
// row 24 it stays 24, because the line end scrolls instead.
int Console::CursorRow() const {
    const Cursor& cursor = screen_.cursor;
    if (cursor.column != kPendingWrapColumn) return cursor.row;
    return cursor.row >= kTextViewBottom ? kTextViewBottom : cursor.row + 1;
}

int Console::CursorColumn() const {
    return screen_.cursor.column == kPendingWrapColumn ? 1 : screen_.cursor.column;
}

void Console::PutCharacter(std::uint8_t character) {
    if (ActsAsControlCode(static_cast<char>(character))) {
        ActOnControlCode(character);
    } else {
        PutGlyph(character);
    }
}

void Console::PutGlyph(std::uint8_t character) {
    const auto glyph = static_cast<char>(character);
    PutGlyphs({&glyph, 1});
}

// A row's part at a time: a glyph in the pending-wrap column first ends the line.
void Console::PutGlyphs(std::string_view glyphs) {
    // The character part is left zero so that each glyph's code can be ORed in below.
    const Cell pen = MakeCell(0, Attribute());
    Cursor& cursor = screen_.cursor;
    while (!glyphs.empty()) {
        // Ending the line first leaves room for at least one glyph, so each pass makes progress
        // and the run never leaves its row.
        if (cursor.column == kPendingWrapColumn) LineEnd();
        const auto room = static_cast<std::size_t>(kPendingWrapColumn - cursor.column);
        const std::string_view run = glyphs.substr(0, room);
        Cell* cells = &screen_.grid.At(cursor.row, cursor.column);
        for (std::size_t i = 0; i < run.size(); ++i) {
            cells[i] = static_cast<Cell>(pen | static_cast<std::uint8_t>(run[i]));
        }
        cursor.column += static_cast<int>(run.size());
        glyphs.remove_prefix(run.size());
    }
}

void Console::ActOnControlCode(std::uint8_t character) {
    using namespace control;
    Cursor& cursor = screen_.cursor;
    switch (character) {
        case kBell: Bell(); break;
        case kTab:
            // The space comes before the test, so a tab moves at least once: from column 5 to 9,
            // and from column 9 to 17.
            do PutCharacter(' ');
            while ((cursor.column - 1) % kTabWidth != 0);
            break;
        case kLineFeed:
        // Either code is a full line end, so "\r\n" passed to WriteText ends two lines;
        // SystemWrite takes the pair as one.
        case kCarriageReturn: LineEnd(); break;
        case kHome:
            cursor.row = 1;
            cursor.column = 1;
            break;
        case kClearScreen: ClearScreen(); break;
        case kCursorRight: cursor.column = std::min(cursor.column + 1, kScreenColumns); break;
        case kCursorLeft:
            // A pending wrap counts as column 80 first, so moving left from it lands on 79.
            cursor.column = std::max(std::min(cursor.column, kScreenColumns) - 1, 1);
            break;
        case kCursorUp: cursor.row = std::clamp(cursor.row - 1, 1, kTextViewBottom); break;
        // From row 25, which only MoveCursor reaches, both up and down lead to row 24.
        case kCursorDown: cursor.row = std::min(cursor.row + 1, kTextViewBottom); break;
        default: break;
    }
}

void Console::LineEnd() {
    Cursor& cursor = screen_.cursor;
    cursor.column = 1;
    if (cursor.row >= kTextViewBottom) {
        cursor.row = kTextViewBottom;
        ScrollTextView();
    } else {
        ++cursor.row;
    }
}

void Console::ScrollTextView() {
    auto& cells = screen_.grid.Cells();
    // Rows 2-24 move up one row and row 24 is blanked; row 25 keeps its content. The ranges
    // overlap, which std::copy allows because the destination starts before the source.
    std::copy(cells.begin() + kScreenColumns, cells.begin() + kTextViewBottom * kScreenColumns,
              cells.begin());
    std::fill(cells.begin() + (kTextViewBottom - 1) * kScreenColumns,
              cells.begin() + kTextViewBottom * kScreenColumns, MakeCell(' ', Attribute()));
}

void Console::Present() { terminal_.Show(screen_); }

void Console::Bell() { terminal_.Bell(); }

KeyStroke Console::NextKeyStroke() {
    // The dereference relies on a wait without a deadline ending only with a key.
    if (typeAhead_.empty()) return *KeyPressUntil(std::nullopt);
    KeyStroke key = typeAhead_.front();
    typeAhead_.pop_front();
    return key;
}

std::optional<KeyStroke> Console::KeyPressUntil(std::optional<Elapsed> deadline) {
    Present();
    return terminal_.NextKey(deadline);
}

std::string Console::ReadKeys(int count) {
    if (count < 0) RaiseError(error::kIllegalFunctionCall);
    std::string keys;
    // Just the key's code is kept, so the scan code of an extended key is dropped, unlike in
    // PollKey.
    for (int i = 0; i < count; ++i) keys += static_cast<char>(NextKeyStroke().code);
    return keys;
}

std::string Console::PollKey() {
    if (!typeAhead_.empty()) return KeyAsText(NextKeyStroke());
    // A deadline of now takes a key already waiting and otherwise gives an empty string without
    // blocking.
    const std::optional<KeyStroke> key = KeyPressUntil(terminal_.Time().Now());
    return key ? KeyAsText(*key) : std::string{};
}

std::string Console::WaitKey() { return KeyAsText(NextKeyStroke()); }

void Console::PauseSeconds(std::int64_t seconds) {
    if (seconds < 0) RaiseError(error::kIllegalFunctionCall);
    // Zero seconds, or kLongestTimedPause and more, leave this empty, so only a key ends the
    // pause. That key is then queued for the next read.
    std::optional<Elapsed> deadline;
    if (seconds > 0 && seconds < kLongestTimedPause) {
        // This is 18.2 ticks a second, rounded to whole ticks in integers: 3 seconds give 54 + 11
        // / 10 = 55.
        const Ticks ticks{18 * seconds + (2 * seconds + 5) / 10};
        deadline = terminal_.Time().Now() + std::chrono::duration_cast<Elapsed>(ticks);
    }
    // Only a key going down ends the pause: keys already typed ahead do not.
    if (const std::optional<KeyStroke> key = KeyPressUntil(deadline)) typeAhead_.push_back(*key);
}

void Console::WaitTicks(int count) {
    if (count <= 0) return;
    Present();
    Clock& clock = terminal_.Time();
    // The first wait ends at the next tick start, so it may be shorter than a full tick.
    for (int i = 0; i < count; ++i) clock.SleepUntil(clock.NextTickStart());
}

void Console::DiscardPendingKeys() {
    typeAhead_.clear();
    Clock& clock = terminal_.Time();
    while (terminal_.NextKey(clock.Now())) {
    }
}

void Console::SystemWrite(const std::string& text) {
    Cursor& cursor = screen_.cursor;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // At the last character compare sees just one, so a lone "\r" there does not match and is
        // written as a glyph.
        if (text.compare(i, 2, "\r\n") == 0) {
            LineEnd();
            ++i;
            continue;
        }
        if (cursor.column == kPendingWrapColumn) LineEnd();
        Cell& cell = screen_.grid.At(cursor.row, cursor.column);
        // The attribute is read from the old cell before the assignment replaces it.
        cell = MakeCell(static_cast<std::uint8_t>(text[i]), CellAttribute(cell));
        ++cursor.column;
    }
}

}  // namespace quol
