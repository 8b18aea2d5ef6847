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

// The keys of the rhymes that may come within maxCost of ours.
RhymeKeys KeysWithin(PhoneRun ours, int maxCost) {
    const RhymeKey key = KeyOfRhyme(ours);
    RhymeKeys keys;
    for (std::size_t theirs = 0; theirs < keys.size(); ++theirs)
        keys[theirs] = LeastRhymeCost(key, static_cast<RhymeKey>(theirs)) <= maxCost;
    return keys;
}

struct Candidate {
    std::string_view word;
    int rank = 0;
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
    return std::tie(a.match.cost, a.rank, a.word) < std::tie(b.match.cost, b.rank, b.word);
}

// Our sounds split in two: the first word rhymes with the part before, the
// second word is the part after.
struct Split {
    PhoneRun before;
    PhoneRun after;
};

// For each split, the listed words whose sounds, compared as given, come
// within its cost (a split of a negative cost is passed over), the cheapest
// and most common first: one pass over the file for all the splits, over the
// words of the keys given.
template <typename Compare>
std::vector<std::vector<Candidate>> Candidates(const SoundsFile::WordRange& words,
                                               const std::vector<int>& maxCosts, Compare compare) {
    std::vector<std::vector<Candidate>> found(maxCosts.size());
    for (const WordSounds& word : words) {
        if (!word.listed || !OffersRhymes(word)) continue;
        for (std::size_t split = 0; split < maxCosts.size(); ++split) {
            if (maxCosts[split] < 0) continue;
            auto best = BestOf(word, [&](const Pronunciation& p) {
                return compare(split, p.phones, maxCosts[split]);
            });
            if (best) found[split].push_back({word.word, word.rank, std::move(best->second)});
        }
    }
    for (std::vector<Candidate>& ofSplit : found) {
        std::sort(ofSplit.begin(), ofSplit.end(), [](const Candidate& a, const Candidate& b) {
            return std::tie(a.match.cost, a.rank) < std::tie(b.match.cost, b.rank);
        });
        if (ofSplit.size() > kCandidatesPerSide) ofSplit.resize(kCandidatesPerSide);
    }
    return found;
}

// The word's own parts (high way for highway), the word itself or a word said twice.
bool IsNoPair(std::string_view first, std::string_view second, std::string_view word) {
    const bool parts = word.size() == first.size() + second.size() && word.starts_with(first) &&
                       word.ends_with(second);
    return parts || first == word || second == word || first == second;
}

std::vector<Difference> Joined(std::vector<Difference> first,
                               const std::vector<Difference>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

using Pairs = std::map<std::pair<std::string_view, std::string_view>, TwoWordRhyme>;

// The pairs of one split's candidates, a pair kept at its cheapest.
void AddPairsOfSplit(std::string_view word, const std::vector<Candidate>& firsts,
                     const std::vector<Candidate>& seconds, Pairs& pairs) {
    for (const Candidate& first : firsts) {
        for (const Candidate& second : seconds) {
            const int cost = first.match.cost + second.match.cost;
            if (cost > kTwoWordMaxCost || IsNoPair(first.word, second.word, word)) continue;
            const auto key = std::make_pair(first.word, second.word);
            const auto known = pairs.find(key);
            if (known != pairs.end() && known->second.cost <= cost) continue;
            pairs[key] = {first.word,
                          second.word,
                          cost,
                          Joined(first.match.differences, second.match.differences),
                          std::max(first.rank, second.rank),
                          std::min(first.rank, second.rank)};
        }
    }
}

// Each split leaves a vowel on either side: the first word's stressed one
// opens our sounds, and the second word has one of its own.
std::vector<Split> SplitsOf(PhoneRun sounds) {
    std::vector<Split> splits;
    for (std::size_t at = 1; at < sounds.size(); ++at) {
        const PhoneRun after = sounds.subspan(at);
        if (std::none_of(after.begin(), after.end(), [](const Phone& p) { return p.IsVowel(); }))
            break;
        splits.push_back({sounds.first(at), after});
    }
    return splits;
}

}  // namespace

std::vector<NearRhyme> FindNearRhymes(const SoundsFile& file, const WordSounds& word,
                                      const Pronunciation& ours, const NearSearch& search) {
    const PhoneRun rhyme = RhymingPart(ours.phones);
    std::vector<NearRhyme> found;
    for (const WordSounds& other : file.Words(KeysWithin(rhyme, kNearMaxCost))) {
        if (other.word == word.word || !OffersRhymes(other)) continue;
        auto best = BestOf(other, [&](const Pronunciation& theirs) -> std::optional<Match> {
            if (search.syllables && !search.syllables->Holds(theirs.syllables)) return std::nullopt;
            return CompareRhymes(rhyme, RhymingPart(theirs.phones), kNearMaxCost);
        });
        if (!best || (best->second.cost == 0 && !search.withPerfect)) continue;
        found.push_back({other.word, other.rank, *best->first, std::move(best->second)});
    }
    std::sort(found.begin(), found.end(), ByCostThenRank);
    return found;
}

std::vector<TwoWordRhyme> FindTwoWordRhymes(const SoundsFile& file, const WordSounds& word,
                                            const Pronunciation& ours) {
    const std::vector<Split> splits = SplitsOf(FromPrimaryStress(ours.phones));
    if (splits.empty()) return {};
    // The first word rhymes with the part before a split: only words whose
    // rhymes may come within the cost of one of those parts are read.
    RhymeKeys firstKeys;
    for (const Split& split : splits) firstKeys |= KeysWithin(split.before, kTwoWordMaxCost);
    const std::vector<std::vector<Candidate>> firsts =
        Candidates(file.Words(firstKeys), std::vector<int>(splits.size(), kTwoWordMaxCost),
                   [&](std::size_t split, PhoneRun phones, int maxCost) {
                       return CompareRhymes(splits[split].before, RhymingPart(phones), maxCost);
                   });
    // The second word may cost what the cheapest first word leaves.
    std::vector<int> secondCosts;
    for (const std::vector<Candidate>& ofSplit : firsts)
        secondCosts.push_back(ofSplit.empty() ? -1 : kTwoWordMaxCost - ofSplit.front().match.cost);
    const std::vector<std::vector<Candidate>> seconds =
        Candidates(file.Words(), secondCosts, [&](std::size_t split, PhoneRun phones, int maxCost) {
            return CompareSounds(splits[split].after, phones, maxCost);
        });
    Pairs pairs;
    for (std::size_t split = 0; split < splits.size(); ++split)
        AddPairsOfSplit(word.word, firsts[split], seconds[split], pairs);
    std::vector<TwoWordRhyme> found;
    for (auto& [key, pair] : pairs) found.push_back(std::move(pair));
    std::sort(found.begin(), found.end(), [](const TwoWordRhyme& a, const TwoWordRhyme& b) {
        return std::tie(a.cost, a.rank, a.commonerRank, a.first, a.second) <
               std::tie(b.cost, b.rank, b.commonerRank, b.first, b.second);
    });
    return found;
}

}  // namespace quol::sounds
