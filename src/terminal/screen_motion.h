// What the screen writer and its scroll search share: the terminal the bytes
// are for, and the cursor motions they are priced and written with.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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

// A place on the terminal, 0-based. From a pending wrap (the last column
// written on an entry that holds the wrap) only a carriage return and absolute
// moves go where every such terminal agrees; relative moves from there differ.
struct Position {
    int row = 0, column = 0;
    bool wrapPending = false;  // on the last column, the next character going to the next row
    bool operator==(const Position&) const = default;
};

// The entry's cursor motions, their parameterized forms sized once for an update.
struct CursorMotions {
    explicit CursorMotions(const TerminalCapabilities& caps);
    const TerminalCapabilities& caps;
    SizedCapability cup, cud, cuu, cuf, cub, hpa, vpa;
    // No motion to the right along a row is shorter than this; 0 where
    // nothing is known, as none may be possible.
    std::size_t leastRightward = 0;
};

// A cursor motion, priced before a byte of it is written: its bytes are
// built only for the motion that wins.
class Motion {
public:
    // How a motion goes along each axis (or straight there with cup).
    enum class Way : std::uint8_t { None, Steps, Jump, Return, ReturnSteps, ReturnJump, Straight };

    Motion() = default;
    Motion(const CursorMotions& motions, std::optional<Position> from, Position to, Way vertical,
           Way horizontal, bool absolute, std::size_t size)
        : motions_(&motions), from_(from.value_or(to)), to_(to), vertical_(vertical),
          horizontal_(horizontal), absolute_(absolute), size_(size) {}
    // Its bytes' size; 0 when the entry has no way there, as it then sends nothing.
    std::size_t Size() const { return size_; }
    void AppendTo(std::string& out) const;

private:
    void AppendVertical(std::string& out) const;
    void AppendHorizontal(std::string& out) const;

    const CursorMotions* motions_ = nullptr;
    Position from_, to_;
    Way vertical_ = Way::None, horizontal_ = Way::None;
    bool absolute_ = false;
    std::size_t size_ = 0;
};

// The shortest motion of the cursor from `from` (nullopt when unknown) to `to`.
Motion ShortestMotion(std::optional<Position> from, Position to, const CursorMotions& motions);

// The shorter of `count` repeats of a one-step capability and its
// parameterized form (cuf1 and cuf, ind and indn); empty when the entry has
// neither, or for a count of 0.
std::string StepsOrJump(const std::string& step, const std::string& jump, int count);

}  // namespace quol
