#include "sounds/rhyme_cost.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace quol::sounds {
namespace {

constexpr std::size_t kMaxAligned = 40;
// A rhyme's key: the vowels, which come first among the sounds, times the
// lengths kept, 1 to 15, so that no key is kAnyRhyme.
constexpr std::uint8_t kKeyedVowels = 15;
constexpr std::size_t kKeyedLengths = 16;
static_assert(kKeyedVowels * kKeyedLengths - 1 < kAnyRhyme);
// The dictionary's IY, ER and IH marks of secondary stress that no one rhymes on.
constexpr std::array<std::string_view, 3> kWeakSecondaries{"IY", "ER", "IH"};

bool IsWeakSecondary(PhoneRun phones, std::size_t at) {
    const Phone& vowel = phones[at];
    if (vowel.stress != 2 || std::find(kWeakSecondaries.begin(), kWeakSecondaries.end(),
                                       SoundName(vowel)) == kWeakSecondaries.end()) {
        return false;
    }
    const std::size_t left = phones.size() - at - 1;
    if (left == 0 || phones[at + 1].IsVowel()) return true;  // company, idiot
    const std::string_view next = SoundName(phones[at + 1]);
    if (left == 1 && (next == "S" || next == "Z")) return true;  // companies
    if (next != "Z") return false;
    for (std::size_t i = at + 2; i < phones.size() && i < at + 4; ++i) {
        if (SoundName(phones[i]) == "M") return true;  // racism
    }
    return false;
}

PhoneRun From(PhoneRun phones, std::size_t at) { return phones.subspan(at); }

// The cheapest alignment's table: cell [i][j] costs the first i of ours against
// the first j of theirs.
using Table = std::array<std::array<int, kMaxAligned + 1>, kMaxAligned + 1>;

void FillTable(PhoneRun ours, PhoneRun theirs, Table& table) {
    for (std::size_t i = 0; i <= ours.size(); ++i) {
        for (std::size_t j = 0; j <= theirs.size(); ++j) {
            if (i == 0 && j == 0) {
                table[i][j] = 0;
                continue;
            }
            int best = kNoMatch * 2;
            if (i > 0) best = std::min(best, table[i - 1][j] + AddOrDropCost(ours[i - 1]));
            if (j > 0) best = std::min(best, table[i][j - 1] + AddOrDropCost(theirs[j - 1]));
            if (i > 0 && j > 0) {
                best = std::min(best,
                                table[i - 1][j - 1] + SubstitutionCost(ours[i - 1], theirs[j - 1]));
            }
            table[i][j] = best;
        }
    }
}

// The differences along the cheapest alignment, from the end of the table back.
std::vector<Difference> Differences(PhoneRun ours, PhoneRun theirs, const Table& table) {
    std::vector<Difference> differences;
    std::size_t i = ours.size(), j = theirs.size();
    while (i > 0 || j > 0) {
        if (i > 0 && j > 0) {
            const int cost = SubstitutionCost(ours[i - 1], theirs[j - 1]);
            if (table[i][j] == table[i - 1][j - 1] + cost) {
                if (cost > 0) differences.push_back({ours[i - 1], theirs[j - 1], cost});
                --i, --j;
                continue;
            }
        }
        if (i > 0 && table[i][j] == table[i - 1][j] + AddOrDropCost(ours[i - 1])) {
            differences.push_back({ours[i - 1], std::nullopt, AddOrDropCost(ours[i - 1])});
            --i;
        } else {
            differences.push_back({std::nullopt, theirs[j - 1], AddOrDropCost(theirs[j - 1])});
            --j;
        }
    }
    std::reverse(differences.begin(), differences.end());
    return differences;
}

std::optional<Match> Align(PhoneRun ours, PhoneRun theirs, int startCost, int maxCost) {
    if (ours.size() > kMaxAligned || theirs.size() > kMaxAligned) return std::nullopt;
    // Every sound one side has more costs at least a consonant's add or drop.
    const int lengths = std::abs(static_cast<int>(ours.size()) - static_cast<int>(theirs.size()));
    if (startCost + lengths * AddOrDropCost(Phone{}) > maxCost) return std::nullopt;
    Table table;
    FillTable(ours, theirs, table);
    const int cost = startCost + table[ours.size()][theirs.size()];
    if (cost > maxCost) return std::nullopt;
    return Match{cost, Differences(ours, theirs, table)};
}

}  // namespace

PhoneRun RhymingPart(PhoneRun phones) {
    std::optional<std::size_t> lastVowel, lastStressed;
    for (std::size_t i = 0; i < phones.size(); ++i) {
        if (!phones[i].IsVowel()) continue;
        lastVowel = i;
        if (phones[i].IsStressed() && !IsWeakSecondary(phones, i)) lastStressed = i;
    }
    return From(phones, lastStressed.value_or(lastVowel.value_or(0)));
}

PhoneRun FromPrimaryStress(PhoneRun phones) {
    for (std::size_t i = phones.size(); i-- > 0;) {
        if (phones[i].stress == 1) return From(phones, i);
    }
    return RhymingPart(phones);
}

std::optional<Match> CompareRhymes(PhoneRun ours, PhoneRun theirs, int maxCost) {
    if (ours.empty() || theirs.empty() || !ours[0].IsVowel() || !theirs[0].IsVowel()) {
        return CompareSounds(ours, theirs, maxCost);
    }
    const int vowelCost = kStressedVowelWeight * SubstitutionCost(ours[0], theirs[0]);
    std::optional<Match> rest = Align(From(ours, 1), From(theirs, 1), vowelCost, maxCost);
    if (rest && vowelCost > 0)
        rest->differences.insert(rest->differences.begin(), {ours[0], theirs[0], vowelCost});
    return rest;
}

std::optional<Match> CompareSounds(PhoneRun ours, PhoneRun theirs, int maxCost) {
    return Align(ours, theirs, 0, maxCost);
}

RhymeKey KeyOfRhyme(PhoneRun rhyme) {
    if (rhyme.empty() || !rhyme[0].IsVowel() || rhyme[0].sound >= kKeyedVowels) return kAnyRhyme;
    const std::size_t length = std::min(rhyme.size(), kKeyedLengths - 1);
    return static_cast<RhymeKey>(rhyme[0].sound * kKeyedLengths + length);
}

// The vowels cost what their features say, or less when both may be weak:
// the key keeps no stress, so the cheaper of stressed and unstressed counts.
// Every sound one has more costs at least a consonant's add or drop, and a
// length cut short in the key makes the difference no larger.
int LeastRhymeCost(RhymeKey ours, RhymeKey theirs) {
    if (ours == kAnyRhyme || theirs == kAnyRhyme) return 0;
    const auto vowel = [](RhymeKey key, std::int8_t stress) {
        return Phone{static_cast<std::uint8_t>(key / kKeyedLengths), stress};
    };
    const int vowels = std::min(SubstitutionCost(vowel(ours, 0), vowel(theirs, 0)),
                                SubstitutionCost(vowel(ours, 1), vowel(theirs, 1)));
    const int lengths =
        std::abs(ours % static_cast<int>(kKeyedLengths) - theirs % static_cast<int>(kKeyedLengths));
    return kStressedVowelWeight * vowels + lengths * AddOrDropCost(Phone{});
}

}  // namespace quol::sounds
