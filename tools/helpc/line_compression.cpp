/*
 * Compresses a line greedily from left to right: each step looks at the bytes at the current
 * place, writes a code or a plain byte for them and says how many it took. Nothing already written
 * is revisited.
 */
#include "helpc/line_compression.h"

#include <algorithm>
#include <cstdint>

#include "runtime/handle_files.h"

namespace quol::helpc {
namespace {

using line_code::kFirstSpacePair;
using line_code::kLiteral;
using line_code::kRun;
using line_code::kSpaceRun;
// A space and the next byte b share the code kFirstSpacePair + b, which must stay below kLiteral.
constexpr std::uint8_t kHighestPairedByte = kLiteral - kFirstSpacePair - 1;
constexpr std::size_t kLongestRun = 255;
// A run code takes 3 bytes and a space run 2, so shorter runs are cheaper as they are.
constexpr std::size_t kShortestRun = 4;
// A high byte costs 2 bytes alone, with kLiteral before it, so a pair costs 4 against 3 for a run.
constexpr std::size_t kShortestHighRun = 2;
constexpr std::size_t kShortestSpaceRun = 3;

std::size_t RunLength(const std::string& bytes, std::size_t at) {
    // The run length is stored in one byte: 600 equal bytes become runs of 255, 255 and 90.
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
    // Bytes from kFirstSpacePair up would be read as codes, so a single one needs kLiteral before
    // it.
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

std::string CompressLine(const std::string& shown) {
    std::string out;
    for (std::size_t at = 0; at < shown.size();) at += EncodeNext(shown, at, out);
    return out;
}

}  // namespace quol::helpc
