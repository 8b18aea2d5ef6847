// The three rhyme types and the digit that stands for each: the main menu's
// key, a word list's file extension (A.1) and quolrhyme's --type and output.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace quol {

// Each type's value is the number of syllables that rhyme.
enum class RhymeType { Single = 1, Double = 2, Triple = 3 };

// In menu order.
inline constexpr std::array<RhymeType, 3> kRhymeTypes = {RhymeType::Single, RhymeType::Double,
                                                         RhymeType::Triple};

// '1', '2' or '3'.
constexpr char RhymeTypeDigit(RhymeType type) {
    return static_cast<char>('0' + static_cast<int>(type));
}

// "single", "double" or "triple".
constexpr std::string_view RhymeTypeName(RhymeType type) {
    switch (type) {
        case RhymeType::Single: return "single";
        case RhymeType::Double: return "double";
        case RhymeType::Triple: return "triple";
    }
    return {};  // not reached: the switch names every type
}

// The type whose digit the text is; nothing for any other text ("", "4", "12").
constexpr std::optional<RhymeType> RhymeTypeOfDigit(std::string_view text) {
    for (const RhymeType type : kRhymeTypes) {
        if (text.size() == 1 && text[0] == RhymeTypeDigit(type)) return type;
    }
    return std::nullopt;
}

}  // namespace quol
