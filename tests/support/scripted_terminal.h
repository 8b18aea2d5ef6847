// A terminal for tests: keys come from a script, the screen is kept for reading
// back, and time moves only as the script's keys and the program's waits ask.
#pragma once

#include <deque>
#include <exception>
#include <string_view>

#include "runtime/clock.h"
#include "runtime/terminal.h"

namespace quol {

// Thrown when the program waits for a key and the script has none left.
struct ScriptExhausted : std::exception {
    const char* what() const noexcept override { return "key script exhausted"; }
};

class ScriptedTerminal final : public Terminal {
public:
    // Queue keys; each arrives `after` the previous one (or the clock's now).
    void Type(std::string_view characters, Elapsed after = Elapsed{0});
    void Press(KeyStroke key, Elapsed after = Elapsed{0});
    void PressExtended(std::uint8_t scan, Elapsed after = Elapsed{0});

    void Show(const Screen& screen) override;
    std::optional<KeyStroke> NextKey(std::optional<Elapsed> deadline) override;
    void Bell() override { ++bells_; }
    Clock& Time() override { return clock_; }
    // The script's keys are typed as the program asks for them: none wait.
    void KeepTypedAhead(std::size_t) override {}

    const Screen& Shown() const { return shown_; }
    int ShowCount() const { return showCount_; }
    int Bells() const { return bells_; }
    bool KeysLeft() const { return !script_.empty(); }
    ManualClock& clock() { return clock_; }

private:
    struct ScriptedKey {
        KeyStroke key;
        Elapsed after;
    };
    std::deque<ScriptedKey> script_;
    ManualClock clock_;
    Screen shown_;
    int showCount_ = 0;
    int bells_ = 0;
};

}  // namespace quol
