/*
 * Plays a queue of keys against a manual clock. Typed and extended keys are queued through Press,
 * and NextKey takes them from the front, moving the clock to the key's arrival or to the deadline,
 * whichever comes first.
 */
#include "support/scripted_terminal.h"

namespace quol {

void ScriptedTerminal::Type(std::string_view characters, Elapsed after) {
    for (char c : characters) {
        Press(KeyStroke{static_cast<std::uint8_t>(c), 0}, after);
        // Only the first character waits; the others follow it at once.
        after = Elapsed{0};
    }
}

void ScriptedTerminal::Press(KeyStroke key, Elapsed after) { script_.push_back({key, after}); }

void ScriptedTerminal::PressExtended(std::uint8_t scan, Elapsed after) {
    Press(KeyStroke{0, scan}, after);
}

void ScriptedTerminal::Show(const Screen& screen) {
    shown_ = screen;
    ++showCount_;
}

std::optional<KeyStroke> ScriptedTerminal::NextKey(std::optional<Elapsed> deadline) {
    if (script_.empty()) {
        if (!deadline) throw ScriptExhausted{};
        clock_.SleepUntil(*deadline);
        return std::nullopt;
    }
    ScriptedKey& next = script_.front();
    Elapsed arrival = clock_.Now() + next.after;
    // With a key due in 5 and a deadline in 2, the clock moves by 2 and the key is left with 3.
    if (deadline && *deadline < arrival) {
        // The wait ends first; the key keeps the rest of its delay.
        next.after = arrival - std::max(*deadline, clock_.Now());
        clock_.SleepUntil(*deadline);
        return std::nullopt;
    }
    clock_.SleepUntil(arrival);
    KeyStroke key = next.key;
    script_.pop_front();
    return key;
}

}  // namespace quol
