/*
 * Turns a CP437 code into what is sent to the terminal, by lookup in three constant tables of 256
 * entries, each indexed by the code itself. GlyphOf picks the table: the Unicode one in a UTF-8
 * locale, otherwise plain ASCII, then a line-drawing letter, then the look-alike. The way back
 * from Unicode searches a map built from the first table on first use, so the two directions
 * cannot drift apart. DecodeUtf8 and ParseDigits use none of the tables; they report bad input in
 * their result, which KeyDecoder and EscapeDelay act on.
 */
#include "terminal/glyphs.h"

#include <array>
#include <string_view>
#include <unordered_map>

namespace quol {
namespace {

// clang-format off
constexpr std::array<char32_t, 256> kGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

// Printable ASCII look-alikes of every CP437 code, for a locale without UTF-8.
// Codes 32-126 are themselves.
// clang-format off
constexpr std::string_view kAsciiLookAlikes =
    // 0-31: blank ☺ ☻ ♥ ♦ ♣ ♠ • ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼ ► ◄ ↕ ‼ ¶ § ▬ ↨ ↑ ↓ → ← ∟ ↔ ▲ ▼
    " @@v+%^*#o#mfdd*><|!PS_|^v><L-^v"
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"
    // 127: ⌂
    "^"
    // 128-159: Ç ü é â ä à å ç ê ë è ï î ì Ä Å É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"
    // 160-175: á í ó ú ñ Ñ ª º ¿ ⌐ ¬ ½ ¼ ¡ « »
    "aiounNao?--%%!<>"
    // 176-223: shades, box drawing and blocks
    "###|++++++|+++++++++-++++++++=+++++++++++++#####"
    // 224-255: α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩ ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ nbsp
    "aBGpSsutFTOd8pen=+><()/~o..vn2# ";
// The string is joined from several pieces and indexed by code, so one character lost or added
// would shift the look-alike of every code after it. The build stops here instead.
static_assert(kAsciiLookAlikes.size() == 256);
// clang-format on

// The VT100 line-drawing letter for codes that have one (0: none).
constexpr std::array<char, 256> LineDrawingLetters() {
    // Zeroed first, so a code given no letter below reads as 0, which GlyphOf takes as a sign to
    // fall back to the look-alike.
    std::array<char, 256> t{};
    // Single lines, and double or mixed lines drawn as single ones.
    // clang-format off
    for (int c : {179, 186}) t[c] = 'x';                      // │ ║
    for (int c : {196, 205}) t[c] = 'q';                      // ─ ═
    for (int c : {218, 201, 213, 214}) t[c] = 'l';            // ┌ ╔ ╒ ╓
    for (int c : {191, 187, 183, 184}) t[c] = 'k';            // ┐ ╗ ╖ ╕
    for (int c : {192, 200, 211, 212}) t[c] = 'm';            // └ ╚ ╙ ╘
    for (int c : {217, 188, 189, 190}) t[c] = 'j';            // ┘ ╝ ╜ ╛
    for (int c : {195, 204, 198, 199}) t[c] = 't';            // ├ ╠ ╞ ╟
    for (int c : {180, 185, 181, 182}) t[c] = 'u';            // ┤ ╣ ╡ ╢
    for (int c : {194, 203, 209, 210}) t[c] = 'w';            // ┬ ╦ ╤ ╥
    for (int c : {193, 202, 207, 208}) t[c] = 'v';            // ┴ ╩ ╧ ╨
    for (int c : {197, 206, 215, 216}) t[c] = 'n';            // ┼ ╬ ╫ ╪
    t[176] = 'h';                                             // ░ board
    t[177] = 'a';                                             // ▒ checker board
    t[178] = 'a';                                             // ▓
    // The character '0', not the number: it is nonzero, so GlyphOf still counts it as a letter.
    for (int c : {219, 220, 221, 222, 223}) t[c] = '0';       // █ ▄ ▌ ▐ ▀ solid block
    t[254] = '~';                                             // ■ bullet
    t[249] = '~';                                             // ∙
    t[250] = '~';                                             // ·
    t[7] = '~';                                               // •
    t[4] = '`';                                               // ♦ diamond
    t[248] = 'f';                                             // ° degree
    t[241] = 'g';                                             // ± plus/minus
    t[243] = 'y';                                             // ≤
    t[242] = 'z';                                             // ≥
    t[227] = '{';                                             // π
    t[156] = '}';                                             // £
    // Codes below 32 can have letters too: GlyphOf's ASCII test starts at 0x20, so they get as far
    // as this table.
    for (int c : {24, 30}) t[c] = '-';                        // ↑ ▲ up arrow
    for (int c : {25, 31}) t[c] = '.';                        // ↓ ▼ down arrow
    for (int c : {26, 16}) t[c] = '+';                        // → ► right arrow
    for (int c : {27, 17}) t[c] = ',';                        // ← ◄ left arrow
    // clang-format on
    return t;
}
constexpr std::array<char, 256> kLineDrawing = LineDrawingLetters();

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t code) { return kGlyphs[code]; }

std::optional<std::uint8_t> UnicodeToCp437(char32_t codePoint) {
    // Built once, at the first call, and never freed, so it stays usable while other static
    // objects are destroyed at exit.
    static const auto* const kReverse = [] {
        auto* map = new std::unordered_map<char32_t, std::uint8_t>;
        // Code 0 is left out because it shares U+0020 with code 32: a blank comes back as 32, and
        // no lookup gives 0. Counting down lets the lowest code win should a glyph ever stand in
        // the table twice.
        for (int code = 255; code >= 1; --code)
            (*map)[kGlyphs[code]] = static_cast<std::uint8_t>(code);
        return map;
    }();
    // Only exact code points match. Code 225 is held as U+00DF, so the Greek beta U+03B2 finds
    // nothing, and neither does a control character, as the table has no value below 0x20.
    auto found = kReverse->find(codePoint);
    if (found == kReverse->end()) return std::nullopt;
    return found->second;
}

// The lead byte carries the length and the top bits, each later byte six bits more. U+2502 takes
// the three-byte branch: 0xE0 | 2, 0x80 | 0x14, 0x80 | 0x02, which is E2 94 82.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

Utf8Character DecodeUtf8(std::string_view bytes) {
    using Kind = Utf8Character::Kind;
    // The default result is CutOff with length 0, so a caller that moves on by the length must not
    // pass empty bytes, or it would stand still.
    if (bytes.empty()) return {};
    // Plain char may be signed; without the cast a byte from 0x80 up could be negative and pass
    // the ASCII test below.
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) return {Kind::Valid, lead, 1};
    std::size_t length = 0;
    char32_t value = 0;
    // clang-format off
    if (lead >= 0xC2 && lead <= 0xDF) { length = 2; value = lead & 0x1F; }
    else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; value = lead & 0x0F; }
    else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; value = lead & 0x07; }
    else return {Kind::Invalid, 0, 1};  // a continuation byte or a lead no character has
    // clang-format on
    for (std::size_t i = 1; i < length; ++i) {
        // Reached only when all bytes so far fit, so more input may still complete the character;
        // KeyDecoder holds the bytes until then or until a flush.
        if (i >= bytes.size()) return {Kind::CutOff, 0, bytes.size()};
        const auto next = static_cast<unsigned char>(bytes[i]);
        // The length i leaves out the breaking byte, so that it is read anew: E2 94 41 skips two
        // bytes and keeps the 'A'.
        if ((next & 0xC0) != 0x80) return {Kind::Invalid, 0, i};
        value = value << 6 | (next & 0x3F);
    }
    // Indexed by length, the smallest value that needs that many bytes; the first two entries only
    // fill the places of 0 and 1. E0 80 AF gives 0x2F, below 0x800, so it is refused as overlong.
    constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool overlong = value < kShortest[length];
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    // The lead byte alone does not rule these out: ED A0 80 gives the surrogate 0xD800, and F4 90
    // 80 80 gives 0x110000.
    if (overlong || surrogate || value > 0x10FFFF) return {Kind::Invalid, 0, length};
    return {Kind::Valid, value, length};
}

std::optional<int> ParseDigits(std::string_view text, int largest) {
    // Without this the loop would not run and empty text would count as 0; EscapeDelay would then
    // wait 0 ms instead of its default.
    if (text.empty()) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Tested after each digit, so the value never grows past one digit beyond the limit,
        // however long the text. With a limit of 10000, "10001" fails at its last digit, while
        // "007" passes as 7. The limit must be small enough that ten times it plus 9 fits an int.
        if (value > largest) return std::nullopt;
    }
    return value;
}

std::string Cp437ToUtf8(const std::string& bytes) {
    std::string out;
    // Taken as unsigned char so that bytes from 0x80 up index the table correctly. Control codes
    // become glyphs as well: byte 10 comes out as U+25D9, not as a line break.
    for (unsigned char b : bytes) AppendUtf8(out, Cp437ToUnicode(b));
    return out;
}

char AsciiLookAlike(std::uint8_t code) { return kAsciiLookAlikes[code]; }

Glyph GlyphOf(std::uint8_t code, bool utf8Locale) {
    if (utf8Locale) {
        char32_t u = Cp437ToUnicode(code);
        // No table entry lies in these ranges at present; the test keeps the promise if the table
        // is changed. U+00A0, the glyph of code 255, passes.
        if (u < 0x20 || (u >= 0x7F && u < 0xA0)) u = ' ';  // never a control character
        return {Glyph::Kind::Unicode, u};
    }
    // Code 127 is kept out, as its glyph is a little house and not ASCII; it has no line-drawing
    // letter and ends up as '^'.
    if (code >= 0x20 && code < 0x7F) return {Glyph::Kind::Ascii, code};
    if (kLineDrawing[code] != 0)
        return {Glyph::Kind::LineDrawing, static_cast<char32_t>(kLineDrawing[code])};
    // What is left has neither an ASCII form nor a letter: code 1 goes out as '@', code 228 as
    // 'S'.
    return {Glyph::Kind::Ascii, static_cast<char32_t>(kAsciiLookAlikes[code])};
}

}  // namespace quol
