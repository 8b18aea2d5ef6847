#include <algorithm>
#include <array>
#include <string>

#include "terminal/screen_motion.h"
#include "terminal/screen_writer.h"

namespace quol {
namespace {

using Way = Motion::Way;

// The size of a way the entry lacks: above any real motion's, and still so
// when a few are added up.
constexpr std::size_t kImpossible = std::size_t{1} << 20;

// A way along one axis and its size.
struct Priced {
    Way way = Way::None;
    std::size_t size = 0;
};

// The shorter of two ways, the first on a tie.
Priced Shorter(const Priced& first, const Priced& second) {
    return second.size < first.size ? second : first;
}

std::size_t StepsSize(const std::string& step, int count) {
    return step.empty() ? kImpossible : step.size() * static_cast<std::size_t>(count);
}

// Impossible when the entry has no such capability (or tparm fails).
std::size_t FilledSize(const SizedCapability& capability, int first, int second = 0) {
    const std::size_t size = capability.Text().empty() ? 0 : capability.Size(first, second);
    return size == 0 ? kImpossible : size;
}

// `way`, or a capability filled in where it is shorter; its size is worked
// out only where it may be, as `way` wins a tie.
Priced OrFilled(const Priced& way, Way filled, const SizedCapability& capability, int first,
                int second = 0) {
    if (capability.LeastSize() >= way.size) return way;
    return Shorter(way, {filled, FilledSize(capability, first, second)});
}

// The shorter of `count` steps and the counted jump; impossible when the entry has neither.
Priced StepsOrJumpPriced(const std::string& step, const SizedCapability& jump, int count) {
    if (count == 0) return {};
    return OrFilled({Way::Steps, StepsSize(step, count)}, Way::Jump, jump, count);
}

void AppendSteps(std::string& out, const std::string& step, int count) {
    for (int i = 0; i < count; ++i) out += step;
}

void AppendStepsOrJump(std::string& out, Way way, const std::string& step,
                       const SizedCapability& jump, int count) {
    if (way == Way::Steps) AppendSteps(out, step, count);
    else if (way == Way::Jump) jump.AppendTo(out, count);
}

// Up or down by `rows`, by steps, a counted move or straight to the row.
Priced Vertical(int rows, int toRow, const CursorMotions& motions) {
    if (rows == 0) return {};
    const TerminalCapabilities& caps = motions.caps;
    const Priced relative = rows > 0 ? StepsOrJumpPriced(caps.cud1, motions.cud, rows)
                                     : StepsOrJumpPriced(caps.cuu1, motions.cuu, -rows);
    return OrFilled(relative, Way::Straight, motions.vpa, toRow);
}

// A carriage return, then on from column 0.
Priced AfterReturn(int toColumn, const CursorMotions& motions) {
    const Priced fromZero = StepsOrJumpPriced(motions.caps.cuf1, motions.cuf, toColumn);
    constexpr Way kAfterReturn[] = {Way::Return, Way::ReturnSteps, Way::ReturnJump};
    return {kAfterReturn[static_cast<int>(fromZero.way)],
            StepsSize(motions.caps.cr, 1) + fromZero.size};
}

// Along the row by `columns`: from the cursor's column, from column 0 after a
// carriage return, or straight to the column.
Priced Horizontal(int columns, int toColumn, const CursorMotions& motions) {
    const TerminalCapabilities& caps = motions.caps;
    const Priced sideways = columns > 0 ? StepsOrJumpPriced(caps.cuf1, motions.cuf, columns)
                                        : StepsOrJumpPriced(caps.cub1, motions.cub, -columns);
    const Priced horizontal = Shorter(sideways, AfterReturn(toColumn, motions));
    if (columns == 0) return horizontal;
    return OrFilled(horizontal, Way::Straight, motions.hpa, toColumn);
}

// Along the row from a pending wrap, before any move up or down: back to the
// row's start and on, or straight to the column.
Priced FromPendingWrap(int toColumn, const CursorMotions& motions) {
    return OrFilled(AfterReturn(toColumn, motions), Way::Straight, motions.hpa, toColumn);
}

}  // namespace

void Motion::AppendTo(std::string& out) const {
    if (size_ == 0) return;
    if (absolute_) {
        motions_->cup.AppendTo(out, to_.row, to_.column);
        return;
    }
    // From a pending wrap the row's start or the column comes first.
    if (from_.wrapPending) {
        AppendHorizontal(out);
        AppendVertical(out);
    } else {
        AppendVertical(out);
        AppendHorizontal(out);
    }
}

void Motion::AppendVertical(std::string& out) const {
    const CursorMotions& m = *motions_;
    const int rows = to_.row - from_.row;
    if (vertical_ == Way::Straight) m.vpa.AppendTo(out, to_.row);
    else if (rows > 0) AppendStepsOrJump(out, vertical_, m.caps.cud1, m.cud, rows);
    else AppendStepsOrJump(out, vertical_, m.caps.cuu1, m.cuu, -rows);
}

void Motion::AppendHorizontal(std::string& out) const {
    const CursorMotions& m = *motions_;
    const TerminalCapabilities& caps = m.caps;
    const int columns = to_.column - from_.column;
    switch (horizontal_) {
        case Way::Straight: m.hpa.AppendTo(out, to_.column); break;
        case Way::Return: out += caps.cr; break;
        case Way::ReturnSteps:
            out += caps.cr;
            AppendSteps(out, caps.cuf1, to_.column);
            break;
        case Way::ReturnJump:
            out += caps.cr;
            m.cuf.AppendTo(out, to_.column);
            break;
        default:
            if (columns > 0) AppendStepsOrJump(out, horizontal_, caps.cuf1, m.cuf, columns);
            else AppendStepsOrJump(out, horizontal_, caps.cub1, m.cub, -columns);
    }
}

std::string StepsOrJump(const std::string& step, const std::string& jump, int count) {
    std::string bytes;
    const SizedCapability sized(jump);
    const Priced priced = StepsOrJumpPriced(step, sized, count);
    if (priced.size < kImpossible) AppendStepsOrJump(bytes, priced.way, step, sized, count);
    return bytes;
}

namespace {

// The fewest bytes of each way to the right that the entry has: a step or
// more, the counted jump, a return and steps or a jump from column 0, straight
// to the column or to the place; the least of them, or 0 where there is none.
std::size_t LeastRightward(const CursorMotions& motions) {
    const TerminalCapabilities& caps = motions.caps;
    const auto least = [](const SizedCapability& capability) {
        return capability.Text().empty() ? kImpossible : capability.LeastSize();
    };
    const std::size_t steps = caps.cuf1.empty() ? kImpossible : caps.cuf1.size();
    const std::size_t along = std::min(steps, least(motions.cuf));
    const std::size_t afterReturn =
        caps.cr.empty() || along >= kImpossible ? kImpossible : caps.cr.size() + along;
    const std::size_t fewest =
        std::min({along, afterReturn, least(motions.hpa), least(motions.cup)});
    return fewest >= kImpossible ? 0 : fewest;
}

}  // namespace

CursorMotions::CursorMotions(const TerminalCapabilities& entry)
    : caps(entry), cup(entry.cup), cud(entry.cud), cuu(entry.cuu), cuf(entry.cuf), cub(entry.cub),
      hpa(entry.hpa), vpa(entry.vpa), leastRightward(LeastRightward(*this)) {}

Motion ShortestMotion(std::optional<Position> from, Position to, const CursorMotions& motions) {
    if (from == to) return Motion{};
    Priced vertical, horizontal;
    std::size_t relative = kImpossible;
    if (from) {
        vertical = Vertical(to.row - from->row, to.row, motions);
        horizontal = from->wrapPending ? FromPendingWrap(to.column, motions)
                                       : Horizontal(to.column - from->column, to.column, motions);
        relative = vertical.size + horizontal.size;
    }
    // A relative motion shorter than any cup needs no cup worked out.
    const std::size_t absolute = relative < motions.cup.LeastSize()
                                     ? kImpossible
                                     : FilledSize(motions.cup, to.row, to.column);
    // cup on a tie, and nothing at all where neither way is possible.
    const bool straight = relative >= absolute;
    const std::size_t size = straight ? absolute : relative;
    if (size >= kImpossible) return Motion{};
    return Motion(motions, from, to, vertical.way, horizontal.way, straight, size);
}

std::string CursorLook(const Cursor& cursor, const ShownState& before,
                       const TerminalCapabilities& caps, ShownState& after) {
    std::string out;
    CursorMode wanted = CursorMode::Hidden;
    if (cursor.visible) {
        const bool insertWithoutShapes =
            caps.setShape.empty() && cursor.shape == CursorShape::Insert;
        wanted = insertWithoutShapes ? CursorMode::VeryVisible : CursorMode::Normal;
    }
    if (wanted != before.cursorMode) {
        // From hidden to very visible through the normal cursor: some
        // terminals keep a hidden cursor hidden on cvvis alone.
        if (wanted == CursorMode::VeryVisible && before.cursorMode == CursorMode::Hidden)
            out += caps.cnorm;
        out += wanted == CursorMode::Hidden   ? caps.civis
               : wanted == CursorMode::Normal ? caps.cnorm
                                              : caps.cvvis;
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
