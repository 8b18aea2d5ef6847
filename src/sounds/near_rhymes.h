// The words that nearly rhyme with a pronunciation, and the pairs of words
// that rhyme with it read together.
#pragma once

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <optional>
#include <string_view>
#include <vector>

#include "sounds/rhyme_cost.h"
#include "sounds/sounds_file.h"

namespace quol::sounds {

// A near rhyme costs at most this much; a two-word rhyme too.
constexpr int kNearMaxCost = 4;
constexpr int kTwoWordMaxCost = 3;

struct SyllableRange {
    int least = 0;
    int most = 0;
    bool Holds(int syllables) const { return syllables >= least && syllables <= most; }
};

struct NearSearch {
    bool withPerfect = false;                // perfect rhymes (cost 0) too
    std::optional<SyllableRange> syllables;  // only words of these many syllables
};

// A word found, its text in the file's bytes.
struct NearRhyme {
    std::string_view word;
    int rank = 0;
    Pronunciation pronunciation;  // the one of its that rhymes best
    Match match;
};

// Every word of the file within kNearMaxCost of the pronunciation's rhyme,
// the word itself left out, by cost and then commonness.
std::vector<NearRhyme> FindNearRhymes(const SoundsFile& file, const WordSounds& word,
                                      const Pronunciation& ours, const NearSearch& search);

// Two listed words, their texts in the file's bytes.
struct TwoWordRhyme {
    std::string_view first;
    std::string_view second;
    int cost = 0;
    std::vector<Difference> differences;
    // A pair is as common as its rarer word, then its other.
    int rank = 0;
    int commonerRank = 0;
};

// Pairs of listed words whose sounds, from the first one's last stress on and
// through the second whole, rhyme with the pronunciation from its last primary
// stress: perfect first, then by cost, the most common pairs first. Pairs that
// spell the word itself (high way for highway) are left out.
std::vector<TwoWordRhyme> FindTwoWordRhymes(const SoundsFile& file, const WordSounds& word,
                                            const Pronunciation& ours);

// Keeps the count most common (lowest rank), in the order they had.
template <typename Found, typename RankOf>
void KeepMostCommon(std::vector<Found>& found, std::size_t count, RankOf rankOf) {
    if (found.size() <= count) return;
    std::vector<std::size_t> byRank(found.size());
    std::iota(byRank.begin(), byRank.end(), std::size_t{0});
    std::stable_sort(byRank.begin(), byRank.end(), [&](std::size_t a, std::size_t b) {
        return rankOf(found[a]) < rankOf(found[b]);
    });
    std::vector<bool> keep(found.size(), false);
    for (std::size_t i = 0; i < count; ++i) keep[byRank[i]] = true;
    std::vector<Found> kept;
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (keep[i]) kept.push_back(std::move(found[i]));
    }
    found = std::move(kept);
}

}  // namespace quol::sounds
