// Rows that moved between two screens, found so that the screen writer can
// scroll them in a region instead of writing them again.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "runtime/screen.h"
#include "terminal/screen_motion.h"
#include "terminal/terminal_capabilities.h"

namespace quol {

// The cells the terminal shows: a Cell, or -1 where not known.
using KnownCells = std::array<int, kScreenCells>;

// Rows top..bottom (1-based) move up by `by` rows (down when negative); the
// rows scrolled in start at firstNewRow.
struct Scroll {
    int top = 0, bottom = 0, by = 0;
    int firstNewRow = 0;
};

// The scroll of one block of rows that saves most, if any saves anything.
std::optional<Scroll> FindScroll(const ScreenGrid& shown, const ScreenGrid& next,
                                 const TerminalCapabilities& caps, const WriterSetup& setup);
// The bytes of the scroll; they leave the cursor's position unknown.
std::string ScrollBytes(const Scroll& scroll, const TerminalCapabilities& caps,
                        const WriterSetup& setup);
// Moves the rows of `shown` as the scroll does; the rows scrolled in get `fill`.
void ShiftRows(const Scroll& scroll, KnownCells& shown, int fill);

}  // namespace quol
