// The dictionary's phonemes and the features that say how alike two sound.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sounds/fixed_list.h"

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

using Phones = std::vector<Phone>;
// A stretch of a pronunciation, such as its rhyme, where the file keeps it.
using PhoneRun = std::span<const Phone>;

// A pronunciation holds at most this many phonemes: the dictionary's hold far
// fewer, and a longer run is refused.
inline constexpr std::size_t kMaxPhones = 40;
using PhoneList = FixedList<Phone, kMaxPhones>;

// "AO1 R AH0 N JH": the phonemes apart by single blanks, a blank after the
// last allowed, into the list; false when the text is not such a run or holds
// more than the list does.
bool ParsePhones(std::string_view text, PhoneList& into);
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
