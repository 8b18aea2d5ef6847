#include "terminal/ncurses_rules.h"

#include <array>
#include <cstdlib>

#include "terminal/cp437.h"

namespace quol::ncrules {
namespace {

// Printable ASCII look-alikes of every CP437 code, for a locale without UTF-8.
// Codes 32-126 are themselves.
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
static_assert(kAsciiLookAlikes.size() == 256);

// The VT100 line-drawing letter for codes that have one (0: none).
constexpr std::array<char, 256> LineDrawingLetters() {
    std::array<char, 256> t{};
    // Single lines, and double or mixed lines drawn as single ones.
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
    for (int c : {24, 30}) t[c] = '-';                        // ↑ ▲ up arrow
    for (int c : {25, 31}) t[c] = '.';                        // ↓ ▼ down arrow
    for (int c : {26, 16}) t[c] = '+';                        // → ► right arrow
    for (int c : {27, 17}) t[c] = ',';                        // ← ◄ left arrow
    return t;
}
constexpr std::array<char, 256> kLineDrawing = LineDrawingLetters();

bool IsBlankGlyph(std::uint8_t code) { return code == 0 || code == ' ' || code == 255; }

}  // namespace

int PcToAnsi(int pcColour) {
    static constexpr std::array<int, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
    return kAnsi[static_cast<std::size_t>(pcColour & 7)];
}

ColorMode ChooseColorMode(bool hasColors, int colors, int pairs) {
    if (!hasColors || colors < 8 || pairs < 64) return ColorMode::Mono;
    if (colors >= 16 && pairs >= 129) return ColorMode::Sixteen;
    return ColorMode::Eight;
}

// Sixteen: pair 1 + fg * 8 + bg for fg 0-15, bg 0-7 (pairs 1-128).
// Eight: pair fg * 8 + bg for fg 0-7, bg 0-7 except black on black, which
// would need pair 0 (the terminal's default colours): pairs 1-63, so that the
// 64 pairs of an 8-colour entry (0-63) are enough. Black on black is drawn
// with the pair of white on black and a blank (or dim for dark grey).
std::vector<PairSetup> PairsToSetUp(ColorMode mode) {
    std::vector<PairSetup> pairs;
    if (mode == ColorMode::Sixteen) {
        for (int fg = 0; fg < 16; ++fg)
            for (int bg = 0; bg < 8; ++bg)
                pairs.push_back({static_cast<short>(1 + fg * 8 + bg),
                                 static_cast<short>(PcToAnsi(fg) + (fg & 8)),
                                 static_cast<short>(PcToAnsi(bg))});
    } else if (mode == ColorMode::Eight) {
        for (int fg = 0; fg < 8; ++fg)
            for (int bg = 0; bg < 8; ++bg)
                if (fg != 0 || bg != 0)
                    pairs.push_back({static_cast<short>(fg * 8 + bg), static_cast<short>(PcToAnsi(fg)),
                                     static_cast<short>(PcToAnsi(bg))});
    }
    return pairs;
}

CellLook LookOf(std::uint8_t attribute, ColorMode mode) {
    const int fg = attribute & 0x0F;
    const int bg = (attribute >> 4) & 0x07;
    CellLook look;
    look.blink = (attribute & 0x80) != 0;
    switch (mode) {
        case ColorMode::Sixteen:
            look.pair = static_cast<short>(1 + fg * 8 + bg);
            break;
        case ColorMode::Eight:
            if ((fg & 7) == 0 && bg == 0) {
                look.pair = static_cast<short>(7 * 8 + 0);
                if (fg & 8) look.dim = true;
                else look.blank = true;
            } else {
                look.pair = static_cast<short>((fg & 7) * 8 + bg);
                look.bold = (fg & 8) != 0;
            }
            break;
        case ColorMode::Mono:
            look.reverse = bg == 7 || (bg != 0 && (fg & 7) == 0);
            look.bold = (fg & 8) != 0;
            look.blank = fg == 0 && bg == 0;
            break;
    }
    return look;
}

Glyph GlyphOf(std::uint8_t code, bool utf8Locale) {
    if (utf8Locale) {
        char32_t u = Cp437ToUnicode(code);
        if (u < 0x20 || (u >= 0x7F && u < 0xA0)) u = ' ';  // never a control character
        return {Glyph::Kind::Unicode, u};
    }
    if (code >= 0x20 && code < 0x7F) return {Glyph::Kind::Ascii, code};
    if (kLineDrawing[code] != 0) return {Glyph::Kind::LineDrawing, static_cast<char32_t>(kLineDrawing[code])};
    return {Glyph::Kind::Ascii, static_cast<char32_t>(kAsciiLookAlikes[code])};
}

char AsciiLookAlike(std::uint8_t code) { return kAsciiLookAlikes[code]; }

std::string WithoutAlternateScreen(std::string_view source) {
    std::string out;
    std::size_t at = 0;
    while (at < source.size()) {
        std::size_t end = source.find('\n', at);
        if (end == std::string_view::npos) end = source.size();
        const std::string_view line = source.substr(at, end - at);
        std::size_t text = line.find_first_not_of(" \t");
        std::string_view capability = text == std::string_view::npos ? std::string_view{} : line.substr(text);
        const bool alternate = capability.starts_with("smcup=") || capability.starts_with("rmcup=");
        if (!alternate) {
            out.append(line);
            out += '\n';
        }
        at = end + 1;
    }
    return out;
}

bool IsSafeTerminalName(std::string_view name) {
    if (name.empty() || name.size() > 64 || name[0] == '-' || name[0] == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '_' || c == '+' || c == '-';
        if (!ok) return false;
    }
    return true;
}

int EscapeDelayMilliseconds(const char* value) {
    constexpr int kDefault = 25;
    if (value == nullptr || *value == '\0') return kDefault;
    int ms = 0;
    for (const char* p = value; *p; ++p) {
        if (*p < '0' || *p > '9') return kDefault;
        ms = ms * 10 + (*p - '0');
        if (ms > 10000) return kDefault;
    }
    return ms;
}

int LastDrawnRow(const ScreenGrid& grid) {
    for (int row = kScreenRows; row >= 1; --row) {
        for (int column = 1; column <= kScreenColumns; ++column) {
            const Cell cell = grid.At(row, column);
            if (!IsBlankGlyph(CellCharacter(cell)) || (CellAttribute(cell) & 0x70) != 0) return row;
        }
    }
    return 0;
}

std::string SmallTerminalMessage(int rows, int columns) {
    std::string message = "Please make this window at least 80 x 25 (it is " + std::to_string(columns) +
                          " x " + std::to_string(rows) + ").";
    if (columns >= 0 && message.size() > static_cast<std::size_t>(columns)) {
        message = "Needs 80x25 (now " + std::to_string(columns) + "x" + std::to_string(rows) + ")";
        if (message.size() > static_cast<std::size_t>(columns)) message.resize(static_cast<std::size_t>(columns));
    }
    return message;
}

}  // namespace quol::ncrules
