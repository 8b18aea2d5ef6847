// How far two words are from rhyming: the sounds from the last stressed vowel
// on, aligned at the least cost of sounds changed, added or dropped.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sounds/phonemes.h"

namespace quol::sounds {

// The stressed vowel of a rhyme counts this many times its features' cost.
constexpr int kStressedVowelWeight = 2;

// The pronunciation from its last stressed vowel on, leaving out the weak
// secondary stresses the dictionary marks (company, idiot); from its last vowel
// when nothing is stressed (the), whole when no vowel is there.
PhoneRun RhymingPart(PhoneRun phones);
// From the last primary stress on, where two-word rhymes start (highway, poet).
PhoneRun FromPrimaryStress(PhoneRun phones);

// One sound where two pronunciations differ: changed, or one side's sound
// only (added or dropped).
struct Difference {
    std::optional<Phone> ours;
    std::optional<Phone> theirs;
    int cost = 0;
};

struct Match {
    int cost = 0;
    std::vector<Difference> differences;
};

// Two rhyming parts compared, their stressed vowels set against each other;
// nothing when the cost passes maxCost. 0 is a perfect rhyme.
std::optional<Match> CompareRhymes(PhoneRun ours, PhoneRun theirs, int maxCost);
// Two runs of sounds compared whole, every vowel of the same weight.
std::optional<Match> CompareSounds(PhoneRun ours, PhoneRun theirs, int maxCost);

// What can be told of a rhyme's cost against another before they are
// compared: the vowel it starts on and its length in sounds, in one byte, as
// the sounds file keeps one a word so that a search passes over the lines
// that cannot come within its cost. kAnyRhyme stands for rhymes that may cost
// anything: one that does not start on a vowel, or a word's rhymes that differ.
using RhymeKey = std::uint8_t;
inline constexpr RhymeKey kAnyRhyme = 0xFF;
RhymeKey KeyOfRhyme(PhoneRun rhyme);
// The least CompareRhymes can find for two rhymes of these keys; 0 when
// either is kAnyRhyme.
int LeastRhymeCost(RhymeKey ours, RhymeKey theirs);

}  // namespace quol::sounds
