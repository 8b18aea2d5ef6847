// Feeds each input to the key decoder as terminal bytes, whole and cut into
// chunks, and traps when the two give different keys, when a key is no PC
// keystroke, when more keys wait than a keyboard buffer holds, or when bytes
// stay held after the wait for the rest of a sequence ran out.
//
// Input: a byte that chooses the character set (bit 0) and the chunk length
// (the rest), then the bytes the terminal sends.
#include <cstdint>
#include <string_view>
#include <vector>

#include "terminal/key_decoder.h"

namespace quol {
namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

std::vector<KeyStroke> TakeAll(KeyDecoder& decoder) {
    std::vector<KeyStroke> keys;
    while (std::optional<KeyStroke> key = decoder.TakeKey()) {
        Require(key->code != 0 || key->scan != 0);
        keys.push_back(*key);
    }
    Require(keys.size() <= kKeyboardBufferKeys);
    return keys;
}

// The keys of the bytes fed in chunks of `chunk` bytes, taken after the end and a Flush.
std::vector<KeyStroke> Decode(KeyDecoder::Charset charset, std::string_view bytes,
                              std::size_t chunk) {
    KeyDecoder decoder(charset);
    for (std::size_t at = 0; at < bytes.size(); at += chunk) decoder.Feed(bytes.substr(at, chunk));
    decoder.Flush();
    Require(!decoder.Pending());
    return TakeAll(decoder);
}

}  // namespace
}  // namespace quol

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quol::KeyDecoder;
    if (size == 0) return 0;
    const KeyDecoder::Charset charset =
        (data[0] & 1) ? KeyDecoder::Charset::Latin1 : KeyDecoder::Charset::Utf8;
    const std::size_t chunk = 1 + (data[0] >> 1) % 16;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto whole = quol::Decode(charset, bytes, bytes.size() + 1);
    // The buffer's limit drops keys depending on when they are taken: compare below it.
    if (whole.size() < quol::kKeyboardBufferKeys)
        quol::Require(quol::Decode(charset, bytes, chunk) == whole);
    return 0;
}
