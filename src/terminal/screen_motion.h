// What the screen writer and its scroll search share: the terminal the bytes
// are for, and the cursor motions they are priced and written with.
#pragma once

#include <optional>
#include <string>

#include "runtime/screen.h"
#include "terminal/terminal_capabilities.h"

namespace quol {

// The locale and the size of the terminal the bytes are for.
struct WriterSetup {
    bool utf8 = true;
    int rows = kScreenRows;
    int columns = kScreenColumns;
};

// A place on the terminal, 0-based.
struct Position {
    int row = 0, column = 0;
    bool operator==(const Position&) const = default;
};

// The entry's cursor motions, their parameterized forms sized once for an update.
struct CursorMotions {
    explicit CursorMotions(const TerminalCapabilities& caps);
    const TerminalCapabilities& caps;
    SizedCapability cup, cud, cuu, cuf, cub, hpa, vpa;
};

// The shortest bytes that move the cursor from `from` (nullopt when unknown) to `to`.
std::string CursorMotion(std::optional<Position> from, Position to, const CursorMotions& motions);

// The shorter of `count` repeats of a one-step capability and its
// parameterized form (cuf1 and cuf, ind and indn); empty when the entry has
// neither, or for a count of 0.
std::string StepsOrJump(const std::string& step, const std::string& jump, int count);

}  // namespace quol
