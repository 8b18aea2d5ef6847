// The line compression of stored help lines, both ways.
#include <algorithm>
#include <array>

#include "helpreader/help_format.h"
#include "runtime/strings.h"

namespace quol {
namespace {

using line_code::kFirstSpacePair;
using line_code::kLiteral;
using line_code::kRun;
using line_code::kSpaceRun;

// ---- decoding ----

// The shown bytes as the codes give them, as far as the string limit leaves
// room, in a buffer of that limit: a byte costs a store, not a string's growth.
class ShownBytes {
public:
    void Put(std::uint8_t byte) {
        if (size_ < bytes_.size()) bytes_[size_++] = static_cast<char>(byte);
    }
    void PutRun(std::size_t count, std::uint8_t byte) {
        const std::size_t put = std::min(count, bytes_.size() - size_);
        std::fill_n(bytes_.begin() + static_cast<std::ptrdiff_t>(size_), put,
                    static_cast<char>(byte));
        size_ += put;
    }
    std::string Text() const { return {bytes_.data(), size_}; }

private:
    std::array<char, kMaxStringLength> bytes_;  // written before it is read
    std::size_t size_ = 0;
};

// Decodes the code at the front of rest; returns the bytes it takes, or 0 when
// its operands are missing.
std::size_t DecodeCode(std::span<const std::uint8_t> rest, ShownBytes& out) {
    const std::uint8_t code = rest[0];
    if (code < kFirstSpacePair) {
        out.Put(code);
        return 1;
    }
    if (code < kLiteral) {
        out.Put(' ');
        out.Put(code - kFirstSpacePair);
        return 1;
    }
    if (code == kLiteral) {
        if (rest.size() < 2) return 0;
        out.Put(rest[1]);
        return 2;
    }
    if (code == kSpaceRun) {
        if (rest.size() < 2) return 0;
        out.PutRun(rest[1], ' ');
        return 2;
    }
    if (rest.size() < 3) return 0;
    out.PutRun(rest[1], rest[2]);
    return 3;
}

// ---- encoding ----

constexpr std::uint8_t kHighestPairedByte = kLiteral - kFirstSpacePair - 1;
constexpr std::size_t kLongestRun = 255;
// A run code takes 3 bytes and a space run 2, so shorter runs are cheaper as they are.
constexpr std::size_t kShortestRun = 4;
constexpr std::size_t kShortestHighRun = 2;
constexpr std::size_t kShortestSpaceRun = 3;

std::size_t RunLength(const std::string& bytes, std::size_t at) {
    const std::size_t limit = std::min(bytes.size(), at + kLongestRun);
    std::size_t end = at;
    while (end < limit && bytes[end] == bytes[at]) ++end;
    return end - at;
}

void Put(std::string& out, std::uint8_t byte) { out += static_cast<char>(byte); }

// Encodes what starts at bytes[at]; returns how many shown bytes it took.
std::size_t EncodeNext(const std::string& bytes, std::size_t at, std::string& out) {
    const auto byte = static_cast<std::uint8_t>(bytes[at]);
    const std::size_t run = RunLength(bytes, at);
    if (byte == ' ') {
        if (run >= kShortestSpaceRun) {
            Put(out, kSpaceRun);
            Put(out, static_cast<std::uint8_t>(run));
            return run;
        }
        const bool hasNext = at + 1 < bytes.size();
        if (hasNext && static_cast<std::uint8_t>(bytes[at + 1]) <= kHighestPairedByte) {
            Put(out, kFirstSpacePair + static_cast<std::uint8_t>(bytes[at + 1]));
            return 2;
        }
    }
    const bool high = byte >= kFirstSpacePair;
    if (run >= (high ? kShortestHighRun : kShortestRun)) {
        Put(out, kRun);
        Put(out, static_cast<std::uint8_t>(run));
        Put(out, byte);
        return run;
    }
    if (high) Put(out, kLiteral);
    Put(out, byte);
    return 1;
}

}  // namespace

std::string ExpandLine(std::string_view stored) {
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(stored.data()),
                                              stored.size());
    ShownBytes out;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t taken = DecodeCode(bytes.subspan(at), out);
        if (taken == 0) break;
        at += taken;
    }
    return out.Text();
}

std::string CompressLine(const std::string& shown) {
    std::string out;
    for (std::size_t at = 0; at < shown.size();) at += EncodeNext(shown, at, out);
    return out;
}

}  // namespace quol
