#include <string>

#include "terminal/screen_writer.h"

namespace quol {
namespace {

// StepsOrJump, and whether the entry can move so at all.
std::string StepOrJump(const std::string& step, const std::string& jump, int count, bool& possible) {
    std::string move = StepsOrJump(step, jump, count);
    if (count != 0 && move.empty()) possible = false;
    return move;
}

std::string Shorter(const std::string& a, bool aPossible, const std::string& b, bool bPossible) {
    if (!aPossible) return bPossible ? b : std::string{};
    if (!bPossible) return a;
    return b.size() < a.size() ? b : a;
}

}  // namespace

std::string StepsOrJump(const std::string& step, const std::string& jump, int count) {
    if (count == 0) return {};
    std::string jumped = Parameterized(jump, count);
    // The steps are only strung together when they win: a long run of them costs.
    const std::size_t steppedSize = step.size() * static_cast<std::size_t>(count);
    if (!jumped.empty() && (step.empty() || jumped.size() < steppedSize)) return jumped;
    std::string stepped;
    stepped.reserve(steppedSize);
    for (int i = 0; i < count; ++i) stepped += step;
    return stepped;
}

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
    const std::string afterReturn = caps.cr + StepOrJump(caps.cuf1, caps.cuf, to.column, fromStart);
    std::string horizontal = Shorter(sideways, along, afterReturn, fromStart);
    if (const std::string toColumn = Parameterized(caps.hpa, to.column); columns != 0 && !toColumn.empty()) {
        horizontal = Shorter(horizontal, along || fromStart, toColumn, true);
        along = true;
    }
    const bool relative = vertical && (along || fromStart);
    return Shorter(absolute, !absolute.empty(), upDown + horizontal, relative);
}

std::string CursorLook(const Cursor& cursor, const ShownState& before, const TerminalCapabilities& caps,
                       ShownState& after) {
    std::string out;
    CursorMode wanted = CursorMode::Hidden;
    if (cursor.visible) {
        const bool insertWithoutShapes = caps.setShape.empty() && cursor.shape == CursorShape::Insert;
        wanted = insertWithoutShapes ? CursorMode::VeryVisible : CursorMode::Normal;
    }
    if (wanted != before.cursorMode) {
        // From hidden to very visible through the normal cursor: some
        // terminals keep a hidden cursor hidden on cvvis alone.
        if (wanted == CursorMode::VeryVisible && before.cursorMode == CursorMode::Hidden) out += caps.cnorm;
        out += wanted == CursorMode::Hidden ? caps.civis : wanted == CursorMode::Normal ? caps.cnorm : caps.cvvis;
    }
    after.cursorMode = wanted;
    after.shapeSent = before.shapeSent;
    if (!caps.setShape.empty() && cursor.visible) {
        // 3: blinking underline (the PC's normal cursor); 1: blinking block (insert).
        const int style = cursor.shape == CursorShape::Insert ? 1 : 3;
        if (style != before.shapeSent) {
            out += Parameterized(caps.setShape, style);
            after.shapeSent = style;
        }
    }
    return out;
}

}  // namespace quol
