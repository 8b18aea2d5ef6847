// The line editor behind Console::ReadLine.
#include <algorithm>
#include <array>

#include "runtime/console.h"
#include "runtime/control_codes.h"
#include "runtime/main_loop.h"

namespace quol {
namespace {

// The limit for ReadLine; ReadLineOnRow derives its own from the room left on the row.
constexpr std::size_t kMaxLineLength = 255;

// ASCII letters and digits only: a locale's letters above 127 are not words here.
bool IsWordCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Ctrl+A, D, O, P, Q, S and V to Z have no editing use: they are typed as glyphs.
constexpr std::array<std::uint8_t, 11> kTypedControlCodes = {1,  4,  15, 16, 17, 19,
                                                             22, 23, 24, 25, 26};

bool IsTypedCharacter(std::uint8_t code) {
    if (code >= control::kFirstPrintable) return code != control::kDelete;
    return std::ranges::find(kTypedControlCodes, code) != kTypedControlCodes.end();
}

// The keys the editor knows, whether they come as a control code or a scan code.
enum class EditKey {
    Type,
    Enter,
    Backspace,
    Delete,
    Left,
    Right,
    Home,
    End,
    WordLeft,
    WordRight,
    DeleteToEnd,
    Erase,
    Tab,
    ToggleInsert,
    Break,
    // Edits nothing but still switches insert mode off, which sets it apart from Ignore.
    LineFeed,
    // Swallowed silently, where Refuse rings the bell.
    Ignore,
    Refuse
};

// Extended keys are told apart by scan code, the others by character code. Both routes end in the
// same EditKey, so the editor need not care how a key arrived.
EditKey Classify(KeyStroke key) {
    if (key.Extended()) {
        switch (key.scan) {
            case scan::kDelete: return EditKey::Delete;
            case scan::kLeft: return EditKey::Left;
            case scan::kRight: return EditKey::Right;
            case scan::kHome: return EditKey::Home;
            case scan::kEnd: return EditKey::End;
            case scan::kCtrlLeft: return EditKey::WordLeft;
            case scan::kCtrlRight: return EditKey::WordRight;
            case scan::kCtrlEnd: return EditKey::DeleteToEnd;
            case scan::kInsert: return EditKey::ToggleInsert;
            case scan::kF11:
            case scan::kF12: return EditKey::Ignore;
            default:
                // The function keys do nothing silently, while other unlisted keys beep: scan 60
                // lies within 59-68 and is ignored, scan 72 (up) is refused.
                return key.scan >= scan::kF1 && key.scan <= scan::kF10 ? EditKey::Ignore
                                                                       : EditKey::Refuse;
        }
    }
    using namespace control;
    switch (key.code) {
        case kCarriageReturn: return EditKey::Enter;
        case kBackspace: return EditKey::Backspace;
        case kDelete: return EditKey::Delete;
        case kCursorLeft: return EditKey::Left;
        case kCursorRight: return EditKey::Right;
        case kHome: return EditKey::Home;
        case kEnd: return EditKey::End;
        case kWordLeft: return EditKey::WordLeft;
        case kWordRight: return EditKey::WordRight;
        case kDeleteToEnd: return EditKey::DeleteToEnd;
        case kEscape:
        case kEraseLine: return EditKey::Erase;
        case kTab: return EditKey::Tab;
        case kToggleInsert: return EditKey::ToggleInsert;
        case kBreak: return EditKey::Break;
        case kLineFeed: return EditKey::LineFeed;
        // Reached only by codes without an editing meaning, so a code listed above is never typed
        // as a glyph.
        default: return IsTypedCharacter(key.code) ? EditKey::Type : EditKey::Refuse;
    }
}

// Typing, Tab, Backspace and Delete leave the mode alone. ToggleInsert must stay out of the list:
// Run clears the mode before Apply, so the toggle could then only ever switch it on.
bool SwitchesInsertOff(EditKey key) {
    switch (key) {
        case EditKey::Left:
        case EditKey::Right:
        case EditKey::Home:
        case EditKey::End:
        case EditKey::WordLeft:
        case EditKey::WordRight:
        case EditKey::DeleteToEnd:
        case EditKey::Erase:
        case EditKey::LineFeed:
        case EditKey::Enter: return true;
        default: return false;
    }
}

}  // namespace

// Keeps the text and a position in it, and repaints the line from them before each key is read.
// The screen cells follow from the start cell and an index, so an edit changes the text and the
// position and leaves the drawing to Show.
class Console::LineEditor {
public:
    // The line starts as `initial`, as much of it as is allowed, the cursor
    // after it. While the line is edited, a whole line and its Enter may wait
    // typed ahead: a pasted line arrives whole, a longer one cut at the width.
    LineEditor(Console& console, std::size_t maxLength, const std::string& initial)
        : console_(console), maxLength_(maxLength), startRow_(console.screen_.cursor.row),
          startColumn_(console.screen_.cursor.column), text_(initial.substr(0, maxLength)),
          position_(text_.size()) {
        console_.terminal_.KeepTypedAhead(std::max(maxLength_ + 1, kKeyboardBufferKeys));
    }
    // Also runs when an exception such as a break's ProgramEnd unwinds the edit, so the larger
    // typed-ahead allowance does not outlast it.
    ~LineEditor() { console_.terminal_.KeepTypedAhead(kKeyboardBufferKeys); }
    // A copy's destructor would take the allowance back while the original was still editing.
    LineEditor(const LineEditor&) = delete;
    LineEditor& operator=(const LineEditor&) = delete;

    std::string Run() {
        for (;;) {
            Show();
            const KeyStroke key = console_.NextKeyStroke();
            const EditKey action = Classify(key);
            if (SwitchesInsertOff(action)) insert_ = false;
            // Enter leaves here, before Apply, because it yields the result.
            if (action == EditKey::Enter) return Finish();
            Apply(action, key.code);
        }
    }

private:
    void Apply(EditKey action, std::uint8_t code) {
        switch (action) {
            case EditKey::Type: Type(static_cast<char>(code)); break;
            case EditKey::Backspace:
                // The position moves first, so it names the character to erase: at position 3,
                // index 2 goes and the cursor stands at 2.
                if (position_ > 0) text_.erase(--position_, 1);
                break;
            case EditKey::Delete:
                if (position_ < text_.size()) text_.erase(position_, 1);
                break;
            case EditKey::Left:
                if (position_ > 0) --position_;
                break;
            case EditKey::Right:
                // At the end of the text the cursor moves on by appending a space, which is
                // subject to the length limit and its bell.
                if (position_ == text_.size()) Type(' ');
                else ++position_;
                break;
            case EditKey::Home: position_ = 0; break;
            case EditKey::End: position_ = text_.size(); break;
            case EditKey::WordLeft: position_ = PreviousWordStart(); break;
            case EditKey::WordRight: position_ = NextWordStart(); break;
            // Valid at the end of the text too, where it erases nothing.
            case EditKey::DeleteToEnd: text_.erase(position_); break;
            case EditKey::Erase:
                text_.clear();
                position_ = 0;
                break;
            // Types at least one space, even from a tab stop. Stops count from the line's first
            // character, not from the screen column, and in overwrite mode the spaces replace the
            // characters they pass.
            case EditKey::Tab:
                // Stops at the first refused space: a full line in insert mode never moves on.
                while (Type(' ') && position_ % kTabWidth != 0) {
                }
                break;
            case EditKey::ToggleInsert: insert_ = !insert_; break;
            // Never returns, so control does not fall into the cases below.
            case EditKey::Break: BreakProgram(console_);
            case EditKey::LineFeed:
            case EditKey::Ignore: break;
            case EditKey::Refuse: console_.Bell(); break;
            case EditKey::Enter: break;
        }
    }

    // False when the line is full and the character was refused with the bell.
    bool Type(char c) {
        // Overwriting inside the text does not lengthen it, so a full line still accepts it;
        // inserting or appending is refused there.
        const bool grows = insert_ || position_ == text_.size();
        if (grows && text_.size() >= maxLength_) {
            console_.Bell();
            return false;
        }
        if (insert_) text_.insert(position_, 1, c);
        else if (position_ < text_.size()) text_[position_] = c;
        else text_ += c;
        ++position_;
        return true;
    }

    std::size_t PreviousWordStart() const {
        // Skips back over separators, then over the word before them. In "ab, cd", position 6
        // leads to 4 and position 4 leads to 0.
        std::size_t p = position_;
        while (p > 0 && !IsWordCharacter(text_[p - 1])) --p;
        while (p > 0 && IsWordCharacter(text_[p - 1])) --p;
        return p;
    }

    std::size_t NextWordStart() const {
        // Skips the rest of the current word, then the separators after it. In "ab, cd", position
        // 0 leads to 4; with no later word the result is the end of the text.
        std::size_t p = position_;
        while (p < text_.size() && IsWordCharacter(text_[p])) ++p;
        while (p < text_.size() && !IsWordCharacter(text_[p])) ++p;
        return p;
    }

    // Screen cell of the i-th character, scrolling the text view when the
    // line runs past its bottom row.
    std::pair<int, int> CellOf(std::size_t i) {
        // Each pass that scrolls lowers the start row by one and computes the cell afresh. The
        // loop ends at the latest when the start row reaches 1.
        for (;;) {
            // Counts cells from column 1 of the start row: with start column 75, character 10 has
            // offset 84, which is column 5 of the next row.
            const int offset = startColumn_ - 1 + static_cast<int>(i);
            const int row = startRow_ + offset / kScreenColumns;
            if (row <= kTextViewBottom || startRow_ <= 1 || startRow_ > kTextViewBottom) {
                // When scrolling cannot help, or the line starts below the text view, rows past
                // the screen are held on its last row to keep grid access in range.
                return {std::min(row, kScreenRows), offset % kScreenColumns + 1};
            }
            console_.ScrollTextView();
            --startRow_;
        }
    }

    void Show() {
        Screen& screen = console_.screen_;
        const std::uint8_t attribute = console_.Attribute();
        // Covers the previous length as well, so that a shortened line blanks its old tail: going
        // from 5 characters to 3 writes spaces over the last two cells.
        const std::size_t cells = std::max(text_.size(), shownLength_);
        for (std::size_t i = 0; i < cells; ++i) {
            const auto [row, column] = CellOf(i);
            const char c = i < text_.size() ? text_[i] : ' ';
            screen.grid.At(row, column) = MakeCell(static_cast<std::uint8_t>(c), attribute);
        }
        shownLength_ = text_.size();
        // The position may be one past the last character, so this call can scroll too; the row is
        // valid only after it.
        const auto [row, column] = CellOf(position_);
        screen.cursor.row = row;
        screen.cursor.column = column;
        screen.cursor.visible = true;
        screen.cursor.shape = insert_ ? CursorShape::Insert : CursorShape::Normal;
    }

    std::string Finish() {
        Cursor& cursor = console_.screen_.cursor;
        // Without this branch, the size minus one below would wrap to a huge index.
        if (text_.empty()) {
            cursor.row = startRow_;
            cursor.column = startColumn_;
        } else {
            // Steps right from the last character instead of asking for the cell after it, so a
            // line ending in column 80 leaves the cursor at the pending-wrap column 81, not on the
            // next row.
            const auto [row, column] = CellOf(text_.size() - 1);
            cursor.row = row;
            cursor.column = column + 1;
        }
        cursor.visible = wasVisible_;
        cursor.shape = CursorShape::Normal;
        console_.LineEnd();
        return text_;
    }

    Console& console_;
    std::size_t maxLength_;
    int startRow_;
    // May be 81, the pending wrap: character 0 then falls in column 1 of the next row.
    int startColumn_;
    // Read at construction, before Show makes the cursor visible, so that Finish can put it back.
    // It needs console_ declared ahead of it.
    bool wasVisible_ = console_.screen_.cursor.visible;
    std::string text_;
    // Stays within 0 and the text's size. Declared after text_ because the constructor initializes
    // it from that size.
    std::size_t position_ = 0;
    std::size_t shownLength_ = 0;
    bool insert_ = false;
};

void Console::WritePrompt(const std::string& prompt) {
    for (unsigned char c : prompt) PutCharacter(c);
}

std::string Console::ReadLine(const std::string& prompt) {
    // The prompt goes first: the editor takes the cursor it finds as the start of the line.
    WritePrompt(prompt);
    return LineEditor(*this, kMaxLineLength, {}).Run();
}

std::string Console::ReadLineOnRow(const std::string& prompt, const std::string& initial) {
    WritePrompt(prompt);
    // Leaves one column for the cursor after the last character: from column 11 there is room for
    // 69 characters, in columns 11 to 79, with the cursor then on 80.
    const int room = kScreenColumns - screen_.cursor.column;
    // At the pending-wrap column the room is -1; unclamped, the cast would turn it into a huge
    // length.
    return LineEditor(*this, static_cast<std::size_t>(std::max(room, 0)), initial).Run();
}

}  // namespace quol
