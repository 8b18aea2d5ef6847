// Types each input as keys into typed lines, one ReadLine after another from
// wherever the last one left the cursor, and traps when a line or the cursor
// leaves its bounds or a key comes back that no key may put into a line.
//
// Input: the first cursor row and column, the prompt's length and the prompt,
// then the keys: a byte 0 and the next byte are an extended key with that scan
// code, every other byte is a character code. An Enter ends the keys.
#include <cstdint>
#include <string>

#include "runtime/console.h"
#include "runtime/errors.h"
#include "terminal/scripted_terminal.h"

namespace quol {
namespace {

constexpr std::size_t kMaxLineLength = 255;
constexpr std::size_t kMaxPromptLength = 100;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kCtrlC = 3;

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

class InputBytes {
public:
    InputBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ == size_; }
    std::uint8_t Next() { return Empty() ? 0 : data_[at_++]; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

std::string Prompt(InputBytes& bytes) {
    std::string prompt(bytes.Next() % (kMaxPromptLength + 1), ' ');
    for (char& c : prompt) c = static_cast<char>(bytes.Next());
    return prompt;
}

// Queues the keys; true when one of them is Ctrl+C.
bool TypeKeys(ScriptedTerminal& terminal, InputBytes& bytes) {
    bool breaks = false;
    while (!bytes.Empty()) {
        const std::uint8_t code = bytes.Next();
        if (code == 0) {
            terminal.PressExtended(bytes.Next());
            continue;
        }
        breaks = breaks || code == kCtrlC;
        terminal.Press(KeyStroke{code, 0});
    }
    terminal.Press(KeyStroke{kEnter, 0});
    return breaks;
}

// Only the character keys, Tab's blanks and Right's appended blank reach the text.
bool IsTypedCharacter(std::uint8_t c) {
    switch (c) {
        case 1: case 4: case 15: case 16: case 17: case 19:
        case 22: case 23: case 24: case 25: case 26:
            return true;
        default:
            return c >= 32 && c != 127;
    }
}

void CheckLine(const std::string& line) {
    Require(line.size() <= kMaxLineLength);
    for (char c : line) Require(IsTypedCharacter(static_cast<std::uint8_t>(c)));
}

void CheckCursor(const Console& console) {
    const Cursor& cursor = console.screen().cursor;
    Require(cursor.row >= 1 && cursor.row <= kScreenRows);
    Require(cursor.column >= 1 && cursor.column <= kPendingWrapColumn);
}

}  // namespace
}  // namespace quol

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quol;
    InputBytes bytes(data, size);
    ScriptedTerminal terminal;
    Console console(terminal);
    console.MoveCursor(1 + bytes.Next() % kScreenRows, 1 + bytes.Next() % kScreenColumns);
    const std::string prompt = Prompt(bytes);
    const bool breaks = TypeKeys(terminal, bytes);
    try {
        while (terminal.KeysLeft()) {
            CheckLine(console.ReadLine(prompt));
            CheckCursor(console);
        }
    } catch (const ScriptExhausted&) {
        // Ctrl+C ends the program, which first waits for one more key.
        Require(breaks);
    } catch (const ProgramEnd& end) {
        Require(breaks && end.status == 0);
    }
    CheckCursor(console);
    return 0;
}
