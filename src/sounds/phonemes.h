// The dictionary's phonemes and the features that say how alike two sound.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quol::sounds {

// One phoneme of a pronunciation: which sound, and for a vowel its stress
// (0 none, 1 primary, 2 secondary).
struct Phone {
    std::uint8_t sound = 0;
    std::int8_t stress = kConsonant;

    static constexpr std::int8_t kConsonant = -1;
    bool IsVowel() const { return stress != kConsonant; }
    bool IsStressed() const { return stress == 1 || stress == 2; }
    bool operator==(const Phone&) const = default;
};

// "AY1", "N": the phoneme, or nothing when the text is not one.
std::optional<Phone> ParsePhone(std::string_view text);
// The phoneme without its stress digit: "AY", "N".
std::string_view SoundName(const Phone& phone);
// The phoneme as the dictionary writes it: "AY1", "N".
std::string PhoneText(const Phone& phone);

// Same sound, stress aside.
inline bool SameSound(const Phone& a, const Phone& b) { return a.sound == b.sound; }

// What putting one for the other costs: 0 for the same sound, more the less alike
// they are; kNoMatch for a vowel against a consonant.
int SubstitutionCost(const Phone& ours, const Phone& theirs);
// What a sound added or dropped costs.
int AddOrDropCost(const Phone& phone);

constexpr int kNoMatch = 1000;

}  // namespace quol::sounds
