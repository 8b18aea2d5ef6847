#include <array>
#include <string>

#include "terminal/screen_motion.h"
#include "terminal/screen_writer.h"

namespace quol {
namespace {

// A part of a motion: a one-step capability repeated `steps` times, or a
// capability filled in with its parameters.
struct MotionPart {
    const std::string* step = nullptr;
    const SizedCapability* filled = nullptr;
    int steps = 0;
    int first = 0, second = 0;

    std::size_t Size() const {
        return filled ? filled->Size(first, second) : step->size() * static_cast<std::size_t>(steps);
    }
    void AppendTo(std::string& out) const {
        if (filled) out += Parameterized(filled->Text(), first, second);
        for (int i = 0; i < steps; ++i) out += *step;
    }
};

// A motion priced before a byte of it is written: the parts are filled in
// only for the motion that wins. Not possible where the entry lacks a part.
class Motion {
public:
    static Motion None() { return Motion{}; }
    static Motion Impossible() {
        Motion motion;
        motion.possible_ = false;
        return motion;
    }
    // A filled-in capability; impossible when the entry has none (or tparm fails).
    static Motion Filled(const SizedCapability& capability, int first, int second = 0) {
        Motion motion;
        motion.Add(MotionPart{nullptr, &capability, 0, first, second});
        if (motion.size_ == 0) motion.possible_ = false;
        return motion;
    }
    static Motion Steps(const std::string& step, int count) {
        Motion motion;
        if (count > 0) motion.Add(MotionPart{&step, nullptr, count});
        return motion;
    }

    bool Possible() const { return possible_; }
    Motion Then(const Motion& next) const {
        Motion both = *this;
        for (int i = 0; i < next.used_; ++i) both.Add(next.parts_[static_cast<std::size_t>(i)]);
        both.possible_ = possible_ && next.possible_;
        return both;
    }
    // The shorter of two motions that are possible; this one on a tie.
    Motion OrShorter(const Motion& other) const {
        if (!possible_) return other;
        if (!other.possible_) return *this;
        return other.size_ < size_ ? other : *this;
    }
    std::string Bytes() const {
        std::string out;
        if (!possible_) return out;
        out.reserve(size_);
        for (int i = 0; i < used_; ++i) parts_[static_cast<std::size_t>(i)].AppendTo(out);
        return out;
    }

private:
    void Add(const MotionPart& part) {
        parts_[static_cast<std::size_t>(used_++)] = part;
        size_ += part.Size();
    }

    std::array<MotionPart, 4> parts_{};
    int used_ = 0;
    std::size_t size_ = 0;
    bool possible_ = true;
};

// The shorter of `count` steps and the counted jump; impossible when the entry has neither.
Motion StepsOrJumpMotion(const std::string& step, const SizedCapability& jump, int count) {
    if (count == 0) return Motion::None();
    const Motion steps = step.empty() ? Motion::Impossible() : Motion::Steps(step, count);
    const Motion jumped = jump.Text().empty() ? Motion::Impossible() : Motion::Filled(jump, count);
    return steps.OrShorter(jumped);
}

// Up or down by `rows`, by steps, a counted move or straight to the row.
Motion Vertical(int rows, int toRow, const CursorMotions& motions) {
    if (rows == 0) return Motion::None();
    const TerminalCapabilities& caps = motions.caps;
    const Motion relative = rows > 0 ? StepsOrJumpMotion(caps.cud1, motions.cud, rows)
                                     : StepsOrJumpMotion(caps.cuu1, motions.cuu, -rows);
    return caps.vpa.empty() ? relative : relative.OrShorter(Motion::Filled(motions.vpa, toRow));
}

// Along the row by `columns`: from the cursor's column, from column 0 after a
// carriage return, or straight to the column.
Motion Horizontal(int columns, int toColumn, const CursorMotions& motions) {
    const TerminalCapabilities& caps = motions.caps;
    const Motion sideways = columns > 0 ? StepsOrJumpMotion(caps.cuf1, motions.cuf, columns)
                                        : StepsOrJumpMotion(caps.cub1, motions.cub, -columns);
    const Motion afterReturn =
        caps.cr.empty() ? Motion::Impossible()
                        : Motion::Steps(caps.cr, 1).Then(StepsOrJumpMotion(caps.cuf1, motions.cuf, toColumn));
    const Motion horizontal = sideways.OrShorter(afterReturn);
    if (columns == 0 || caps.hpa.empty()) return horizontal;
    return horizontal.OrShorter(Motion::Filled(motions.hpa, toColumn));
}

}  // namespace

std::string StepsOrJump(const std::string& step, const std::string& jump, int count) {
    return StepsOrJumpMotion(step, SizedCapability(jump), count).Bytes();
}

CursorMotions::CursorMotions(const TerminalCapabilities& entry)
    : caps(entry), cup(entry.cup), cud(entry.cud), cuu(entry.cuu), cuf(entry.cuf), cub(entry.cub), hpa(entry.hpa),
      vpa(entry.vpa) {}

std::string CursorMotion(std::optional<Position> from, Position to, const CursorMotions& motions) {
    if (from == to) return {};
    const Motion absolute =
        motions.caps.cup.empty() ? Motion::Impossible() : Motion::Filled(motions.cup, to.row, to.column);
    if (!from) return absolute.Bytes();
    const Motion relative = Vertical(to.row - from->row, to.row, motions)
                                .Then(Horizontal(to.column - from->column, to.column, motions));
    return absolute.OrShorter(relative).Bytes();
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
