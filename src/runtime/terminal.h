// The seam between the runtime and a real or scripted terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "runtime/clock.h"
#include "runtime/screen.h"

namespace quol {

// Keys kept typed ahead while no line is edited: a PC keyboard buffer's worth,
// so that a held-down key cannot queue more than a few seconds of work.
constexpr std::size_t kKeyboardBufferKeys = 15;

// One keystroke in PC form: an ordinary key has its character code (1-255) and
// scan 0; an extended key has code 0 and its keyboard scan code.
struct KeyStroke {
    std::uint8_t code = 0;
    std::uint8_t scan = 0;
    bool Extended() const { return code == 0; }
    bool operator==(const KeyStroke&) const = default;
};

class Terminal {
public:
    virtual ~Terminal() = default;
    // Makes the terminal show the screen; sends only what changed since the last call.
    virtual void Show(const Screen& screen) = 0;
    // Waits for the next keystroke, until the deadline on Time() or for ever.
    // Returns nullopt when the deadline passed first. Never spins.
    virtual std::optional<KeyStroke> NextKey(std::optional<Elapsed> deadline) = 0;
    virtual void Bell() = 0;
    // How many keys the terminal keeps typed ahead from now on; those typed
    // while that many wait are dropped. A line being edited asks for its
    // width and Enter, so that a paste of a line arrives whole.
    virtual void KeepTypedAhead(std::size_t keys) = 0;
    // The clock that deadlines and pauses are measured on.
    virtual Clock& Time() = 0;
};

}  // namespace quol
