// Numbers in upper-case hexadecimal, for messages and dumps.
#pragma once

#include <cstdint>
#include <string>

namespace quol::helpc {

// At least minDigits digits, more when the value needs them.
inline std::string Hex(std::uint32_t value, int minDigits) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string digits;
    for (; value != 0 || static_cast<int>(digits.size()) < minDigits; value >>= 4) {
        digits.insert(digits.begin(), kDigits[value & 0xF]);
    }
    return digits;
}

}  // namespace quol::helpc
