// What the keys' bytes mean, one sequence or character at a time: the PC
// keystroke of a control byte, a character, or a complete CSI or SS3 sequence.
// Pure functions; the key decoder frames the bytes and calls them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/terminal.h"

namespace quol {

// The scan code of Alt with this character (letters in either case, digits,
// and - = [ ] ; ' ` \ , . /), as the PC keyboard reports it; 0 when none.
std::uint8_t AltScanCode(char character);

// A byte below 0x80 as a key: NUL is Ctrl+@, DEL and BS are Backspace (8),
// the others are themselves (Enter is CR, 13).
KeyStroke ControlByteKey(unsigned char byte);
// A character typed: ASCII as ControlByteKey, others as their CP437 code; a
// character CP437 lacks as '?'; nullopt for a C1 control (U+0080 to U+009F).
std::optional<KeyStroke> CharacterKey(char32_t codePoint);

// The key of "ESC introducer parameters final", introducer '[' (CSI) or 'O'
// (SS3); nullopt for replies, mouse reports and sequences that are no key.
std::optional<KeyStroke> SequenceKey(char introducer, std::string_view parameters, char final);

}  // namespace quol
