// The glyphs of code page 437: as Unicode, as the letters of a terminal's
// line-drawing set, and as printable ASCII look-alikes, so that every cell code
// shows as its PC glyph (or the nearest thing the terminal has) and never acts.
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

// The printable ASCII character that looks most like a CP437 code.
char AsciiLookAlike(std::uint8_t code);

// What goes out for a CP437 code: a Unicode character (UTF-8 locale, never a
// control character), a letter of the line-drawing set, or printable ASCII.
struct Glyph {
    enum class Kind { Unicode, LineDrawing, Ascii };
    Kind kind;
    char32_t value;
    bool operator==(const Glyph&) const = default;
};
Glyph GlyphOf(std::uint8_t code, bool utf8Locale);

}  // namespace quol
