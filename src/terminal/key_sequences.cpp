#include "terminal/key_sequences.h"

#include <array>

#include "runtime/control_codes.h"
#include "runtime/scan_codes.h"
#include "terminal/glyphs.h"

namespace quol {
namespace {

// Modifier bits of the xterm modifier parameter (parameter value - 1).
constexpr int kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8;

constexpr KeyStroke Extended(std::uint8_t scan) { return KeyStroke{0, scan}; }
constexpr KeyStroke kNoKey{};
// The first code point past the C1 controls, and the key that stands in for a
// character CP437 has no code for.
constexpr char32_t kFirstNonControl = 0xA0;
constexpr std::uint8_t kStandIn = '?';

struct NavKey {
    std::uint8_t plain, ctrl, alt;
};
constexpr NavKey kUpKey{scan::kUp, scan::kCtrlUp, scan::kAltUp};
constexpr NavKey kDownKey{scan::kDown, scan::kCtrlDown, scan::kAltDown};
constexpr NavKey kLeftKey{scan::kLeft, scan::kCtrlLeft, scan::kAltLeft};
constexpr NavKey kRightKey{scan::kRight, scan::kCtrlRight, scan::kAltRight};
constexpr NavKey kHomeKey{scan::kHome, scan::kCtrlHome, scan::kAltHome};
constexpr NavKey kEndKey{scan::kEnd, scan::kCtrlEnd, scan::kAltEnd};
constexpr NavKey kPageUpKey{scan::kPageUp, scan::kCtrlPageUp, scan::kAltPageUp};
constexpr NavKey kPageDownKey{scan::kPageDown, scan::kCtrlPageDown, scan::kAltPageDown};
constexpr NavKey kInsertKey{scan::kInsert, scan::kCtrlInsert, scan::kAltInsert};
constexpr NavKey kDeleteKey{scan::kDelete, scan::kCtrlDelete, scan::kAltDelete};

bool HasAlt(int modifiers) { return (modifiers & (kAlt | kMeta)) != 0; }

// The PC BIOS gives Alt precedence over Ctrl, and Ctrl over Shift; shifted
// grey keys report their plain scan code.
std::uint8_t NavScan(const NavKey& key, int modifiers) {
    if (HasAlt(modifiers)) return key.alt;
    if (modifiers & kCtrl) return key.ctrl;
    return key.plain;
}

// Scan code of F1-F12 with modifiers; 0 for other numbers.
std::uint8_t FunctionScan(int number, int modifiers) {
    const bool alt = HasAlt(modifiers), ctrl = modifiers & kCtrl, shift = modifiers & kShift;
    if (number >= 1 && number <= 10) {
        const int base = alt     ? scan::kAltF1
                         : ctrl  ? scan::kCtrlF1
                         : shift ? scan::kShiftF1
                                 : scan::kF1;
        return static_cast<std::uint8_t>(base + number - 1);
    }
    if (number == 11)
        return alt ? scan::kAltF11 : ctrl ? scan::kCtrlF11 : shift ? scan::kShiftF11 : scan::kF11;
    if (number == 12)
        return alt ? scan::kAltF12 : ctrl ? scan::kCtrlF12 : shift ? scan::kShiftF12 : scan::kF12;
    return 0;
}

// A key named by a sequence: a grey key or a function key (both take
// modifiers), or a fixed key.
struct NamedKey {
    const NavKey* nav = nullptr;
    int function = 0;  // 1-12
    KeyStroke fixed = kNoKey;
};

std::optional<KeyStroke> WithModifiers(const NamedKey& key, int modifiers) {
    if (key.nav) return Extended(NavScan(*key.nav, modifiers));
    if (key.function) return Extended(FunctionScan(key.function, modifiers));
    if (key.fixed == kNoKey) return std::nullopt;
    return key.fixed;
}

// The letter finals of CSI and SS3 in one table: what each means after CSI
// and after SS3 (rxvt sends shifted arrows as CSI a-d, Ctrl arrows as SS3
// a-d; SS3 also carries the keypad in application mode).
struct LetterFinal {
    char final;
    NamedKey afterCsi;
    NamedKey afterSs3;
};
constexpr NamedKey Nav(const NavKey& key) { return {&key, 0, kNoKey}; }
constexpr NamedKey Function(int number) { return {nullptr, number, kNoKey}; }
constexpr NamedKey Fixed(KeyStroke key) { return {nullptr, 0, key}; }
constexpr NamedKey Typed(char c) { return Fixed(KeyStroke{static_cast<std::uint8_t>(c), 0}); }
// clang-format off
constexpr LetterFinal kLetterFinals[] = {
    {'A', Nav(kUpKey), Nav(kUpKey)},       {'B', Nav(kDownKey), Nav(kDownKey)},
    {'C', Nav(kRightKey), Nav(kRightKey)}, {'D', Nav(kLeftKey), Nav(kLeftKey)},
    {'H', Nav(kHomeKey), Nav(kHomeKey)},   {'F', Nav(kEndKey), Nav(kEndKey)},
    {'P', Function(1), Function(1)},       {'Q', Function(2), Function(2)},
    {'R', Function(3), Function(3)},       {'S', Function(4), Function(4)},
    {'Z', Fixed(Extended(scan::kShiftTab)), {}},
    {'a', Fixed(Extended(scan::kUp)), Fixed(Extended(scan::kCtrlUp))},
    {'b', Fixed(Extended(scan::kDown)), Fixed(Extended(scan::kCtrlDown))},
    {'c', Fixed(Extended(scan::kRight)), Fixed(Extended(scan::kCtrlRight))},
    {'d', Fixed(Extended(scan::kLeft)), Fixed(Extended(scan::kCtrlLeft))},
    {'M', {}, Typed('\r')}, {'X', {}, Typed('=')}, {'j', {}, Typed('*')}, {'k', {}, Typed('+')},
    {'l', {}, Typed(',')},  {'m', {}, Typed('-')}, {'n', {}, Typed('.')}, {'o', {}, Typed('/')},
    {'p', {}, Typed('0')},  {'q', {}, Typed('1')}, {'r', {}, Typed('2')}, {'s', {}, Typed('3')},
    {'t', {}, Typed('4')},  {'u', {}, Typed('5')}, {'v', {}, Typed('6')}, {'w', {}, Typed('7')},
    {'x', {}, Typed('8')},  {'y', {}, Typed('9')},
};
// clang-format on

// The key of a "CSI number ~" sequence (xterm, VT220, linux, screen, rxvt).
NamedKey TildeKey(int number) {
    // clang-format off
    switch (number) {
        case 1: case 7: return Nav(kHomeKey);
        case 2: return Nav(kInsertKey);
        case 3: return Nav(kDeleteKey);
        case 4: case 8: return Nav(kEndKey);
        case 5: return Nav(kPageUpKey);
        case 6: return Nav(kPageDownKey);
        case 11: case 12: case 13: case 14: case 15: return Function(number - 10);
        case 17: case 18: case 19: case 20: case 21: return Function(number - 11);
        case 23: case 24: return Function(number - 12);
        default: return {};  // paste brackets, F13 and up: no key
    }
    // clang-format on
}

// Parameters of a control sequence: numbers separated by ';', empty ones -1;
// sub-parameters after ':' are ignored.
struct Parameters {
    std::array<int, 8> values{};
    int count = 0;
    int At(int index, int fallback) const {
        return index < count && values[index] >= 0 ? values[index] : fallback;
    }
};

Parameters ParseParameters(std::string_view text) {
    Parameters p;
    int value = -1;
    bool inSub = false;
    for (char c : text) {
        if (c == ';') {
            if (p.count < static_cast<int>(p.values.size())) p.values[p.count++] = value;
            value = -1;
            inSub = false;
        } else if (c == ':') {
            inSub = true;
        } else if (c >= '0' && c <= '9' && !inSub) {
            value = value < 0 ? c - '0' : (value > 100000 ? value : value * 10 + (c - '0'));
        }
    }
    if (!text.empty() && p.count < static_cast<int>(p.values.size())) p.values[p.count++] = value;
    return p;
}

// The modifier bits of an xterm modifier parameter (2 = Shift, 5 = Ctrl, ...).
int ModifierBits(int parameter) { return parameter > 1 ? parameter - 1 : 0; }

bool IsAlpha(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A character code with modifiers (CSI code ; m u, and xterm's
// modifyOtherKeys CSI 27 ; m ; code ~).
std::optional<KeyStroke> ModifiedCharacterKey(int code, int modifiers) {
    if (code < 0 || code > 0x10FFFF) return std::nullopt;
    if (code == '\t') {
        if (HasAlt(modifiers)) return Extended(scan::kAltTab);
        if (modifiers & kCtrl) return Extended(scan::kCtrlTab);
        if (modifiers & kShift) return Extended(scan::kShiftTab);
        return KeyStroke{'\t', 0};
    }
    if (code < 0x80 && HasAlt(modifiers)) {
        if (code == control::kDelete || code == control::kBackspace)
            return Extended(scan::kAltBackspace);
        if (std::uint8_t alt = AltScanCode(static_cast<char>(code))) return Extended(alt);
    }
    if (code < 0x80 && (modifiers & kCtrl)) {
        if (IsAlpha(code) || (code >= '@' && code <= '_'))
            return ControlByteKey(static_cast<unsigned char>(code & 0x1F));
        if (code == ' ') return ControlByteKey(0);
    }
    if (code >= 0xE000 && code <= 0xF8FF) return std::nullopt;  // kitty's private-use function keys
    return CharacterKey(static_cast<char32_t>(code));
}

std::optional<KeyStroke> LetterKey(char introducer, const Parameters& p, char final) {
    // "CSI 1 ; m X", the older "CSI m X", plain "CSI X"; the same after SS3.
    const int modifiers = p.count >= 2   ? ModifierBits(p.At(1, 1))
                          : p.count == 1 ? ModifierBits(p.At(0, 1))
                                         : 0;
    for (const LetterFinal& letter : kLetterFinals) {
        if (letter.final == final)
            return WithModifiers(introducer == '[' ? letter.afterCsi : letter.afterSs3, modifiers);
    }
    return std::nullopt;
}

std::optional<KeyStroke> TildeFamilyKey(const Parameters& p, char final) {
    const int number = p.At(0, -1);
    int modifiers = ModifierBits(p.At(1, 1));
    if (final == '^') modifiers |= kCtrl;           // rxvt Ctrl
    if (final == '$') modifiers |= kShift;          // rxvt Shift
    if (final == '@') modifiers |= kCtrl | kShift;  // rxvt Ctrl+Shift
    if (number == 27 && final == '~') return ModifiedCharacterKey(p.At(2, -1), modifiers);
    return WithModifiers(TildeKey(number), modifiers);
}

bool IsPrivateOrIntermediate(std::string_view text) {
    if (!text.empty() && (text[0] == '<' || text[0] == '=' || text[0] == '>' || text[0] == '?'))
        return true;
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x30) return true;
    }
    return false;
}

}  // namespace

std::uint8_t AltScanCode(char character) {
    static constexpr std::string_view kTopRow = "qwertyuiop";
    static constexpr std::string_view kHomeRow = "asdfghjkl";
    static constexpr std::string_view kBottomRow = "zxcvbnm";
    char c = character;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (auto at = kTopRow.find(c); at != std::string_view::npos)
        return static_cast<std::uint8_t>(scan::kAltQ + at);
    if (auto at = kHomeRow.find(c); at != std::string_view::npos)
        return static_cast<std::uint8_t>(scan::kAltA + at);
    if (auto at = kBottomRow.find(c); at != std::string_view::npos)
        return static_cast<std::uint8_t>(scan::kAltZ + at);
    if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(scan::kAlt1 + (c - '1'));
    switch (c) {
        case '0': return scan::kAlt0;
        case '-': return scan::kAltMinus;
        case '=': return scan::kAltEquals;
        case '[': return scan::kAltLeftBracket;
        case ']': return scan::kAltRightBracket;
        case ';': return scan::kAltSemicolon;
        case '\'': return scan::kAltApostrophe;
        case '`': return scan::kAltBackquote;
        case '\\': return scan::kAltBackslash;
        case ',': return scan::kAltComma;
        case '.': return scan::kAltPeriod;
        case '/': return scan::kAltSlash;
        default: return 0;
    }
}

KeyStroke ControlByteKey(unsigned char byte) {
    if (byte == 0x00) return Extended(scan::kCtrlAt);
    // Backspace, whichever byte the terminal sends.
    if (byte == control::kDelete || byte == control::kBackspace)
        return KeyStroke{control::kBackspace, 0};
    return KeyStroke{byte, 0};
}

std::optional<KeyStroke> CharacterKey(char32_t codePoint) {
    if (codePoint < 0x80) return ControlByteKey(static_cast<unsigned char>(codePoint));
    if (auto code = UnicodeToCp437(codePoint)) return KeyStroke{*code, 0};
    // A C1 control is no key; any other character the screen cannot show still
    // arrives, as a stand-in, so that a typed line says it held something.
    if (codePoint < kFirstNonControl) return std::nullopt;
    return KeyStroke{kStandIn, 0};
}

std::optional<KeyStroke> SequenceKey(char introducer, std::string_view parameters, char final) {
    // Replies and mouse reports carry a private marker or intermediate bytes: never keys.
    if (introducer == '[' && IsPrivateOrIntermediate(parameters)) return std::nullopt;
    const Parameters p = ParseParameters(parameters);
    if (introducer == '[') {
        if (final == '~' || final == '^' || final == '$' || final == '@')
            return TildeFamilyKey(p, final);
        if (final == 'u') return ModifiedCharacterKey(p.At(0, -1), ModifierBits(p.At(1, 1)));
    }
    return LetterKey(introducer, p, final);
}

}  // namespace quol
