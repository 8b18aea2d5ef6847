// Types each input as keys into typed lines, one ReadLine after another from
// wherever the last one left the cursor, and traps when a line or the cursor
// leaves its bounds or a line holds a character that was not typed.
//
// Input: the first cursor row and column, the prompt's length and the prompt,
// then the keys: a byte 0 and the next byte are an extended key with that scan
// code, every other byte is a character code. An Enter ends the keys.
#include <bitset>
#include <cstdint>
#include <string>

#include "runtime/console.h"
#include "runtime/errors.h"
#include "support/scripted_terminal.h"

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

using Characters = std::bitset<256>;

struct TypedKeys {
    // The character keys pressed, and the blank that Tab and Right put in.
    Characters characters;
    bool breaks = false;  // Ctrl+C among them
};

TypedKeys TypeKeys(ScriptedTerminal& terminal, InputBytes& bytes) {
    TypedKeys typed;
    typed.characters.set(' ');
    while (!bytes.Empty()) {
        const std::uint8_t code = bytes.Next();
        if (code == 0) {
            terminal.PressExtended(bytes.Next());
            continue;
        }
        typed.breaks = typed.breaks || code == kCtrlC;
        typed.characters.set(code);
        terminal.Press(KeyStroke{code, 0});
    }
    terminal.Press(KeyStroke{kEnter, 0});
    return typed;
}

void CheckLine(const std::string& line, const Characters& typed) {
    Require(line.size() <= kMaxLineLength);
    for (char c : line) Require(typed.test(static_cast<std::uint8_t>(c)));
}

void CheckCursor(const Console& console) {
    const Cursor& cursor = console.Display().cursor;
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
    const TypedKeys typed = TypeKeys(terminal, bytes);
    const bool breaks = typed.breaks;
    try {
        while (terminal.KeysLeft()) {
            CheckLine(console.ReadLine(prompt), typed.characters);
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
