#include "sounds/near_rhymes.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

namespace quol::sounds {
namespace {

// Each side of a two-word rhyme keeps this many candidates, the cheapest and
// most common, which bounds the pairs tried.
constexpr std::size_t kCandidatesPerSide = 100;

// Single letters are the letters' names, a word without a vowel letter is an
// abbreviation (st, mr), and a pronunciation with no stress (the, to said
// weakly) ends no sung line: none of them is offered as a rhyme.
bool OffersRhymes(const WordSounds& word) {
    return word.word.size() > 1 && word.word.find_first_of("aeiouy") != std::string::npos;
}

bool IsStressed(const Pronunciation& pronunciation) {
    return std::any_of(pronunciation.phones.begin(), pronunciation.phones.end(),
                       [](const Phone& p) { return p.IsStressed(); });
}

struct Candidate {
    const WordSounds* word = nullptr;
    Match match;
};

// The word's cheapest pronunciation against ours by the comparison given.
template <typename Compare>
std::optional<std::pair<const Pronunciation*, Match>> BestOf(const WordSounds& word,
                                                             Compare compare) {
    std::optional<std::pair<const Pronunciation*, Match>> best;
    for (const Pronunciation& pronunciation : word.pronunciations) {
        if (!IsStressed(pronunciation)) continue;
        std::optional<Match> match = compare(pronunciation);
        if (match && (!best || match->cost < best->second.cost))
            best.emplace(&pronunciation, std::move(*match));
    }
    return best;
}

bool ByCostThenRank(const NearRhyme& a, const NearRhyme& b) {
    return std::tie(a.match.cost, a.word->rank, a.word->word) <
           std::tie(b.match.cost, b.word->rank, b.word->word);
}

// The listed words whose sounds, compared as given, come within the cost.
template <typename Compare>
std::vector<Candidate> Candidates(const SoundsFile& file, int maxCost, Compare compare) {
    std::vector<Candidate> found;
    for (const WordSounds& word : file.Words()) {
        if (!word.listed || !OffersRhymes(word)) continue;
        auto best =
            BestOf(word, [&](const Pronunciation& p) { return compare(p.phones, maxCost); });
        if (best) found.push_back({&word, std::move(best->second)});
    }
    std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        return std::tie(a.match.cost, a.word->rank) < std::tie(b.match.cost, b.word->rank);
    });
    if (found.size() > kCandidatesPerSide) found.resize(kCandidatesPerSide);
    return found;
}

// The word's own parts (high way for highway), the word itself or a word said twice.
bool IsNoPair(const WordSounds& first, const WordSounds& second, const WordSounds& word) {
    return first.word + second.word == word.word || first.word == word.word ||
           second.word == word.word || &first == &second;
}

std::vector<Difference> Joined(std::vector<Difference> first,
                               const std::vector<Difference>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The pairs for one split of our sounds: the first word rhymes with the part
// before it, the second word is the part after it.
void AddPairsOfSplit(
    const SoundsFile& file, const WordSounds& word, PhoneRun before, PhoneRun after,
    std::map<std::pair<const WordSounds*, const WordSounds*>, TwoWordRhyme>& pairs) {
    const std::vector<Candidate> firsts =
        Candidates(file, kTwoWordMaxCost, [&](PhoneRun phones, int maxCost) {
            return CompareRhymes(before, RhymingPart(phones), maxCost);
        });
    if (firsts.empty()) return;
    const std::vector<Candidate> seconds = Candidates(
        file, kTwoWordMaxCost - firsts.front().match.cost,
        [&](PhoneRun phones, int maxCost) { return CompareSounds(after, phones, maxCost); });
    for (const Candidate& first : firsts) {
        for (const Candidate& second : seconds) {
            const int cost = first.match.cost + second.match.cost;
            if (cost > kTwoWordMaxCost || IsNoPair(*first.word, *second.word, word)) continue;
            const auto key = std::make_pair(first.word, second.word);
            const auto known = pairs.find(key);
            if (known != pairs.end() && known->second.cost <= cost) continue;
            pairs[key] = {first.word, second.word, cost,
                          Joined(first.match.differences, second.match.differences),
                          std::max(first.word->rank, second.word->rank)};
        }
    }
}

}  // namespace

std::vector<NearRhyme> FindNearRhymes(const SoundsFile& file, const WordSounds& word,
                                      const Pronunciation& ours, const NearSearch& search) {
    const PhoneRun rhyme = RhymingPart(ours.phones);
    std::vector<NearRhyme> found;
    for (const WordSounds& other : file.Words()) {
        if (&other == &word || !OffersRhymes(other)) continue;
        auto best = BestOf(other, [&](const Pronunciation& theirs) -> std::optional<Match> {
            if (search.syllables && !search.syllables->Holds(theirs.syllables)) return std::nullopt;
            return CompareRhymes(rhyme, RhymingPart(theirs.phones), kNearMaxCost);
        });
        if (!best || (best->second.cost == 0 && !search.withPerfect)) continue;
        found.push_back({&other, best->first, std::move(best->second)});
    }
    std::sort(found.begin(), found.end(), ByCostThenRank);
    return found;
}

std::vector<TwoWordRhyme> FindTwoWordRhymes(const SoundsFile& file, const WordSounds& word,
                                            const Pronunciation& ours) {
    const PhoneRun sounds = FromPrimaryStress(ours.phones);
    std::map<std::pair<const WordSounds*, const WordSounds*>, TwoWordRhyme> pairs;
    // Each split leaves a vowel on either side: the first word's stressed one
    // opens our sounds, and the second word has one of its own.
    for (std::size_t split = 1; split < sounds.size(); ++split) {
        const PhoneRun before = sounds.first(split);
        const PhoneRun after = sounds.subspan(split);
        if (std::none_of(after.begin(), after.end(), [](const Phone& p) { return p.IsVowel(); }))
            break;
        AddPairsOfSplit(file, word, before, after, pairs);
    }
    std::vector<TwoWordRhyme> found;
    for (auto& [key, pair] : pairs) found.push_back(std::move(pair));
    std::sort(found.begin(), found.end(), [](const TwoWordRhyme& a, const TwoWordRhyme& b) {
        const int aCommoner = std::min(a.first->rank, a.second->rank);
        const int bCommoner = std::min(b.first->rank, b.second->rank);
        return std::tie(a.cost, a.rank, aCommoner, a.first->word, a.second->word) <
               std::tie(b.cost, b.rank, bCommoner, b.first->word, b.second->word);
    });
    return found;
}

}  // namespace quol::sounds
