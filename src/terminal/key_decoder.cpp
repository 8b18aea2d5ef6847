#include "terminal/key_decoder.h"

#include <algorithm>

#include "runtime/control_codes.h"
#include "runtime/scan_codes.h"
#include "terminal/glyphs.h"
#include "terminal/key_sequences.h"

namespace quol {
namespace {

using control::kEscape;
constexpr KeyStroke kEscKey{kEscape, 0};
// An old-style (X10) mouse report: ESC [ M and three bytes of button and position.
constexpr std::size_t kX10MouseReportLength = 6;

}  // namespace

std::chrono::milliseconds EscapeDelay(const char* value) {
    constexpr std::chrono::milliseconds kDefault{25};
    constexpr int kLongest = 10000;
    if (value == nullptr) return kDefault;
    const std::optional<int> ms = ParseDigits(value, kLongest);
    return ms ? std::chrono::milliseconds(*ms) : kDefault;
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

void KeyDecoder::Emit(std::optional<KeyStroke> key) {
    if (key && keys_.size() < maxTypedAhead_) keys_.push_back(*key);
}

void KeyDecoder::Process(bool flushing) {
    std::string_view rest = held_;
    std::size_t at = 0;
    while (at < rest.size()) {
        const auto byte = static_cast<unsigned char>(rest[at]);
        if (discarding_) {
            // Inside an over-long sequence: drop its parameter bytes up to and
            // including its final byte; anything else ends it and is read anew.
            if (byte >= 0x20 && byte <= 0x3F) {
                ++at;
                continue;
            }
            discarding_ = false;
            if (byte >= 0x40 && byte <= 0x7E) {
                ++at;
                continue;
            }
        }
        std::size_t consumed = 1;
        if (byte == kEscape) {
            if (DecodeEscape(rest.substr(at), flushing, consumed) == Step::NeedMore) break;
        } else if (byte >= 0x80 && charset_ == Charset::Utf8) {
            if (DecodeUtf8(rest.substr(at), flushing, consumed) == Step::NeedMore) break;
        } else if (byte >= 0x80) {
            Emit(CharacterKey(byte));  // Latin-1: the byte is the code point
        } else {
            Emit(ControlByteKey(byte));
        }
        at += consumed;
    }
    held_.erase(0, at);
}

KeyDecoder::Step KeyDecoder::DecodeUtf8(std::string_view bytes, bool flushing,
                                        std::size_t& consumed) {
    const Utf8Character character = quol::DecodeUtf8(bytes);
    // Invalid bytes are dropped, and so is a character cut off when the input stops.
    if (character.kind == Utf8Character::Kind::CutOff && !flushing) return Step::NeedMore;
    consumed = character.length;
    if (character.kind == Utf8Character::Kind::Valid) Emit(CharacterKey(character.codePoint));
    return Step::Done;
}

// ESC and one character that starts no sequence (or a sequence cut off after
// its introducer): Alt with that character where the PC has such a key, else
// Esc followed by the character read on its own.
void KeyDecoder::EscapeAnd(unsigned char c, std::size_t& consumed) {
    consumed = 2;
    if (c == control::kDelete) return Emit(KeyStroke{0, scan::kAltBackspace});
    if (c >= control::kFirstPrintable && c < control::kDelete) {
        if (std::uint8_t alt = AltScanCode(static_cast<char>(c))) return Emit(KeyStroke{0, alt});
    }
    Emit(kEscKey);
    consumed = 1;
}

KeyDecoder::Step KeyDecoder::DecodeEscape(std::string_view bytes, bool flushing,
                                          std::size_t& consumed) {
    if (bytes.size() == 1) {
        if (!flushing) return Step::NeedMore;
        Emit(kEscKey);
        consumed = 1;
        return Step::Done;
    }
    const auto second = static_cast<unsigned char>(bytes[1]);
    if (second == '[' || second == 'O') return DecodeControlSequence(bytes, flushing, consumed);
    if (second == kEscape) {
        Emit(kEscKey);
        consumed = 1;
        return Step::Done;
    }
    EscapeAnd(second, consumed);
    return Step::Done;
}

// bytes: ESC, '[' or 'O', and what follows.
KeyDecoder::Step KeyDecoder::DecodeControlSequence(std::string_view bytes, bool flushing,
                                                   std::size_t& consumed) {
    const char introducer = bytes[1];
    // Cut off before its end: Esc, then the rest read as ordinary characters.
    auto cutOff = [&] {
        if (!flushing) return Step::NeedMore;
        Emit(kEscKey);
        consumed = 1;
        return Step::Done;
    };
    if (bytes.size() == 2) {
        if (!flushing) return Step::NeedMore;
        EscapeAnd(static_cast<unsigned char>(introducer), consumed);
        return Step::Done;
    }
    if (introducer == '[' && bytes[2] == '[') {
        // Linux console F1-F5: ESC [ [ A..E; anything else after ESC [ [ is swallowed.
        if (bytes.size() == 3) return cutOff();
        const char f = bytes[3];
        if (f >= 'A' && f <= 'E')
            Emit(KeyStroke{0, static_cast<std::uint8_t>(scan::kF1 + (f - 'A'))});
        consumed = 4;
        return Step::Done;
    }
    if (introducer == '[' && bytes[2] == 'M') {
        // A mouse report left on by another program: never keys, even cut off.
        if (bytes.size() < kX10MouseReportLength && !flushing) return Step::NeedMore;
        consumed = std::min(bytes.size(), kX10MouseReportLength);
        return Step::Done;
    }
    // Parameter bytes 0x30-0x3F and intermediate bytes 0x20-0x2F, then a
    // final byte 0x40-0x7E. rxvt ends shifted keys with '$' (0x24).
    constexpr std::size_t kStart = 2;
    std::size_t i = kStart;
    for (; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if ((c == '$' && introducer == '[') || c < 0x20 || c > 0x3F) break;
        if (i >= kMaxSequence) {
            consumed = i;  // over-long: swallowed to its end
            discarding_ = true;
            return Step::Done;
        }
    }
    if (i == bytes.size()) return cutOff();
    const auto final = static_cast<unsigned char>(bytes[i]);
    if (final == '$' || (final >= 0x40 && final <= 0x7E)) {
        Emit(SequenceKey(introducer, bytes.substr(kStart, i - kStart), static_cast<char>(final)));
        consumed = i + 1;
        return Step::Done;
    }
    // A control byte or a byte >= 0x80 breaks the sequence off: what came
    // before is swallowed, the breaking byte is read on its own.
    consumed = i;
    return Step::Done;
}

}  // namespace quol
