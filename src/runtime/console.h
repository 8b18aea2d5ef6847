// The console services: an 80 x 25 text console with colours, a cursor, keys,
// typed lines and a timed pause. Failures raise numbered errors (errors.h).
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/scan_codes.h"
#include "runtime/screen.h"
#include "runtime/terminal.h"

namespace quol {

// Rows 1-24 are the text view: a line end on its bottom row scrolls them, and
// writing never moves onto row 25 by itself.
constexpr int kTextViewBottom = 24;
// Tab stops of writing and of the line editor.
constexpr int kTabWidth = 8;

class Console {
public:
    explicit Console(Terminal& terminal);

    void ClearScreen();
    // Omitted arguments keep their value. fg 0-31, bg 0-15, else error 5.
    void SetColor(std::optional<int> fg, std::optional<int> bg = std::nullopt);
    // row 1-25, column 1-80, visible 0 or 1, else error 5 and nothing moves.
    void MoveCursor(std::optional<int> row, std::optional<int> column,
                    std::optional<int> visible = std::nullopt);
    void WriteText(const std::string& text);
    void WriteLine(const std::string& text);
    // WriteText and WriteLine for text read from files: every code, the control
    // codes too, is written as its glyph, so nothing in the text acts.
    void WriteGlyphs(const std::string& text);
    void WriteGlyphLine(const std::string& text);
    int CursorRow() const;
    int CursorColumn() const;

    std::string ReadKeys(int count);
    std::string PollKey();
    // Blocks for one keystroke and returns it in PollKey's form.
    std::string WaitKey();
    std::string ReadLine(const std::string& prompt);
    // ReadLine taking only what fits on the prompt's row with the cursor after
    // it, so that typing never wraps onto the next row or scrolls the screen;
    // the line starts as `initial` (what of it fits), to be edited.
    std::string ReadLineOnRow(const std::string& prompt, const std::string& initial = {});
    void PauseSeconds(std::int64_t seconds);

    // The current attribute that writing and clearing use.
    std::uint8_t Attribute() const;
    // Shows the screen on the terminal; every wait does this first.
    void Present();
    // Waits until the tick counter has changed count times, showing the screen first.
    void WaitTicks(int count);
    void Bell();
    // Throws away the keystrokes typed ahead and those waiting at the terminal.
    void DiscardPendingKeys();
    // Writes through the plain system output at the cursor: characters keep the
    // attributes already on the screen, "\r\n" is a line end, nothing else acts.
    void SystemWrite(const std::string& text);

    Screen& Display() { return screen_; }
    const Screen& Display() const { return screen_; }
    Terminal& Backend() { return terminal_; }

private:
    class LineEditor;

    KeyStroke NextKeyStroke();
    // The next key pressed at the terminal, past the keys typed ahead; nullopt
    // when the deadline comes first.
    std::optional<KeyStroke> KeyPressUntil(std::optional<Elapsed> deadline);
    void FitOnRow(std::size_t length);
    void WritePrompt(const std::string& prompt);
    void PutCharacter(std::uint8_t character);
    void PutGlyph(std::uint8_t character);
    void PutGlyphs(std::string_view glyphs);
    void ActOnControlCode(std::uint8_t character);
    void LineEnd();
    void ScrollTextView();

    Terminal& terminal_;
    Screen screen_;
    int foreground_ = 7;
    int background_ = 0;
    std::deque<KeyStroke> typeAhead_;
};

}  // namespace quol
