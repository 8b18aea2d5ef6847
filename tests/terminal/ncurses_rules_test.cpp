// The real terminal's output choices, as tables.
#include "terminal/ncurses_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace quol::ncrules {
namespace {

// PC numbers keep blue in bit 0 and red in bit 2, while ANSI numbers have them the other way
// round. The expected values therefore swap those two bits and leave green alone: PC 3 (cyan, 011)
// becomes 6 (110), and 5 (magenta, 101) stays 5.
TEST(NcursesRules, PcColoursInAnsiOrder) {
    // PC: black blue green cyan red magenta brown white.
    const int expected[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int pc = 0; pc < 8; ++pc) EXPECT_EQ(PcToAnsi(pc), expected[pc]) << pc;
}

// The arguments are whether the terminal has colour, then its number of colours and its number of
// pairs. Both numbers must suffice: sixteen foregrounds on eight backgrounds take 16 * 8 = 128
// pairs, so 256 colours with 64 pairs drop to Eight.
TEST(NcursesRules, ColorModeFromTheTerminal) {
    EXPECT_EQ(ChooseColorMode(true, 256, 65536), ColorMode::Sixteen);  // xterm-256color, tmux-256color
    EXPECT_EQ(ChooseColorMode(true, 16, 256), ColorMode::Sixteen);
    EXPECT_EQ(ChooseColorMode(true, 8, 64), ColorMode::Eight);         // xterm, linux
    EXPECT_EQ(ChooseColorMode(true, 256, 64), ColorMode::Eight);       // too few pairs for 128
    EXPECT_EQ(ChooseColorMode(false, 0, 0), ColorMode::Mono);          // vt100
    // Eight sets up 63 pairs, so 8 pairs are too few and the result is Mono although the terminal
    // has colour.
    EXPECT_EQ(ChooseColorMode(true, 8, 8), ColorMode::Mono);
}

// Pairs 1..count, each once, with colours 0..lastForeground on 0..7.
void ExpectDistinctPairsInRange(const std::vector<PairSetup>& pairs, std::size_t count,
                                short lastForeground) {
    ASSERT_EQ(pairs.size(), count);
    std::set<short> numbers;
    for (const auto& p : pairs) {
        numbers.insert(p.pair);
        EXPECT_GE(p.pair, 1);
        EXPECT_LE(p.pair, static_cast<short>(count));
        EXPECT_GE(p.foreground, 0);
        EXPECT_LE(p.foreground, lastForeground);
        EXPECT_GE(p.background, 0);
        EXPECT_LE(p.background, 7);
    }
    // With every number inside 1..count, a set of count numbers has no gap; a duplicate would
    // leave it smaller than the vector.
    EXPECT_EQ(numbers.size(), count);
}

TEST(NcursesRules, SixteenColourPairs) {
    const auto pairs = PairsToSetUp(ColorMode::Sixteen);
    ExpectDistinctPairsInRange(pairs, 128, 15);
    // pair 1 + fg * 8 + bg
    EXPECT_EQ(pairs[0], (PairSetup{1, 0, 0}));
    EXPECT_EQ(pairs[1 * 8 + 0], (PairSetup{9, 4, 0}));     // blue on black
    // The index is built from PC numbers, the stored colours are ANSI ones. PC 12 is 8 + red 4,
    // which becomes 8 + 1 = 9, and blue 1 becomes 4. The index is 12 * 8 + 1 = 97 and the pair one
    // more, 98.
    EXPECT_EQ(pairs[12 * 8 + 1], (PairSetup{98, 9, 4}));   // light red on blue
    EXPECT_EQ(pairs[14 * 8 + 4], (PairSetup{117, 11, 1})); // yellow on red
    EXPECT_EQ(pairs[15 * 8 + 1], (PairSetup{122, 15, 4})); // bright white on blue
    EXPECT_EQ(pairs[7 * 8 + 0], (PairSetup{57, 7, 0}));    // grey on black
}

TEST(NcursesRules, EightColourPairsFitInSixtyFour) {
    const auto pairs = PairsToSetUp(ColorMode::Eight);
    // ncurses reserves pair 0, and 64 pairs end at number 63. The pair is therefore fg * 8 + bg,
    // without the 1 added for sixteen colours, and black on black, which would be pair 0, gets no
    // entry.
    ExpectDistinctPairsInRange(pairs, 63, 7);
    EXPECT_EQ(pairs[7 * 8 - 1], (PairSetup{56, 7, 0}));  // fg 7 bg 0 (pair 0 left out)
}

TEST(NcursesRules, LookOfAttributes) {
    struct Row {
        std::uint8_t attribute;
        ColorMode mode;
        // The values stand for pair, bold, blink, reverse, dim and blank, in that order.
        CellLook look;
    };
    // An attribute holds the foreground in bits 0-3 (bit 3 is bright), the background in bits 4-6
    // and blink in bit 7. 0x9C is blink, background 1, foreground 12: Sixteen would use pair 1 +
    // 12 * 8 + 1 = 98, Eight uses 4 * 8 + 1 = 33 and shows the bright bit as bold. Black on black
    // has no pair in Eight, so 0x00 borrows pair 56 with blank set, and 0x08 borrows it with dim.
    // In Mono 0x70 is reversed, but 0x1F, also on a coloured background, is only bold.
    const Row rows[] = {
        {0x07, ColorMode::Sixteen, {57, false, false, false, false, false}},
        {0x1F, ColorMode::Sixteen, {122, false, false, false, false, false}},
        {0x9F, ColorMode::Sixteen, {122, false, true, false, false, false}},   // blinking
        {0x1C, ColorMode::Sixteen, {98, false, false, false, false, false}},
        {0x00, ColorMode::Sixteen, {1, false, false, false, false, false}},
        {0x08, ColorMode::Sixteen, {65, false, false, false, false, false}},   // dark grey
        {0x07, ColorMode::Eight, {56, false, false, false, false, false}},
        {0x1F, ColorMode::Eight, {57, true, false, false, false, false}},      // bright: bold
        {0x9C, ColorMode::Eight, {33, true, true, false, false, false}},       // light red on blue, blink
        {0x70, ColorMode::Eight, {7, false, false, false, false, false}},      // black on grey
        {0x00, ColorMode::Eight, {56, false, false, false, false, true}},      // black on black: blank
        {0x08, ColorMode::Eight, {56, false, false, false, true, false}},      // dark grey on black: dim
        {0x07, ColorMode::Mono, {0, false, false, false, false, false}},
        {0x0F, ColorMode::Mono, {0, true, false, false, false, false}},
        {0x70, ColorMode::Mono, {0, false, false, true, false, false}},
        {0x1F, ColorMode::Mono, {0, true, false, false, false, false}},
        {0x87, ColorMode::Mono, {0, false, true, false, false, false}},
        {0x00, ColorMode::Mono, {0, false, false, false, false, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "attribute 0x" << std::hex << int(row.attribute) << " mode "
                                        << static_cast<int>(row.mode));
        const CellLook look = LookOf(row.attribute, row.mode);
        EXPECT_EQ(look.pair, row.look.pair);
        EXPECT_EQ(look.bold, row.look.bold);
        EXPECT_EQ(look.blink, row.look.blink);
        EXPECT_EQ(look.reverse, row.look.reverse);
        EXPECT_EQ(look.dim, row.look.dim);
        EXPECT_EQ(look.blank, row.look.blank);
    }
    // Every attribute maps to a pair that is set up.
    for (ColorMode mode : {ColorMode::Sixteen, ColorMode::Eight}) {
        // Mono is left out here because its looks above use pair 0, which is not a pair to set up.
        std::set<short> setUp;
        for (const auto& p : PairsToSetUp(mode)) setUp.insert(p.pair);
        for (int a = 0; a < 256; ++a) EXPECT_TRUE(setUp.count(LookOf(static_cast<std::uint8_t>(a), mode).pair)) << a;
    }
}

TEST(NcursesRules, GlyphsInUtf8) {
    using K = Glyph::Kind;
    struct Row {
        std::uint8_t code;
        char32_t unicode;
    };
    // Codes below 32 and code 127 are controls in ASCII but pictures in the PC character set, so
    // they need a mapping too; code 0 comes out as a space and 255 as a no-break space.
    const Row rows[] = {
        {0, U' '},       {1, U'\u263A'},  {3, U'\u2665'},  {7, U'\u2022'},  {8, U'\u25D8'},  {9, U'\u25CB'},
        {10, U'\u25D9'}, {13, U'\u266A'}, {24, U'\u2191'}, {25, U'\u2193'}, {27, U'\u2190'}, {30, U'\u25B2'},
        {31, U'\u25BC'}, {'A', U'A'},     {127, U'\u2302'}, {130, U'\u00E9'}, {176, U'\u2591'}, {186, U'\u2551'},
        {187, U'\u2557'}, {201, U'\u2554'}, {205, U'\u2550'}, {219, U'\u2588'}, {255, U'\u00A0'},
    };
    for (const Row& row : rows) EXPECT_EQ(GlyphOf(row.code, true), (Glyph{K::Unicode, row.unicode})) << int(row.code);
    for (int code = 0; code < 256; ++code) {
        const Glyph g = GlyphOf(static_cast<std::uint8_t>(code), true);
        EXPECT_EQ(g.kind, K::Unicode);
        // Besides 0x00-0x1F and 0x7F, the range 0x80-0x9F holds control characters that a terminal
        // may act on. The no-break space for code 255 is U+00A0, the first value past that range.
        EXPECT_FALSE(g.value < 0x20 || (g.value >= 0x7F && g.value < 0xA0)) << "control character for " << code;
    }
}

TEST(NcursesRules, GlyphsWithoutUtf8) {
    using K = Glyph::Kind;
    struct Row {
        std::uint8_t code;
        Glyph glyph;
    };
    // A LineDrawing value is the letter that selects the shape in the VT100 alternate character
    // set, not a character to print as it is. That set has single lines only, so double and single
    // ones share a letter: 205 and 196 both give 'q', 186 and 179 both give 'x'. Codes without a
    // shape there fall back to a similar ASCII character, and to '?' where there is none, as for
    // 168.
    const Row rows[] = {
        {201, {K::LineDrawing, 'l'}}, {187, {K::LineDrawing, 'k'}}, {200, {K::LineDrawing, 'm'}},
        {188, {K::LineDrawing, 'j'}}, {205, {K::LineDrawing, 'q'}}, {186, {K::LineDrawing, 'x'}},
        {196, {K::LineDrawing, 'q'}}, {179, {K::LineDrawing, 'x'}}, {197, {K::LineDrawing, 'n'}},
        {204, {K::LineDrawing, 't'}}, {185, {K::LineDrawing, 'u'}}, {203, {K::LineDrawing, 'w'}},
        {202, {K::LineDrawing, 'v'}}, {176, {K::LineDrawing, 'h'}}, {177, {K::LineDrawing, 'a'}},
        {219, {K::LineDrawing, '0'}}, {248, {K::LineDrawing, 'f'}}, {241, {K::LineDrawing, 'g'}},
        {24, {K::LineDrawing, '-'}},  {25, {K::LineDrawing, '.'}},  {26, {K::LineDrawing, '+'}},
        {27, {K::LineDrawing, ','}},  {4, {K::LineDrawing, '`'}},   {156, {K::LineDrawing, '}'}},
        {'A', {K::Ascii, 'A'}},       {' ', {K::Ascii, ' '}},       {'~', {K::Ascii, '~'}},
        {0, {K::Ascii, ' '}},         {1, {K::Ascii, '@'}},         {130, {K::Ascii, 'e'}},
        {128, {K::Ascii, 'C'}},       {225, {K::Ascii, 'B'}},       {255, {K::Ascii, ' '}},
        {127, {K::Ascii, '^'}},       {168, {K::Ascii, '?'}},
    };
    for (const Row& row : rows) EXPECT_EQ(GlyphOf(row.code, false), row.glyph) << int(row.code);
    for (int code = 0; code < 256; ++code) {
        const Glyph g = GlyphOf(static_cast<std::uint8_t>(code), false);
        EXPECT_NE(g.kind, K::Unicode);
        EXPECT_GE(g.value, 0x20u) << code;
        EXPECT_LT(g.value, 0x7Fu) << code;
        // The look-alike is checked for all codes, also those that GlyphOf draws as lines. Where
        // char is signed, a byte of 0x80 or more passed through unchanged would be negative and
        // fail the first check.
        const char a = AsciiLookAlike(static_cast<std::uint8_t>(code));
        EXPECT_GE(a, 0x20) << code;
        EXPECT_LT(a, 0x7F) << code;
    }
}

TEST(NcursesRules, TerminfoWithoutAlternateScreen) {
    // smcup switches to the alternate screen and rmcup switches back; without them a program using
    // the entry stays on the normal screen. Just these two lines go: sgr0 between them, the
    // comment line and the order of the rest must survive byte for byte.
    const std::string source =
        "#\tReconstructed via infocmp from file: /usr/share/terminfo/x/xterm-256color\n"
        "xterm-256color|xterm with 256 colors,\n"
        "\tam,\n"
        "\tcolors#0x100,\n"
        "\trmcup=\\E[?1049l\\E[23;0;0t,\n"
        "\tsgr0=\\E(B\\E[m,\n"
        "\tsmcup=\\E[?1049h\\E[22;0;0t,\n"
        "\tSs=\\E[%p1%d q,\n";
    const std::string expected =
        "#\tReconstructed via infocmp from file: /usr/share/terminfo/x/xterm-256color\n"
        "xterm-256color|xterm with 256 colors,\n"
        "\tam,\n"
        "\tcolors#0x100,\n"
        "\tsgr0=\\E(B\\E[m,\n"
        "\tSs=\\E[%p1%d q,\n";
    EXPECT_EQ(WithoutAlternateScreen(source), expected);
    // An entry with neither capability comes back unchanged.
    EXPECT_EQ(WithoutAlternateScreen("linux|linux console,\n\tam,\n"), "linux|linux console,\n\tam,\n");
}

TEST(NcursesRules, SafeTerminalNames) {
    // Letters, digits, '-', '_', '.' and '+' are accepted inside a name.
    for (const char* ok : {"xterm", "xterm-256color", "tmux-256color", "screen.xterm-256color", "linux", "rxvt-unicode+x",
                           "vt100", "st_1"}) {
        EXPECT_TRUE(IsSafeTerminalName(ok)) << ok;
    }
    // A name is refused when it is empty, starts with '-' or '.', or holds a character such as a
    // slash, space, newline or shell sign. A single one is enough: "x\n" fails for its last
    // character.
    for (const char* bad : {"", "-x", ".hidden", "../etc/passwd", "a/b", "xterm;rm -rf", "a b", "x\n", "$(id)",
                            "xterm`id`"}) {
        EXPECT_FALSE(IsSafeTerminalName(bad)) << bad;
    }
    // The longest name accepted has 64 characters.
    EXPECT_FALSE(IsSafeTerminalName(std::string(65, 'x')));
    EXPECT_TRUE(IsSafeTerminalName(std::string(64, 'x')));
}

// The text counts only when all of it is a number from 0 to 10000; otherwise the delay is 25. A
// zero is a real value and not taken as unset, "12ms" is not read as 12, and the last text is too
// large for 64 bits, so it must not wrap round into the range.
TEST(NcursesRules, EscapeDelay) {
    EXPECT_EQ(EscapeDelayMilliseconds(nullptr), 25);
    EXPECT_EQ(EscapeDelayMilliseconds(""), 25);
    EXPECT_EQ(EscapeDelayMilliseconds("100"), 100);
    EXPECT_EQ(EscapeDelayMilliseconds("0"), 0);
    EXPECT_EQ(EscapeDelayMilliseconds("10000"), 10000);
    EXPECT_EQ(EscapeDelayMilliseconds("10001"), 25);
    EXPECT_EQ(EscapeDelayMilliseconds("-5"), 25);
    EXPECT_EQ(EscapeDelayMilliseconds("12ms"), 25);
    EXPECT_EQ(EscapeDelayMilliseconds("99999999999999999999"), 25);
}

TEST(NcursesRules, LastDrawnRow) {
    ScreenGrid grid;
    // Rows count from 1, so 0 is free to mean that nothing is drawn.
    EXPECT_EQ(LastDrawnRow(grid), 0);
    grid.At(3, 10) = MakeCell('x', 0x07);
    EXPECT_EQ(LastDrawnRow(grid), 3);
    grid.At(12, 80) = MakeCell(' ', 0x17);  // a coloured background shows
    EXPECT_EQ(LastDrawnRow(grid), 12);
    // Rows 20 and 21 lie below row 12, so the answer would grow if either cell counted. The
    // foreground does not matter for a blank glyph: even bright white leaves nothing to see on
    // black.
    grid.At(20, 1) = MakeCell(0, 0x0F);      // blank glyphs on black do not
    grid.At(21, 1) = MakeCell(255, 0x07);
    EXPECT_EQ(LastDrawnRow(grid), 12);
    grid.At(25, 1) = MakeCell(0xCD, 0x0C);
    EXPECT_EQ(LastDrawnRow(grid), 25);
}

TEST(NcursesRules, SmallTerminalMessageFits) {
    // The arguments are rows then columns, but the text names columns first, so 20 and 70 read as
    // 70 x 20.
    EXPECT_EQ(SmallTerminalMessage(20, 70), "Please make this window at least 80 x 25 (it is 70 x 20).");
    // The long text takes 57 characters here, so narrower windows need shorter ones; even a single
    // column must get some text.
    for (int columns = 1; columns < 80; ++columns) {
        const std::string m = SmallTerminalMessage(10, columns);
        EXPECT_LE(m.size(), static_cast<std::size_t>(columns));
        EXPECT_FALSE(m.empty());
    }
    EXPECT_EQ(SmallTerminalMessage(20, 30), "Needs 80x25 (now 30x20)");
}

}  // namespace
}  // namespace quol::ncrules
