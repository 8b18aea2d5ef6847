#include "terminal/key_decoder.h"

#include <array>
#include <cstdio>

#include "terminal/cp437.h"

namespace quol {
namespace {

constexpr unsigned char kEsc = 0x1B;

// Modifier bits of the xterm modifier parameter (parameter value - 1).
constexpr int kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8;

struct NavKey {
    std::uint8_t plain, ctrl, alt;
};
constexpr NavKey kUpKey{pcscan::kUp, pcscan::kCtrlUp, pcscan::kAltUp};
constexpr NavKey kDownKey{pcscan::kDown, pcscan::kCtrlDown, pcscan::kAltDown};
constexpr NavKey kLeftKey{pcscan::kLeft, pcscan::kCtrlLeft, pcscan::kAltLeft};
constexpr NavKey kRightKey{pcscan::kRight, pcscan::kCtrlRight, pcscan::kAltRight};
constexpr NavKey kHomeKey{pcscan::kHome, pcscan::kCtrlHome, pcscan::kAltHome};
constexpr NavKey kEndKey{pcscan::kEnd, pcscan::kCtrlEnd, pcscan::kAltEnd};
constexpr NavKey kPageUpKey{pcscan::kPageUp, pcscan::kCtrlPageUp, pcscan::kAltPageUp};
constexpr NavKey kPageDownKey{pcscan::kPageDown, pcscan::kCtrlPageDown, pcscan::kAltPageDown};
constexpr NavKey kInsertKey{pcscan::kInsert, pcscan::kCtrlInsert, pcscan::kAltInsert};
constexpr NavKey kDeleteKey{pcscan::kDelete, pcscan::kCtrlDelete, pcscan::kAltDelete};

// The PC BIOS gives Alt precedence over Ctrl, and Ctrl over Shift; shifted
// grey keys report their plain scan code.
std::uint8_t NavScan(const NavKey& key, int modifiers) {
    if (modifiers & (kAlt | kMeta)) return key.alt;
    if (modifiers & kCtrl) return key.ctrl;
    return key.plain;
}

// Scan code of F1-F12 with modifiers.
std::uint8_t FunctionScan(int number, int modifiers) {
    const bool alt = modifiers & (kAlt | kMeta), ctrl = modifiers & kCtrl, shift = modifiers & kShift;
    if (number >= 1 && number <= 10) {
        const int base = alt ? pcscan::kAltF1 : ctrl ? pcscan::kCtrlF1 : shift ? pcscan::kShiftF1 : pcscan::kF1;
        return static_cast<std::uint8_t>(base + number - 1);
    }
    if (number == 11) return alt ? pcscan::kAltF11 : ctrl ? pcscan::kCtrlF11 : shift ? pcscan::kShiftF11 : pcscan::kF11;
    if (number == 12) return alt ? pcscan::kAltF12 : ctrl ? pcscan::kCtrlF12 : shift ? pcscan::kShiftF12 : pcscan::kF12;
    return 0;
}

// The key of a "CSI number ~" sequence (xterm, VT220, linux, screen, rxvt).
struct TildeKey {
    const NavKey* nav = nullptr;
    int function = 0;  // 1-12
};
TildeKey TildeKeyOf(int number) {
    switch (number) {
        case 1: case 7: return {&kHomeKey, 0};
        case 2: return {&kInsertKey, 0};
        case 3: return {&kDeleteKey, 0};
        case 4: case 8: return {&kEndKey, 0};
        case 5: return {&kPageUpKey, 0};
        case 6: return {&kPageDownKey, 0};
        case 11: case 12: case 13: case 14: case 15: return {nullptr, number - 10};
        case 17: case 18: case 19: case 20: case 21: return {nullptr, number - 11};
        case 23: case 24: return {nullptr, number - 12};
        default: return {};
    }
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

bool IsAlpha(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::uint8_t AltScanCode(char character) {
    static constexpr std::string_view kTopRow = "qwertyuiop";   // 16-25
    static constexpr std::string_view kHomeRow = "asdfghjkl";   // 30-38
    static constexpr std::string_view kBottomRow = "zxcvbnm";   // 44-50
    unsigned char c = static_cast<unsigned char>(character);
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    if (auto at = kTopRow.find(static_cast<char>(c)); at != std::string_view::npos) return static_cast<std::uint8_t>(16 + at);
    if (auto at = kHomeRow.find(static_cast<char>(c)); at != std::string_view::npos) return static_cast<std::uint8_t>(30 + at);
    if (auto at = kBottomRow.find(static_cast<char>(c)); at != std::string_view::npos) return static_cast<std::uint8_t>(44 + at);
    if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(120 + (c - '1'));
    switch (c) {
        case '0': return 129;
        case '-': return 130;
        case '=': return 131;
        case '[': return 26;
        case ']': return 27;
        case ';': return 39;
        case '\'': return 40;
        case '`': return 41;
        case '\\': return 43;
        case ',': return 51;
        case '.': return 52;
        case '/': return 53;
        default: return 0;
    }
}

void KeyDecoder::Feed(std::string_view bytes) {
    held_.append(bytes.data(), bytes.size());
    Process(false);
}

void KeyDecoder::Flush() {
    discarding_ = false;
    Process(true);
}

std::optional<KeyStroke> KeyDecoder::TakeKey() {
    if (keys_.empty()) return std::nullopt;
    KeyStroke key = keys_.front();
    keys_.pop_front();
    return key;
}

std::vector<KeyStroke> KeyDecoder::TakeAll() {
    std::vector<KeyStroke> all(keys_.begin(), keys_.end());
    keys_.clear();
    return all;
}

void KeyDecoder::Process(bool flushing) {
    std::string_view rest = held_;
    std::size_t at = 0;
    while (at < rest.size()) {
        const auto byte = static_cast<unsigned char>(rest[at]);
        if (discarding_) {
            // Inside an over-long sequence: drop its parameter bytes up to and
            // including its final byte; anything else ends it and is read anew.
            if (byte >= 0x20 && byte <= 0x3F) { ++at; continue; }
            discarding_ = false;
            if (byte >= 0x40 && byte <= 0x7E) { ++at; continue; }
        }
        std::size_t consumed = 1;
        if (byte == kEsc) {
            if (DecodeEscape(rest.substr(at), flushing, consumed) == Step::NeedMore) break;
        } else if (byte >= 0x80 && charset_ == Charset::Utf8) {
            if (DecodeUtf8(rest.substr(at), flushing, consumed) == Step::NeedMore) break;
        } else {
            EmitByte(byte);
        }
        at += consumed;
    }
    held_.erase(0, at);
}

void KeyDecoder::EmitByte(unsigned char byte) {
    if (byte == 0x00) {
        EmitExtended(pcscan::kCtrlAt);
    } else if (byte == 0x7F || byte == 0x08) {
        Emit({8, 0});  // Backspace, whichever byte the terminal sends for it
    } else if (byte < 0x80) {
        Emit({byte, 0});  // ASCII and control codes as themselves: Enter is CR (13)
    } else {
        EmitCharacter(byte);  // Latin-1: the byte is the code point
    }
}

void KeyDecoder::EmitCharacter(char32_t codePoint) {
    if (codePoint < 0x80) {
        EmitByte(static_cast<unsigned char>(codePoint));
        return;
    }
    if (auto code = UnicodeToCp437(codePoint)) Emit({*code, 0});
    // A character without a CP437 code is dropped.
}

KeyDecoder::Step KeyDecoder::DecodeUtf8(std::string_view bytes, bool flushing, std::size_t& consumed) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    int length = 0;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) { length = 2; value = lead & 0x1F; }
    else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; value = lead & 0x0F; }
    else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; value = lead & 0x07; }
    else { consumed = 1; return Step::Done; }  // stray continuation or invalid lead: dropped
    for (int i = 1; i < length; ++i) {
        if (static_cast<std::size_t>(i) >= bytes.size()) {
            if (flushing) { consumed = bytes.size(); return Step::Done; }  // cut off: dropped
            return Step::NeedMore;
        }
        const auto next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xC0) != 0x80) { consumed = static_cast<std::size_t>(i); return Step::Done; }
        value = (value << 6) | (next & 0x3F);
    }
    consumed = static_cast<std::size_t>(length);
    const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
    const bool invalid = (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF;
    if (!overlong && !invalid) EmitCharacter(value);
    return Step::Done;
}

KeyDecoder::Step KeyDecoder::DecodeEscape(std::string_view bytes, bool flushing, std::size_t& consumed) {
    if (bytes.size() == 1) {
        if (!flushing) return Step::NeedMore;
        Emit({27, 0});
        consumed = 1;
        return Step::Done;
    }
    const auto second = static_cast<unsigned char>(bytes[1]);
    // ESC and one character that starts no sequence (or a sequence cut off
    // after its introducer): Alt with that character where the PC has such a
    // key, else Esc followed by the character read on its own.
    auto escapeAnd = [&](unsigned char c) {
        if (c == 0x7F) { EmitExtended(pcscan::kAltBackspace); consumed = 2; return; }
        if (c >= 0x20 && c < 0x7F) {
            if (std::uint8_t scan = AltScanCode(static_cast<char>(c))) { EmitExtended(scan); consumed = 2; return; }
        }
        Emit({27, 0});
        consumed = 1;
    };

    if (second == '[' || second == 'O') {
        if (bytes.size() == 2) {
            if (!flushing) return Step::NeedMore;
            escapeAnd(second);
            return Step::Done;
        }
        std::size_t start = 2;
        if (second == '[' && bytes[2] == '[') {
            // Linux console F1-F5: ESC [ [ A..E.
            if (bytes.size() == 3) {
                if (!flushing) return Step::NeedMore;
                Emit({27, 0});
                consumed = 1;
                return Step::Done;
            }
            const char f = bytes[3];
            if (f >= 'A' && f <= 'E') EmitExtended(FunctionScan(f - 'A' + 1, 0));
            consumed = 4;  // anything else after ESC [ [ is swallowed
            return Step::Done;
        }
        // Parameter bytes 0x30-0x3F and intermediate bytes 0x20-0x2F, then a
        // final byte 0x40-0x7E. rxvt ends shifted keys with '$' (0x24).
        std::size_t i = start;
        while (i < bytes.size()) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            if (c == '$' && second == '[') break;
            if (c >= 0x20 && c <= 0x3F) {
                if (i >= kMaxSequence) {
                    consumed = i;  // over-long: swallowed to its end
                    discarding_ = true;
                    return Step::Done;
                }
                ++i;
                continue;
            }
            break;
        }
        if (i == bytes.size()) {
            if (!flushing) return Step::NeedMore;
            // Cut off: Esc, then the rest read as ordinary characters.
            Emit({27, 0});
            consumed = 1;
            return Step::Done;
        }
        const auto final = static_cast<unsigned char>(bytes[i]);
        if (final == '$' || (final >= 0x40 && final <= 0x7E)) {
            const std::string_view parameters = bytes.substr(start, i - start);
            if (second == '[') DecodeCsi(parameters, static_cast<char>(final));
            else DecodeSs3(parameters, static_cast<char>(final));
            consumed = i + 1;
            return Step::Done;
        }
        // A control byte or a byte >= 0x80 breaks the sequence off: what came
        // before is swallowed, the breaking byte is read on its own.
        consumed = i;
        return Step::Done;
    }
    if (second == kEsc) {
        Emit({27, 0});
        consumed = 1;
        return Step::Done;
    }
    escapeAnd(second);
    return Step::Done;
}

void KeyDecoder::DecodeCsi(std::string_view text, char final) {
    // Replies and mouse reports carry a private marker: never keys.
    if (!text.empty() && (text[0] == '<' || text[0] == '=' || text[0] == '>' || text[0] == '?')) return;
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x30) return;  // intermediate bytes: not a key
    }
    const Parameters p = ParseParameters(text);
    // Letter finals: "CSI 1 ; m X", old "CSI m X", plain "CSI X".
    auto letterModifiers = [&] {
        if (p.count >= 2) return ModifierBits(p.At(1, 1));
        if (p.count == 1) return ModifierBits(p.At(0, 1));
        return 0;
    };
    switch (final) {
        case 'A': EmitExtended(NavScan(kUpKey, letterModifiers())); return;
        case 'B': EmitExtended(NavScan(kDownKey, letterModifiers())); return;
        case 'C': EmitExtended(NavScan(kRightKey, letterModifiers())); return;
        case 'D': EmitExtended(NavScan(kLeftKey, letterModifiers())); return;
        case 'H': EmitExtended(NavScan(kHomeKey, letterModifiers())); return;
        case 'F': EmitExtended(NavScan(kEndKey, letterModifiers())); return;
        case 'P': case 'Q': case 'R': case 'S':
            EmitExtended(FunctionScan(final - 'P' + 1, letterModifiers()));
            return;
        case 'Z': EmitExtended(pcscan::kShiftTab); return;
        // rxvt: shifted arrows.
        case 'a': EmitExtended(pcscan::kUp); return;
        case 'b': EmitExtended(pcscan::kDown); return;
        case 'c': EmitExtended(pcscan::kRight); return;
        case 'd': EmitExtended(pcscan::kLeft); return;
        case '~': case '^': case '$': case '@': {
            const int number = p.At(0, -1);
            int modifiers = ModifierBits(p.At(1, 1));
            if (final == '^') modifiers |= kCtrl;            // rxvt Ctrl
            if (final == '$') modifiers |= kShift;           // rxvt Shift
            if (final == '@') modifiers |= kCtrl | kShift;   // rxvt Ctrl+Shift
            if (number == 27 && final == '~') {
                // xterm modifyOtherKeys: CSI 27 ; m ; code ~
                const int code = p.At(2, -1);
                if (code >= 0) {
                    // Reuse the CSI u path below.
                    char buffer[32];
                    std::snprintf(buffer, sizeof buffer, "%d;%d", code, p.At(1, 1));
                    DecodeCsi(buffer, 'u');
                }
                return;
            }
            const TildeKey key = TildeKeyOf(number);
            if (key.nav) EmitExtended(NavScan(*key.nav, modifiers));
            else if (key.function) EmitExtended(FunctionScan(key.function, modifiers));
            return;  // others (paste brackets, F13 and up) are swallowed
        }
        case 'u': {
            // CSI code ; m u (fixterms / kitty): a character with modifiers.
            const int code = p.At(0, -1);
            const int modifiers = ModifierBits(p.At(1, 1));
            if (code < 0 || code > 0x10FFFF) return;
            if (code == 9) {
                const std::uint8_t scan = modifiers & (kAlt | kMeta) ? pcscan::kAltTab
                                          : modifiers & kCtrl        ? pcscan::kCtrlTab
                                          : modifiers & kShift       ? pcscan::kShiftTab
                                                                     : 0;
                if (scan) EmitExtended(scan);
                else Emit({9, 0});
                return;
            }
            if (code < 0x80 && (modifiers & (kAlt | kMeta))) {
                if (code == 0x7F || code == 8) { EmitExtended(pcscan::kAltBackspace); return; }
                if (std::uint8_t scan = AltScanCode(static_cast<char>(code))) { EmitExtended(scan); return; }
            }
            if (code < 0x80 && (modifiers & kCtrl)) {
                if (IsAlpha(static_cast<unsigned char>(code)) || (code >= '@' && code <= '_')) {
                    EmitByte(static_cast<unsigned char>(code & 0x1F));
                    return;
                }
                if (code == ' ') { EmitByte(0); return; }
            }
            if (code >= 0xE000 && code <= 0xF8FF) return;  // kitty's private-use function keys
            EmitCharacter(static_cast<char32_t>(code));
            return;
        }
        default:
            return;  // unknown: swallowed whole
    }
}

void KeyDecoder::DecodeSs3(std::string_view text, char final) {
    const Parameters p = ParseParameters(text);
    int modifiers = 0;
    if (p.count >= 2) modifiers = ModifierBits(p.At(1, 1));
    else if (p.count == 1) modifiers = ModifierBits(p.At(0, 1));
    switch (final) {
        case 'A': EmitExtended(NavScan(kUpKey, modifiers)); return;
        case 'B': EmitExtended(NavScan(kDownKey, modifiers)); return;
        case 'C': EmitExtended(NavScan(kRightKey, modifiers)); return;
        case 'D': EmitExtended(NavScan(kLeftKey, modifiers)); return;
        case 'H': EmitExtended(NavScan(kHomeKey, modifiers)); return;
        case 'F': EmitExtended(NavScan(kEndKey, modifiers)); return;
        case 'P': case 'Q': case 'R': case 'S':
            EmitExtended(FunctionScan(final - 'P' + 1, modifiers));
            return;
        // rxvt: Ctrl with the arrows.
        case 'a': EmitExtended(pcscan::kCtrlUp); return;
        case 'b': EmitExtended(pcscan::kCtrlDown); return;
        case 'c': EmitExtended(pcscan::kCtrlRight); return;
        case 'd': EmitExtended(pcscan::kCtrlLeft); return;
        // The keypad in application mode.
        case 'M': Emit({13, 0}); return;
        case 'X': Emit({'=', 0}); return;
        case 'j': Emit({'*', 0}); return;
        case 'k': Emit({'+', 0}); return;
        case 'l': Emit({',', 0}); return;
        case 'm': Emit({'-', 0}); return;
        case 'n': Emit({'.', 0}); return;
        case 'o': Emit({'/', 0}); return;
        default:
            if (final >= 'p' && final <= 'y') Emit({static_cast<std::uint8_t>('0' + (final - 'p')), 0});
            return;  // unknown: swallowed whole
    }
}

}  // namespace quol
