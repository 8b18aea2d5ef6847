// Turns the bytes a terminal sends for keys into PC keystrokes.
// Pure: no I/O, no clock. The real terminal feeds it what read() returned and,
// when it holds the start of an unfinished sequence, waits ESCDELAY for more
// and then calls Flush().
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/terminal.h"

namespace quol {

// How long to wait for the rest of a sequence, from the ESCDELAY variable:
// its value in milliseconds (0-10000, digits only), else 25.
std::chrono::milliseconds EscapeDelay(const char* environmentValue);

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

    std::optional<KeyStroke> TakeKey();
    // Keys typed ahead: at first as many as the PC's keyboard buffer holds;
    // the keys decoded while that many wait are dropped. Keys already
    // waiting stay when the limit shrinks.
    void KeepTypedAhead(std::size_t keys) { maxTypedAhead_ = keys; }

    // Escape and control sequences longer than this are swallowed unread.
    static constexpr std::size_t kMaxSequence = 64;

private:
    enum class Step { NeedMore, Done };
    void Process(bool flushing);
    // Decodes the sequence at the start of `bytes` (bytes[0] is ESC). Sets
    // `consumed` and emits its key, or returns NeedMore (never when flushing).
    Step DecodeEscape(std::string_view bytes, bool flushing, std::size_t& consumed);
    Step DecodeControlSequence(std::string_view bytes, bool flushing, std::size_t& consumed);
    Step DecodeUtf8(std::string_view bytes, bool flushing, std::size_t& consumed);
    void EscapeAnd(unsigned char c, std::size_t& consumed);
    void Emit(std::optional<KeyStroke> key);

    Charset charset_;
    std::string held_;
    bool discarding_ = false;  // inside an over-long sequence, dropping to its end
    std::deque<KeyStroke> keys_;
    std::size_t maxTypedAhead_ = kKeyboardBufferKeys;
};

}  // namespace quol
