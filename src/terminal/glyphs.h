// The glyphs of code page 437: as Unicode, as the letters of a terminal's
// line-drawing set, and as printable ASCII look-alikes, so that every cell code
// shows as its PC glyph (or the nearest thing the terminal has) and never acts.
// Beside them the one UTF-8 decoder and the one parser of decimal digits that
// the key decoder, the terminal's size, quolrhyme and the help compiler share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quol {

// The Unicode code point of the glyph of a CP437 code (0 shows as a blank).
char32_t Cp437ToUnicode(std::uint8_t code);
// The CP437 code whose glyph is this code point, if any (typed letters such as é -> 130).
std::optional<std::uint8_t> UnicodeToCp437(char32_t codePoint);
// UTF-8 text of CP437 bytes, for test rows and tools.
std::string Cp437ToUtf8(const std::string& bytes);
void AppendUtf8(std::string& out, char32_t codePoint);

// The UTF-8 character the bytes start with. Its length is the bytes it takes;
// for an invalid one (a byte no character starts with, a sequence broken by a
// byte that does not continue it, an overlong form, a surrogate, a code point
// above U+10FFFF) the bytes to skip; for one cut off by the end of the bytes
// (or no bytes) all there are.
struct Utf8Character {
    enum class Kind { Valid, Invalid, CutOff };
    Kind kind = Kind::CutOff;
    char32_t codePoint = 0;  // 0 unless Valid
    std::size_t length = 0;
    bool operator==(const Utf8Character&) const = default;
};
Utf8Character DecodeUtf8(std::string_view bytes);

// Decimal digits only, at most `largest`; none for anything else, the empty text too.
std::optional<int> ParseDigits(std::string_view text, int largest);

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
