// Numbers as text for messages and dumps: upper-case hexadecimal, and decimal
// with thousands marked.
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

// 3277 as "3,277".
inline std::string WithThousands(int value) {
    std::string digits = std::to_string(value);
    const std::size_t firstDigit = value < 0 ? 1 : 0;
    for (std::size_t mark = digits.size(); mark > firstDigit + 3; mark -= 3)
        digits.insert(mark - 3, ",");
    return digits;
}

}  // namespace quol::helpc
