// Byte-level helpers on help text: line expansion and first-character codes.
#include <algorithm>

#include "runtime/handle_files.h"
#include "runtime/strings.h"

namespace quol {
namespace {

using line_code::kFirstSpacePair;
using line_code::kLiteral;
using line_code::kSpaceRun;

// Appends count copies of byte, as far as the string limit leaves room.
void AppendRun(std::string& out, std::size_t count, std::uint8_t byte) {
    out.append(std::min(count, kMaxStringLength - out.size()), static_cast<char>(byte));
}

// Decodes the code at the front of rest; returns the bytes it takes, or 0 when
// its operands are missing.
std::size_t DecodeCode(std::span<const std::uint8_t> rest, std::string& out) {
    const std::uint8_t code = rest[0];
    if (code < kFirstSpacePair) {
        AppendRun(out, 1, code);
        return 1;
    }
    if (code < kLiteral) {
        AppendRun(out, 1, ' ');
        AppendRun(out, 1, code - kFirstSpacePair);
        return 1;
    }
    if (code == kLiteral) {
        if (rest.size() < 2) return 0;
        AppendRun(out, 1, rest[1]);
        return 2;
    }
    if (code == kSpaceRun) {
        if (rest.size() < 2) return 0;
        AppendRun(out, rest[1], ' ');
        return 2;
    }
    if (rest.size() < 3) return 0;
    AppendRun(out, rest[1], rest[2]);
    return 3;
}

}  // namespace

std::string ExpandLine(const std::string& stored) {
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(stored.data()),
                                              stored.size());
    std::string out;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t taken = DecodeCode(bytes.subspan(at), out);
        if (taken == 0) break;
        at += taken;
    }
    return out;
}

std::int16_t FirstCharCode(const std::string& text) {
    if (text.empty()) return -1;
    return static_cast<std::uint8_t>(text.front());
}

}  // namespace quol
