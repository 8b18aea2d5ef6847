// A console on a scripted terminal, and small helpers to set up and read its cells.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>

#include "runtime/console.h"
#include "runtime/screen.h"
#include "support/screen_view.h"
#include "support/scripted_terminal.h"

namespace quol::test {

class ConsoleTest : public ::testing::Test {
protected:
    ScriptedTerminal terminal;
    Console console{terminal};

    Cursor& cursor() { return console.Display().cursor; }
    Cell At(int row, int column) const { return console.Display().grid.At(row, column); }

    // Puts the cursor anywhere, the pending-wrap column 81 included.
    void PlaceCursor(int row, int column) {
        cursor().row = row;
        cursor().column = column;
    }

    // Every cell of row r gets the letter 'A' + r - 1 in the attribute, so moved
    // rows can be told apart.
    void LetterEveryRow(std::uint8_t attribute = 0x07) {
        for (int row = 1; row <= kScreenRows; ++row) {
            for (int column = 1; column <= kScreenColumns; ++column) {
                console.Display().grid.At(row, column) =
                    MakeCell(static_cast<std::uint8_t>('A' + row - 1), attribute);
            }
        }
    }

    // The console's screen, and what the terminal was last given to show.
    ScreenView View() const { return ScreenView(console.Display()); }
    ScreenView ShownView() const { return ScreenView(terminal.Shown()); }

    void PressKeys(std::string_view characters) { terminal.Type(characters); }

    // Whole ticks the scripted clock has moved, rounded: tick edges fall between nanoseconds.
    std::int64_t TicksWaited() { return std::chrono::round<Ticks>(terminal.clock().Now()).count(); }
};

inline Elapsed AfterTicks(std::int64_t ticks) {
    return std::chrono::duration_cast<Elapsed>(Ticks{ticks});
}

// Text padded with blanks to a whole row of 80 bytes.
inline std::string FullRow(std::string_view text) {
    std::string row(text);
    row.resize(kScreenColumns, ' ');
    return row;
}

}  // namespace quol::test
