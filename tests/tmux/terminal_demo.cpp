// A tiny program on the real terminal for the tmux tests: a grid with glyphs
// and colours, the decoded keys echoed into it.
//   x: exit 0   i/n: insert/normal cursor   h: hide/show cursor
//   t: wait 300 ms for a key   b: bell   C: crash (abort)
//   z: fill row 25 (its last cell too)
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include "runtime/errors.h"
#include "runtime/screen.h"
#include "terminal/tty_terminal.h"

namespace {

using quol::Cell;
using quol::MakeCell;

// Rows and columns count from 1. Text that runs past the last column is cut there and does not
// wrap. The row and the start column are not checked here, so callers must pass valid ones.
void Put(quol::Screen& screen, int row, int column, const std::string& text,
         std::uint8_t attribute) {
    // Taking each byte as unsigned char makes '\xDB' 219 even where plain char is signed and would
    // give a negative value.
    for (unsigned char c : text) {
        if (column > quol::kScreenColumns) break;
        screen.grid.At(row, column++) = MakeCell(c, attribute);
    }
}

void Fill(quol::Screen& screen, int row, std::uint8_t attribute) {
    for (int column = 1; column <= quol::kScreenColumns; ++column)
        screen.grid.At(row, column) = MakeCell(' ', attribute);
}

void DrawBox(quol::Screen& screen, int top, int left, int bottom, int right,
             std::uint8_t attribute) {
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            std::uint8_t c = ' ';
            // The row is tested before the column, so the corners come from these two branches and
            // 0xBA is left for the sides of the rows between.
            if (row == top) c = column == left ? 0xC9 : column == right ? 0xBB : 0xCD;
            else if (row == bottom) c = column == left ? 0xC8 : column == right ? 0xBC : 0xCD;
            else if (column == left || column == right) c = 0xBA;
            screen.grid.At(row, column) = MakeCell(c, attribute);
        }
    }
}

std::string KeyText(quol::KeyStroke key) {
    return std::to_string(key.code) + ":" + std::to_string(key.scan);
}

void Run(quol::TtyTerminal& terminal) {
    quol::Screen screen;
    Fill(screen, 1, 0x1F);
    Put(screen, 1, 2, "QUOLVANTESSA terminal demo", 0x1F);
    DrawBox(screen, 3, 3, 7, 60, 0x1C);
    // DrawBox has filled the inside with 0x1C. This repaints rows 4 to 6, columns 4 to 59, and
    // leaves the frame its own colour.
    for (int row = 4; row <= 6; ++row)
        for (int column = 4; column <= 59; ++column)
            screen.grid.At(row, column) = MakeCell(' ', 0x1F);
    // Glyphs: smileys, suits, shades, block, accents, house, and control codes as glyphs.
    Put(screen, 4, 5, "Glyphs:", 0x1F);
    const std::string glyphs = {'\x01', ' ', '\x02', ' ', '\x03', ' ', '\x04', ' ', '\x05', ' ',
                                '\x06', ' ', '\xB0', ' ', '\xB1', ' ', '\xB2', ' ', '\xDB', ' ',
                                '\x82', ' ', '\x81', ' ', '\x7F'};
    Put(screen, 4, 13, glyphs, 0x1E);
    // Built from a list of characters because the zero byte is one of them: a plain literal would
    // end there and lose the '|' that marks where the zero's cell stops.
    const std::string controls = {'\x07', ' ', '\x08', ' ', '\x09', ' ', '\x0A', ' ',
                                  '\x0D', ' ', '\x1B', ' ', '\x18', ' ', '\x19', ' ',
                                  '\x1E', ' ', '\x1F', ' ', '\x00', '|'};
    Put(screen, 5, 5, "Codes:", 0x1F);
    Put(screen, 5, 13, controls, 0x1F);
    Put(screen, 6, 5, "Lines: \xDA\xC4\xC2\xBF \xC3\xC5\xB4 \xC0\xC1\xD9 \xE0\xE1\xE3 \xF1\xF8\xFB",
        0x1A);
    // All 16 foregrounds on black, all 8 backgrounds.
    Put(screen, 9, 2, "Fg:", 0x07);
    // Foreground 0 on black would be invisible, so that one digit gets 0x70, black on light gray.
    // The others use the bare number, which leaves the background black.
    for (int fg = 0; fg < 16; ++fg)
        Put(screen, 9, 6 + fg, std::string(1, "0123456789ABCDEF"[fg]),
            static_cast<std::uint8_t>(fg == 0 ? 0x70 : fg));
    Put(screen, 10, 2, "Bg:", 0x07);
    // Each background takes two cells, so bg 7 starts at column 20. Its attribute is 7 << 4 | 0x0F
    // = 0x7F, which still leaves the blink bit 0x80 clear.
    for (int bg = 0; bg < 8; ++bg)
        Put(screen, 10, 6 + 2 * bg, std::to_string(bg) + " ",
            static_cast<std::uint8_t>(bg << 4 | 0x0F));
    Put(screen, 11, 2, "BLINK", 0x8E);
    Put(screen, 13, 2,
        "x: exit  i/n: insert/normal cursor  h: hide/show  t: timeout  b: bell  C: abort", 0x07);
    Put(screen, 15, 2, "Key", 0x0F);
    Put(screen, 16, 2, "Log", 0x07);
    Put(screen, 20, 2, "Last row of the demo", 0x2F);
    screen.cursor.row = 15;
    screen.cursor.column = 20;

    std::deque<std::string> log;
    for (;;) {
        // Showing at the top of the loop makes the changes of the previous key visible before the
        // wait for the next one.
        terminal.Show(screen);
        auto key = terminal.NextKey(std::nullopt);
        if (!key) continue;
        Fill(screen, 15, 0x07);
        Put(screen, 15, 2, "Key " + KeyText(*key), 0x0F);
        log.push_back(KeyText(*key));
        // Keeps the last eight keys, so the log line stays short enough for its row.
        if (log.size() > 8) log.pop_front();
        std::string line = "Log";
        for (const auto& entry : log) line += " " + entry;
        Fill(screen, 16, 0x07);
        Put(screen, 16, 2, line, 0x07);
        // Removes the result that an earlier 't' left in this row.
        Fill(screen, 17, 0x07);
        switch (key->code) {
            case 'x': return;
            case 'i':
                screen.cursor.shape = quol::CursorShape::Insert;
                screen.cursor.visible = true;
                break;
            case 'n':
                screen.cursor.shape = quol::CursorShape::Normal;
                screen.cursor.visible = true;
                break;
            case 'h': screen.cursor.visible = !screen.cursor.visible; break;
            case 'b': terminal.Bell(); break;
            case 'z':
                Fill(screen, 25, 0x70);
                Put(screen, 25, 2, "Row 25", 0x70);
                screen.grid.At(25, 80) = MakeCell('>', 0x74);
                break;
            // abort() unwinds no stack, so the destructor of the terminal in main does not run on
            // this path.
            case 'C': std::abort();
            case 't': {
                // The loop's own Show comes only after the switch; without this one the echo of
                // 't' would stay hidden during the wait.
                terminal.Show(screen);
                const auto start = terminal.Time().Now();
                // The deadline is a point in time, not a duration. A key that arrives here is
                // reported in row 17 only: it is neither logged nor obeyed, so 'x' during the wait
                // does not exit.
                auto next = terminal.NextKey(start + std::chrono::milliseconds(300));
                // The cast drops fractions: a wait of 299.9 ms counts as 299 and is reported as
                // "<300".
                const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                    terminal.Time().Now() - start);
                Put(screen, 17, 2,
                    next ? "key during the wait " + KeyText(*next)
                         : "timeout after " +
                               std::string(waited.count() >= 300 ? ">=300" : "<300") + " ms",
                    0x07);
                break;
            }
            default: break;
        }
    }
}

}  // namespace

int main() {
    std::setlocale(LC_ALL, "");
    if (!quol::TtyTerminal::StandardStreamsAreTerminals()) {
        std::fprintf(stderr, "terminal_demo: standard input and output must be a terminal\n");
        return 1;
    }
    try {
        // Declared inside the try block so that it is destroyed before a handler runs; the error
        // message below is printed after the terminal object is gone.
        quol::TtyTerminal terminal;
        Run(terminal);
    } catch (const quol::ProgramEnd& end) {
        return end.status;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "terminal_demo: %s\n", error.what());
        return 2;
    }
    return 0;
}
