// Turns the bytes a terminal sends for keys into PC keystrokes.
// Pure: no I/O, no clock. The real terminal feeds it what read() returned and,
// when it holds the start of an unfinished sequence, waits ESCDELAY for more
// and then calls Flush().
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/terminal.h"

namespace quol {

// PC scan codes of keys the decoder produces beyond those of console.h.
namespace pcscan {
constexpr std::uint8_t kCtrlAt = 3;  // Ctrl+@ / Ctrl+Space: the NUL byte
constexpr std::uint8_t kAltBackspace = 14;
constexpr std::uint8_t kShiftTab = 15;
constexpr std::uint8_t kF1 = 59;          // F1-F10: 59-68
constexpr std::uint8_t kShiftF1 = 84;     // Shift+F1-F10: 84-93
constexpr std::uint8_t kCtrlF1 = 94;      // Ctrl+F1-F10: 94-103
constexpr std::uint8_t kAltF1 = 104;      // Alt+F1-F10: 104-113
constexpr std::uint8_t kF11 = 133, kF12 = 134;
constexpr std::uint8_t kShiftF11 = 135, kShiftF12 = 136;
constexpr std::uint8_t kCtrlF11 = 137, kCtrlF12 = 138;
constexpr std::uint8_t kAltF11 = 139, kAltF12 = 140;
constexpr std::uint8_t kUp = 72, kDown = 80, kLeft = 75, kRight = 77;
constexpr std::uint8_t kHome = 71, kEnd = 79, kPageUp = 73, kPageDown = 81;
constexpr std::uint8_t kInsert = 82, kDelete = 83;
constexpr std::uint8_t kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117;
constexpr std::uint8_t kCtrlPageDown = 118, kCtrlHome = 119, kCtrlPageUp = 132;
constexpr std::uint8_t kCtrlUp = 141, kCtrlDown = 145, kCtrlInsert = 146, kCtrlDelete = 147;
constexpr std::uint8_t kCtrlTab = 148;
constexpr std::uint8_t kAltHome = 151, kAltUp = 152, kAltPageUp = 153, kAltLeft = 155;
constexpr std::uint8_t kAltRight = 157, kAltEnd = 159, kAltDown = 160, kAltPageDown = 161;
constexpr std::uint8_t kAltInsert = 162, kAltDelete = 163, kAltTab = 165;
}  // namespace pcscan

// The scan code of Alt with this character (letters in either case, digits,
// and - = [ ] ; ' ` \ , . /), as the PC keyboard reports it; 0 when none.
std::uint8_t AltScanCode(char character);

class KeyDecoder {
public:
    // How bytes of 0x80 and above are read: as UTF-8 (a UTF-8 locale), or each
    // byte as a Latin-1 character (any other locale).
    enum class Charset { Utf8, Latin1 };

    explicit KeyDecoder(Charset charset = Charset::Utf8) : charset_(charset) {}

    // Decodes a chunk of input; the keys it completes become available at once.
    void Feed(std::string_view bytes);
    // True when bytes of an unfinished sequence (a lone ESC, the start of an
    // escape sequence, part of a UTF-8 character) are held back.
    bool Pending() const { return !held_.empty() || discarding_; }
    // The wait for the rest ran out: the held bytes become keys (a lone ESC is
    // Esc, ESC and a letter is Alt with that letter, a cut-off sequence is Esc
    // followed by its characters, a cut-off UTF-8 character is dropped).
    void Flush();

    bool HasKey() const { return !keys_.empty(); }
    std::optional<KeyStroke> TakeKey();
    std::vector<KeyStroke> TakeAll();

    // Escape and control sequences longer than this are swallowed unread.
    static constexpr std::size_t kMaxSequence = 64;

private:
    enum class Step { NeedMore, Done };
    void Process(bool flushing);
    // Decodes the sequence at the start of `bytes` (bytes[0] is ESC). Sets
    // `consumed` and emits its key, or returns NeedMore (never when flushing).
    Step DecodeEscape(std::string_view bytes, bool flushing, std::size_t& consumed);
    Step DecodeUtf8(std::string_view bytes, bool flushing, std::size_t& consumed);
    void DecodeCsi(std::string_view parameters, char final);
    void DecodeSs3(std::string_view parameters, char final);
    void EmitByte(unsigned char byte);
    void EmitCharacter(char32_t codePoint);
    void Emit(KeyStroke key) { keys_.push_back(key); }
    void EmitExtended(std::uint8_t scan) { keys_.push_back(KeyStroke{0, scan}); }

    Charset charset_;
    std::string held_;
    bool discarding_ = false;  // inside an over-long sequence, dropping to its end
    std::deque<KeyStroke> keys_;
};

}  // namespace quol
