// Byte sequences that terminals send, and the PC keystrokes they decode to.
#include "terminal/key_decoder.h"

#include "terminal/key_sequences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quol {
namespace {

// A keystroke with a character code has scan 0, and one without has code 0 and is told by its
// scan. The expected lists below are built from these two forms.
KeyStroke K(std::uint8_t code) { return KeyStroke{code, 0}; }
KeyStroke X(std::uint8_t scan) { return KeyStroke{0, scan}; }

struct Case {
    const char* name;
    // A string rather than a literal pointer, so that a case can hold a NUL byte. Such a case must
    // give the length itself, as Ctrl+Space does, or the string would end up empty.
    std::string bytes;
    std::vector<KeyStroke> keys;  // after the bytes and a Flush()
};

// Lists are compared as text so that a failure prints readable numbers: Up followed by 'c' becomes
// "{0,72}{99,0}". An empty list becomes an empty string.
std::string Describe(const std::vector<KeyStroke>& keys) {
    std::string out;
    for (const auto& k : keys)
        out += "{" + std::to_string(k.code) + "," + std::to_string(k.scan) + "}";
    return out;
}

// Makes the bytes of a case readable in the failure trace: ESC [ A 0x03 is shown as "ESC [ A \x03
// ".
std::string Printable(const std::string& bytes) {
    std::string out;
    // Unsigned, because a plain char may be negative from 0x80 up. It would then count as below
    // 0x20 and print with its sign extended, as ffffffc3 rather than c3.
    for (unsigned char c : bytes) {
        if (c == 0x1B) out += "ESC ";
        else if (c < 0x20 || c >= 0x7F) {
            // The text takes five characters, such as \xc3 and a space, and the terminating NUL
            // makes six.
            char b[8];
            std::snprintf(b, sizeof b, "\\x%02x ", c);
            out += b;
        } else {
            out += static_cast<char>(c);
            out += ' ';
        }
    }
    return out;
}

// Empties the decoder's queue in the order the keys were decoded. Bytes still held for an
// unfinished sequence are not in it, so callers flush first when they want those too.
std::vector<KeyStroke> TakeAll(KeyDecoder& decoder) {
    std::vector<KeyStroke> keys;
    while (auto key = decoder.TakeKey()) keys.push_back(*key);
    return keys;
}

// Feeds a fresh decoder the bytes in pieces that end at the given offsets, then flushes it. The
// cuts must ascend and lie within the bytes, or the subtraction wraps and substr may throw. Keys
// are taken only at the end, so a case must not give more than kKeyboardBufferKeys keys, beyond
// which the decoder drops them.
std::vector<KeyStroke> DecodeInChunks(KeyDecoder::Charset charset, const std::string& bytes,
                                      const std::vector<std::size_t>& cuts) {
    KeyDecoder decoder(charset);
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        decoder.Feed(std::string_view(bytes).substr(from, cut - from));
        from = cut;
    }
    // What follows the last cut, or the whole input when there are no cuts.
    decoder.Feed(std::string_view(bytes).substr(from));
    // Plays the delay after which no more bytes are expected. Without it a lone ESC or a cut-off
    // sequence would stay held and give no key.
    decoder.Flush();
    // Holds for each input, including those that decode to nothing: a flush must leave no bytes
    // that could join the next key.
    EXPECT_FALSE(decoder.Pending());
    return TakeAll(decoder);
}

// Every case is checked whole, a byte at a time, and cut in two at every point.
void CheckCases(KeyDecoder::Charset charset, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // Lasts for one turn of the loop, so that a failure in any of the three ways of feeding
        // names its case and bytes.
        SCOPED_TRACE(std::string(c.name) + ": " + Printable(c.bytes));
        EXPECT_EQ(Describe(DecodeInChunks(charset, c.bytes, {})), Describe(c.keys)) << "whole";
        std::vector<std::size_t> everyByte;
        // For the three bytes of ESC [ A the cuts are 1 and 2, which makes three feeds of one
        // byte. A single byte gives no cuts and is simply decoded whole again.
        for (std::size_t i = 1; i < c.bytes.size(); ++i) everyByte.push_back(i);
        EXPECT_EQ(Describe(DecodeInChunks(charset, c.bytes, everyByte)), Describe(c.keys))
            << "byte by byte";
        // A terminal's bytes may arrive split anywhere between two reads, so the result must not
        // depend on where. ESC [ A is tried as 1+2 and as 2+1 bytes.
        for (std::size_t i = 1; i < c.bytes.size(); ++i)
            EXPECT_EQ(Describe(DecodeInChunks(charset, c.bytes, {i})), Describe(c.keys))
                << "cut at " << i;
    }
}

// Control bytes mostly pass through as their own codes, so Enter (13) and Ctrl+J (10) stay apart.
// Two differ: DEL becomes 8 like BS, and NUL becomes scan 3, since code 0 marks a key without a
// character. ESC before Enter or '!' stays a key of its own, as those have no Alt keystroke here.
TEST(KeyDecoder, PlainAndControlKeys) {
    // clang-format off
    CheckCases(KeyDecoder::Charset::Utf8, {
        {"letter", "a", {K('a')}},
        {"letters", "Az9 ~", {K('A'), K('z'), K('9'), K(' '), K('~')}},
        {"Enter is CR", "\r", {K(13)}},
        {"Ctrl+J is LF", "\n", {K(10)}},
        {"Tab", "\t", {K(9)}},
        {"Ctrl+C", "\x03", {K(3)}},
        {"Ctrl+A Ctrl+Z", "\x01\x1a", {K(1), K(26)}},
        {"Ctrl+\\", "\x1c", {K(28)}},
        {"Backspace DEL", "\x7f", {K(8)}},
        {"Backspace BS", "\x08", {K(8)}},
        {"Ctrl+Space is Ctrl+@", std::string("\0", 1), {X(3)}},
        {"lone Esc after the delay", "\x1b", {K(27)}},
        {"two Esc", "\x1b\x1b", {K(27), K(27)}},
        {"Esc then Enter", "\x1b\r", {K(27), K(13)}},
        {"Esc then punctuation", "\x1b!", {K(27), K('!')}},
        {"several keys in one read", "ab\x1b[Ac", {K('a'), K('b'), X(72), K('c')}},
    });
    // clang-format on
}

// One key has several spellings that must give the same scan: CSI or SS3 before the letter, and
// for Home and End two tilde numbers each, 1 or 7 and 4 or 8.
TEST(KeyDecoder, CursorAndPageKeys) {
    // clang-format off
    CheckCases(KeyDecoder::Charset::Utf8, {
        {"Up CSI", "\x1b[A", {X(72)}},
        {"Down CSI", "\x1b[B", {X(80)}},
        {"Right CSI", "\x1b[C", {X(77)}},
        {"Left CSI", "\x1b[D", {X(75)}},
        {"Up SS3", "\x1bOA", {X(72)}},
        {"Down SS3", "\x1bOB", {X(80)}},
        {"Right SS3", "\x1bOC", {X(77)}},
        {"Left SS3", "\x1bOD", {X(75)}},
        {"Home xterm", "\x1b[H", {X(71)}},
        {"End xterm", "\x1b[F", {X(79)}},
        {"Home xterm SS3", "\x1bOH", {X(71)}},
        {"End xterm SS3", "\x1bOF", {X(79)}},
        {"Home vt220/linux/tmux", "\x1b[1~", {X(71)}},
        {"End vt220/linux/tmux", "\x1b[4~", {X(79)}},
        {"Home rxvt", "\x1b[7~", {X(71)}},
        {"End rxvt", "\x1b[8~", {X(79)}},
        {"Ins", "\x1b[2~", {X(82)}},
        {"Del", "\x1b[3~", {X(83)}},
        {"PgUp", "\x1b[5~", {X(73)}},
        {"PgDn", "\x1b[6~", {X(81)}},
        {"Shift+Tab", "\x1b[Z", {X(15)}},
    });
    // clang-format on
}

// The tilde numbers have gaps, 15 for F5 but 17 for F6, and the scans jump from 68 for F10 to 133
// for F11, so neither follows from the other by a fixed offset. The Linux console's second '['
// changes what the letter means: ESC [ [ D is F4, while ESC [ D is Left.
TEST(KeyDecoder, FunctionKeys) {
    // clang-format off
    CheckCases(KeyDecoder::Charset::Utf8, {
        {"F1 SS3", "\x1bOP", {X(59)}},
        {"F2 SS3", "\x1bOQ", {X(60)}},
        {"F3 SS3", "\x1bOR", {X(61)}},
        {"F4 SS3", "\x1bOS", {X(62)}},
        {"F1 vt220", "\x1b[11~", {X(59)}},
        {"F4 vt220", "\x1b[14~", {X(62)}},
        {"F5", "\x1b[15~", {X(63)}},
        {"F6", "\x1b[17~", {X(64)}},
        {"F7", "\x1b[18~", {X(65)}},
        {"F8", "\x1b[19~", {X(66)}},
        {"F9", "\x1b[20~", {X(67)}},
        {"F10", "\x1b[21~", {X(68)}},
        {"F11", "\x1b[23~", {X(133)}},
        {"F12", "\x1b[24~", {X(134)}},
        {"F1 linux", "\x1b[[A", {X(59)}},
        {"F2 linux", "\x1b[[B", {X(60)}},
        {"F3 linux", "\x1b[[C", {X(61)}},
        {"F4 linux", "\x1b[[D", {X(62)}},
        {"F5 linux", "\x1b[[E", {X(63)}},
        {"F1 CSI", "\x1b[P", {X(59)}},
    });
    // clang-format on
}

// In the xterm forms the modifier is 1 plus bits: 1 Shift, 2 Alt, 4 Ctrl, 8 Meta. So 5 is Ctrl,
// and 7 is 1+2+4, Ctrl with Alt, where Alt wins. Meta counts as Alt. Shift leaves cursor keys at
// their plain scan but moves F1 from 59 to 84. A lone number before a letter, as in ESC [ 5 D, is
// the modifier, while before a tilde it names the key. The rxvt forms carry the modifier in the
// final character or its case.
TEST(KeyDecoder, ModifiedKeys) {
    // clang-format off
    CheckCases(KeyDecoder::Charset::Utf8, {
        {"Ctrl+Left xterm", "\x1b[1;5D", {X(115)}},
        {"Ctrl+Right xterm", "\x1b[1;5C", {X(116)}},
        {"Ctrl+End xterm", "\x1b[1;5F", {X(117)}},
        {"Ctrl+Home xterm", "\x1b[1;5H", {X(119)}},
        {"Ctrl+End vt220 form", "\x1b[4;5~", {X(117)}},
        {"Ctrl+Home vt220 form", "\x1b[1;5~", {X(119)}},
        {"Ctrl+PgUp", "\x1b[5;5~", {X(132)}},
        {"Ctrl+PgDn", "\x1b[6;5~", {X(118)}},
        {"Ctrl+Up", "\x1b[1;5A", {X(141)}},
        {"Ctrl+Down", "\x1b[1;5B", {X(145)}},
        {"Ctrl+Ins", "\x1b[2;5~", {X(146)}},
        {"Ctrl+Del", "\x1b[3;5~", {X(147)}},
        {"Ctrl+Left SS3 (some xterms)", "\x1bO5D", {X(115)}},
        {"Ctrl+Left old xterm", "\x1b[5D", {X(115)}},
        {"Ctrl+Left rxvt", "\x1bOd", {X(115)}},
        {"Ctrl+Right rxvt", "\x1bOc", {X(116)}},
        {"Ctrl+Up rxvt", "\x1bOa", {X(141)}},
        {"Ctrl+End rxvt", "\x1b[8^", {X(117)}},
        {"Ctrl+Home rxvt", "\x1b[7^", {X(119)}},
        {"Ctrl+PgUp rxvt", "\x1b[5^", {X(132)}},
        {"Ctrl+PgDn rxvt", "\x1b[6^", {X(118)}},
        {"Shift+Ins rxvt", "\x1b[2$", {X(82)}},
        {"Ctrl+Shift+PgUp rxvt: Ctrl wins", "\x1b[5@", {X(132)}},
        {"Ctrl+Shift+F1 rxvt", "\x1b[11@", {X(94)}},
        {"Shift+Up rxvt", "\x1b[a", {X(72)}},
        {"Shift+Left rxvt", "\x1b[d", {X(75)}},
        {"Shift+Up xterm: plain scan", "\x1b[1;2A", {X(72)}},
        {"Shift+End xterm", "\x1b[1;2F", {X(79)}},
        {"Alt+Up", "\x1b[1;3A", {X(152)}},
        {"Alt+Left", "\x1b[1;3D", {X(155)}},
        {"Alt+Del", "\x1b[3;3~", {X(163)}},
        {"Ctrl+Alt+Left: Alt first", "\x1b[1;7D", {X(155)}},
        {"Meta+Right", "\x1b[1;9C", {X(157)}},
        {"Shift+F1", "\x1b[1;2P", {X(84)}},
        {"Shift+F1 old xterm", "\x1bO2P", {X(84)}},
        {"Shift+F4", "\x1b[1;2S", {X(87)}},
        {"Shift+F5", "\x1b[15;2~", {X(88)}},
        {"Shift+F10", "\x1b[21;2~", {X(93)}},
        {"Shift+F11", "\x1b[23;2~", {X(135)}},
        {"Shift+F12", "\x1b[24;2~", {X(136)}},
        {"Ctrl+F1", "\x1b[1;5P", {X(94)}},
        {"Ctrl+F10", "\x1b[21;5~", {X(103)}},
        {"Ctrl+F12", "\x1b[24;5~", {X(138)}},
        {"Alt+F1", "\x1b[1;3P", {X(104)}},
        {"Alt+F11", "\x1b[23;3~", {X(139)}},
        {"Alt+F12", "\x1b[24;3~", {X(140)}},
        {"Shift+Tab with modifier", "\x1b[1;2Z", {X(15)}},
    });
    // clang-format on
}

// Alt sends ESC before the character, and upper and lower case give the same scan. ESC O and ESC [
// also begin longer sequences, so they count as Alt keys only when nothing follows by the flush. A
// sequence cut off later comes out as Esc and its characters, so nothing typed is lost. A letter
// without an Alt scan, such as e acute, follows Esc as a plain key.
TEST(KeyDecoder, AltAndEscapeFollowedByACharacter) {
    // clang-format off
    CheckCases(KeyDecoder::Charset::Utf8, {
        {"Alt+x", "\x1bx", {X(45)}},
        {"Alt+X", "\x1bX", {X(45)}},
        {"Alt+q", "\x1bq", {X(16)}},
        {"Alt+a", "\x1b" "a", {X(30)}},
        {"Alt+m", "\x1bm", {X(50)}},
        {"Alt+1", "\x1b" "1", {X(120)}},
        {"Alt+0", "\x1b" "0", {X(129)}},
        {"Alt+-", "\x1b-", {X(130)}},
        {"Alt+Backspace", "\x1b\x7f", {X(14)}},
        {"ESC O cut off: Alt+O", "\x1bO", {X(24)}},
        {"ESC [ cut off: Alt+[", "\x1b[", {X(26)}},
        {"cut-off sequence: Esc and its characters", "\x1b[1;5", {K(27), K('['), K('1'), K(';'), K('5')}},
        {"ESC [ [ cut off", "\x1b[[", {K(27), K('['), K('[')}},
        {"Esc then a sequence", "\x1b\x1b[A", {K(27), X(72)}},
        {"Esc then a UTF-8 letter", "\x1b\xc3\xa9", {K(27), K(130)}},
    });
    // clang-format on
}

// A sequence without a meaning here must vanish to its last byte, or its tail would arrive as
// typed letters. A byte that can't belong to it ends it and then counts for itself: ESC [ 1 Ctrl+C
// gives only Ctrl+C. The old mouse report has no final byte, so the three bytes after ESC [ M are
// taken whatever they are, and when cut off it is dropped rather than typed out like other cut-off
// sequences.
TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
    // clang-format off
    CheckCases(KeyDecoder::Charset::Utf8, {
        {"unknown tilde key", "\x1b[99~", {}},
        {"F13 and up", "\x1b[25~\x1b[34~", {}},
        {"device attributes reply", "\x1b[?1;2c", {}},
        {"SGR mouse report", "\x1b[<0;3;4M", {}},
        {"unknown final", "\x1b[1;5X", {}},
        {"keypad 5 (Begin)", "\x1b[E\x1bOE\x1b[G", {}},
        {"unknown SS3", "\x1bOz", {}},
        {"unknown linux", "\x1b[[Z", {}},
        {"bracketed paste keeps its text", "\x1b[200~hi\x1b[201~", {K('h'), K('i')}},
        {"intermediate bytes", "\x1b[1 q", {}},
        {"then a key", "\x1b[99~a", {K('a')}},
        {"broken by Ctrl+C", "\x1b[1\x03", {K(3)}},
        {"broken by ESC", "\x1b[\x1b[A", {X(72)}},
        {"broken by a high byte", "\x1b[1\xc3\xa9", {K(130)}},
        {"over-long", "\x1b[" + std::string(100, '1') + "~a", {K('a')}},
        {"over-long, broken by a key", "\x1b[" + std::string(100, ';') + "\x03", {K(3)}},
        {"kitty private-use key", "\x1b[57399u", {}},
        {"old-style mouse report", "\x1b[M !!x", {K('x')}},
        {"old-style mouse report of bytes that end the program", "\x1b[Mxxx", {}},
        {"old-style mouse report, cut off", "\x1b[M ", {}},
    });
    // clang-format on
}

// The number is a Unicode code point, so it passes through the same steps as typed text: 233
// becomes CP437 code 130, and 97 with modifier 5 becomes Ctrl+A, code 1. The modifyOtherKeys form
// turns the order round, with 27 first, then the modifier, then the code.
TEST(KeyDecoder, KeysWithCodesInCsiU) {
    // clang-format off
    CheckCases(KeyDecoder::Charset::Utf8, {
        {"Ctrl+A", "\x1b[97;5u", {K(1)}},
        {"Shift+Tab", "\x1b[9;2u", {X(15)}},
        {"Ctrl+Tab modifyOtherKeys", "\x1b[27;5;9~", {X(148)}},
        {"Alt+Tab", "\x1b[9;3u", {X(165)}},
        {"Tab", "\x1b[9u", {K(9)}},
        {"Enter", "\x1b[13u", {K(13)}},
        {"letter with a code", "\x1b[233u", {K(130)}},
        {"Alt+x", "\x1b[120;3u", {X(45)}},
        {"Ctrl+Space", "\x1b[32;5u", {X(3)}},
    });
    // clang-format on
}

// Each final byte here is its character plus 0x40: 'p' (0x70) is '0' (0x30), and 'M' (0x4D) is
// Enter (0x0D). They decode to codes with scan 0, the same as on the main keys.
TEST(KeyDecoder, KeypadInApplicationMode) {
    // clang-format off
    CheckCases(KeyDecoder::Charset::Utf8, {
        {"digits", "\x1bOp\x1bOq\x1bOy", {K('0'), K('1'), K('9')}},
        {"Enter", "\x1bOM", {K(13)}},
        {"operators", "\x1bOj\x1bOk\x1bOm\x1bOn\x1bOo", {K('*'), K('+'), K('-'), K('.'), K('/')}},
    });
    // clang-format on
}

// Well-formed characters without a CP437 code become '?', so that the user sees that something was
// typed, while broken bytes and C1 controls give no key. A broken character takes only its own
// bytes: after a lone C3 the 'a' still arrives.
TEST(KeyDecoder, Utf8CharactersBecomeCp437) {
    // clang-format off
    CheckCases(KeyDecoder::Charset::Utf8, {
        {"e acute", "\xc3\xa9", {K(130)}},
        {"u umlaut", "\xc3\xbc", {K(129)}},
        {"C cedilla", "\xc3\x87", {K(128)}},
        {"n tilde", "\xc3\xb1", {K(164)}},
        {"sharp s", "\xc3\x9f", {K(225)}},
        {"pound", "\xc2\xa3", {K(156)}},
        {"box line", "\xe2\x94\x80", {K(196)}},
        {"smiley", "\xe2\x98\xba", {K(1)}},
        {"no CP437 code: a stand-in", "a\xe2\x82\xac" "b", {K('a'), K('?'), K('b')}},
        {"emoji: a stand-in", "\xf0\x9f\x98\x80" "x", {K('?'), K('x')}},
        {"C1 control as UTF-8: dropped", "\xc2\x9b", {}},
        {"cut-off character: dropped", "\xc3", {}},
        {"broken character: dropped", "\xc3" "a", {K('a')}},
        {"stray continuation byte", "\xa9" "a", {K('a')}},
        {"invalid byte", "\xff", {}},
        {"overlong form", "\xc0\x80\xe0\x80\x80", {}},
        {"surrogate", "\xed\xa0\x80", {}},
    });
    // clang-format on
}

// Here one byte is one character, so 0xE9 is complete at once, where UTF-8 would wait for two more
// bytes. The character still goes to CP437: 0xE9 gives 130 and 0xFF gives 152, though in UTF-8
// 0xFF is dropped.
TEST(KeyDecoder, Latin1BytesInOtherLocales) {
    // clang-format off
    CheckCases(KeyDecoder::Charset::Latin1, {
        {"e acute", "\xe9", {K(130)}},
        {"C cedilla", "\xc7", {K(128)}},
        {"y umlaut", "\xff", {K(152)}},
        {"no-break space", "\xa0", {K(255)}},
        {"C1 control: dropped", "\x80\x9b", {}},
        {"ASCII unchanged", "a\r", {K('a'), K(13)}},
        {"sequences still decode", "\x1b[A", {X(72)}},
    });
    // clang-format on
}

// Follows one decoder through its states: Pending tells whether bytes are held, and TakeKey gives
// nothing for them until they are complete or flushed.
TEST(KeyDecoder, PendingUntilTheSequenceIsComplete) {
    // Made without a charset, it reads UTF-8, as the two-byte letter further down shows.
    KeyDecoder decoder;
    EXPECT_FALSE(decoder.Pending());
    decoder.Feed("\x1b");
    EXPECT_TRUE(decoder.Pending());
    EXPECT_EQ(decoder.TakeKey(), std::nullopt);
    decoder.Feed("[1;");
    EXPECT_TRUE(decoder.Pending());
    EXPECT_EQ(decoder.TakeKey(), std::nullopt);
    // The final byte completes ESC [ 1 ; 5 D, Ctrl+Left, so the key is there without a flush.
    decoder.Feed("5D");
    EXPECT_FALSE(decoder.Pending());
    EXPECT_EQ(decoder.TakeKey(), X(115));
    EXPECT_EQ(decoder.TakeKey(), std::nullopt);

    decoder.Feed("x\x1b");
    EXPECT_EQ(decoder.TakeKey(), K('x'));  // keys before the held bytes come at once
    EXPECT_TRUE(decoder.Pending());
    decoder.Flush();
    EXPECT_FALSE(decoder.Pending());
    EXPECT_EQ(decoder.TakeKey(), K(27));

    // Half a UTF-8 character is held in the same way as half a sequence.
    decoder.Feed("\xc3");
    EXPECT_TRUE(decoder.Pending());
    decoder.Feed("\xa9");
    EXPECT_FALSE(decoder.Pending());
    EXPECT_EQ(decoder.TakeKey(), K(130));
    decoder.Flush();  // nothing held: nothing happens
    EXPECT_EQ(decoder.TakeKey(), std::nullopt);
}

// A full queue refuses new keys rather than pushing out old ones. Nothing is taken between the
// feeds, so the limit counts over both.
TEST(KeyDecoder, KeepsAKeyboardBuffersWorthOfTypedAheadKeys) {
    KeyDecoder decoder;
    decoder.Feed(std::string(40, '\r'));
    // Arrives when the queue is already full, so this key is lost whole, and none of its bytes
    // turn up later as characters.
    decoder.Feed("\x1b[A");
    const std::vector<KeyStroke> keys = TakeAll(decoder);
    EXPECT_EQ(keys, std::vector<KeyStroke>(kKeyboardBufferKeys, K(13)))
        << "the first 15 kept, the rest dropped";
    decoder.Feed("q");
    EXPECT_EQ(decoder.TakeKey(), K('q')) << "room again once taken";
}

// The limit applies when a key is decoded, not to keys already waiting, so lowering it loses
// nothing typed before.
TEST(KeyDecoder, KeepsAsManyKeysAsALineAsksForInOrderAndThoseWaitingWhenTheLimitShrinks) {
    KeyDecoder decoder;
    decoder.KeepTypedAhead(41);
    std::string typed;
    // Cycling through the alphabet makes a lost or swapped key visible in the text. The last one
    // kept is number 41, at i = 40, which is 'a' + 14, or 'o'.
    for (int i = 0; i < 60; ++i) typed += static_cast<char>('a' + i % 26);
    decoder.Feed(typed);
    // Lowered while 41 keys wait, more than the new limit allows.
    decoder.KeepTypedAhead(kKeyboardBufferKeys);
    std::string kept;
    for (const KeyStroke& key : TakeAll(decoder)) kept += static_cast<char>(key.code);
    EXPECT_EQ(kept, typed.substr(0, 41));
}

// Scans follow the key's place on the keyboard, not the alphabet: the row from 'q' to 'p' runs
// from 16 to 25, and a capital gives the same as its small letter. The digit row lies apart, up to
// 131 for '='. Zero means the character has no Alt keystroke, as for '!' and space.
TEST(KeyDecoder, AltScanCodes) {
    EXPECT_EQ(AltScanCode('q'), 16);
    EXPECT_EQ(AltScanCode('P'), 25);
    EXPECT_EQ(AltScanCode('l'), 38);
    EXPECT_EQ(AltScanCode('z'), 44);
    EXPECT_EQ(AltScanCode('9'), 128);
    EXPECT_EQ(AltScanCode('='), 131);
    EXPECT_EQ(AltScanCode('/'), 53);
    EXPECT_EQ(AltScanCode('!'), 0);
    EXPECT_EQ(AltScanCode(' '), 0);
}

}  // namespace
}  // namespace quol
