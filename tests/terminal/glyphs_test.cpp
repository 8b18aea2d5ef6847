// The glyph a cell code shows as, with and without a UTF-8 locale, and the
// UTF-8 decoder its users share.
#include "terminal/glyphs.h"

#include <gtest/gtest.h>

namespace quol {
namespace {

// Pins chosen codes by hand, then sweeps the whole byte range for what must hold of each code: its
// kind is Unicode and its value is no control character. A changed table entry outside the rows is
// caught only if it breaks one of those two rules.
TEST(Glyphs, GlyphsInUtf8) {
    using K = Glyph::Kind;
    struct Row {
        std::uint8_t code;
        char32_t unicode;
    };
    // clang-format off
    const Row rows[] = {
        {0, U' '},       {1, U'\u263A'},  {3, U'\u2665'},  {7, U'\u2022'},  {8, U'\u25D8'},  {9, U'\u25CB'},
        {10, U'\u25D9'}, {13, U'\u266A'}, {24, U'\u2191'}, {25, U'\u2193'}, {27, U'\u2190'}, {30, U'\u25B2'},
        {31, U'\u25BC'}, {'A', U'A'},     {127, U'\u2302'}, {130, U'\u00E9'}, {176, U'\u2591'}, {186, U'\u2551'},
        {187, U'\u2557'}, {201, U'\u2554'}, {205, U'\u2550'}, {219, U'\u2588'}, {255, U'\u00A0'},
    };
    // clang-format on
    for (const Row& row : rows)
        EXPECT_EQ(GlyphOf(row.code, true), (Glyph{K::Unicode, row.unicode})) << int(row.code);
    // An int counter, because a std::uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int code = 0; code < 256; ++code) {
        const Glyph g = GlyphOf(static_cast<std::uint8_t>(code), true);
        EXPECT_EQ(g.kind, K::Unicode);
        // Rules out the C0 controls, DEL and the C1 controls. U+00A0, which code 255 shows as, is
        // the first value allowed again after that gap.
        EXPECT_FALSE(g.value < 0x20 || (g.value >= 0x7F && g.value < 0xA0))
            << "control character for " << code;
    }
}

// Without UTF-8 a code becomes either a letter of the line-drawing set or printable ASCII.
// Different codes may share a glyph: 205 (double line) and 196 (single line) both become 'q', so
// the mapping can't be turned back into codes.
TEST(Glyphs, GlyphsWithoutUtf8) {
    using K = Glyph::Kind;
    struct Row {
        std::uint8_t code;
        // For LineDrawing the value is the byte that selects the shape in that set, not the
        // character seen: 'l' is the upper left corner.
        Glyph glyph;
    };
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
        // Asked for each code, also for those GlyphOf answers with a line-drawing letter. Both
        // bounds are needed, since a byte from 0x80 up is negative where char is signed and large
        // where it is not.
        const char a = AsciiLookAlike(static_cast<std::uint8_t>(code));
        EXPECT_GE(a, 0x20) << code;
        EXPECT_LT(a, 0x7F) << code;
    }
}

// What each kind of broken input takes decides what the key decoder drops and
// where it reads on.
TEST(Glyphs, DecodeUtf8) {
    using K = Utf8Character::Kind;
    struct Row {
        const char* name;
        // A view made from a literal ends at its first NUL, so a row can't hold a zero byte this
        // way. Some literals are split, as in "\x80" "a", because a hex escape would otherwise
        // take the 'a' as another digit.
        std::string_view bytes;
        // Kind, code point and bytes taken. The code point is 0 unless the kind is Valid.
        Utf8Character decoded;
    };
    // clang-format off
    const Row rows[] = {
        {"ASCII, the rest left", "ab", {K::Valid, U'a', 1}},
        {"two bytes", "\xc3\xa9", {K::Valid, U'\u00E9', 2}},
        {"three bytes", "\xe2\x82\xac!", {K::Valid, U'\u20AC', 3}},
        {"four bytes", "\xf0\x9f\x98\x80", {K::Valid, U'\U0001F600', 4}},
        {"highest code point", "\xf4\x8f\xbf\xbf", {K::Valid, U'\U0010FFFF', 4}},
        {"lone continuation", "\x80" "a", {K::Invalid, 0, 1}},
        {"overlong lead C0", "\xc0\x80", {K::Invalid, 0, 1}},
        {"lead above F4", "\xf5\x80\x80\x80", {K::Invalid, 0, 1}},
        {"broken after the lead", "\xe2" "a", {K::Invalid, 0, 1}},
        {"broken after two bytes", "\xe2\x82" "a", {K::Invalid, 0, 2}},
        {"overlong three bytes", "\xe0\x80\x80", {K::Invalid, 0, 3}},
        {"overlong four bytes", "\xf0\x8f\xbf\xbf", {K::Invalid, 0, 4}},
        {"surrogate", "\xed\xa0\x80", {K::Invalid, 0, 3}},
        {"above U+10FFFF", "\xf4\x90\x80\x80", {K::Invalid, 0, 4}},
        {"cut off", "\xf0\x9f\x98", {K::CutOff, 0, 3}},
        {"nothing", "", {K::CutOff, 0, 0}},
    };
    // clang-format on
    for (const Row& row : rows) {
        // The length matters as much as the kind: for E2 82 'a' it is 2, so a caller that moves on
        // by it reads the 'a' next. CutOff differs from Invalid in that more bytes could still
        // complete the character.
        EXPECT_EQ(DecodeUtf8(row.bytes), row.decoded) << row.name;
    }
}

}  // namespace
}  // namespace quol
