// Code page 437 glyphs as Unicode, so every cell code shows as its PC glyph.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quol {

// The Unicode code point of the glyph of a CP437 code (0 shows as a blank).
char32_t Cp437ToUnicode(std::uint8_t code);
// The CP437 code whose glyph is this code point, if any (typed letters such as é -> 130).
std::optional<std::uint8_t> UnicodeToCp437(char32_t codePoint);
// UTF-8 text of CP437 bytes, for test rows and tools.
std::string Cp437ToUtf8(const std::string& bytes);
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace quol
