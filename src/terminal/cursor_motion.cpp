/*
 * Builds the shortest control string that moves the cursor from one cell to another. The vertical
 * and horizontal parts are chosen separately, each by byte length, then joined and compared with
 * the absolute move. Flags travel beside the strings because an empty string can mean either "no
 * move needed" or "no way to do it".
 */
#include <string>

#include "terminal/screen_writer.h"

namespace quol {
namespace {

std::string Repeated(const std::string& unit, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += unit;
    return out;
}

// The shorter of a parameterized move and repeats of its one-step form; empty
// when the entry has neither (a move of 0 is always empty).
std::string StepOrJump(const std::string& step, const std::string& jump, int count, bool& possible) {
    if (count == 0) return {};
    const std::string jumped = Parameterized(jump, count);
    const std::string stepped = step.empty() ? std::string{} : Repeated(step, count);
    // The flag is only ever cleared here, so the caller must set it beforehand; a count of 0
    // leaves it as it was.
    if (jumped.empty() && stepped.empty()) possible = false;
    if (jumped.empty()) return stepped;
    if (stepped.empty()) return jumped;
    return stepped.size() <= jumped.size() ? stepped : jumped;
}

std::string Shorter(const std::string& a, bool aPossible, const std::string& b, bool bPossible) {
    if (!aPossible) return bPossible ? b : std::string{};
    if (!bPossible) return a;
    return b.size() < a.size() ? b : a;
}

}  // namespace

std::string CursorMotion(std::optional<Position> from, Position to, const TerminalCapabilities& caps) {
    const std::string absolute = Parameterized(caps.cup, to.row, to.column);
    if (!from) return absolute;
    if (*from == to) return {};

    bool vertical = true;
    const int rows = to.row - from->row;
    std::string upDown = rows > 0 ? StepOrJump(caps.cud1, caps.cud, rows, vertical)
                                  : StepOrJump(caps.cuu1, caps.cuu, -rows, vertical);
    if (const std::string toRow = Parameterized(caps.vpa, to.row); rows != 0 && !toRow.empty()) {
        upDown = Shorter(upDown, vertical, toRow, true);
        vertical = true;
    }
    // Along the row: from the cursor's column, or from column 0 after a carriage return.
    const int columns = to.column - from->column;
    bool along = true;
    const std::string sideways = columns > 0 ? StepOrJump(caps.cuf1, caps.cuf, columns, along)
                                             : StepOrJump(caps.cub1, caps.cub, -columns, along);
    bool fromStart = !caps.cr.empty();
    // Column 0 needs the return alone. From column 40 to 2, with one-byte cub1 and cr, a
    // three-byte cuf1 and no cub or cuf, going back takes 38 bytes and this way 1 + 2 * 3 = 7.
    const std::string afterReturn = caps.cr + StepOrJump(caps.cuf1, caps.cuf, to.column, fromStart);
    std::string horizontal = Shorter(sideways, along, afterReturn, fromStart);
    if (const std::string toColumn = Parameterized(caps.hpa, to.column); columns != 0 && !toColumn.empty()) {
        horizontal = Shorter(horizontal, along || fromStart, toColumn, true);
        along = true;
    }
    const bool relative = vertical && (along || fromStart);
    // The horizontal part counts on the vertical one keeping the column. On equal length the
    // absolute move wins.
    return Shorter(absolute, !absolute.empty(), upDown + horizontal, relative);
}

}  // namespace quol
