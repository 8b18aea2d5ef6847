// Reads each input as a sounds file, then its words' near and two-word rhymes
// and the input's lines as a lyric, and traps when a promise is broken.
#include <cstdint>
#include <string>
#include <string_view>

#include "sounds/near_rhymes.h"
#include "sounds/scheme.h"
#include "sounds/sounds_file.h"

namespace quol::sounds {
namespace {

// The searches go over every word; a few words an input keep each run fast.
constexpr std::size_t kWordsSearched = 3;

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

bool IsListed(const SoundsFile& file, std::string_view word) {
    const std::optional<WordSounds> found = file.Find(word);
    return found && found->listed;
}

// Every word read in turn is found by its text, as it was read.
void CheckFind(const SoundsFile& file) {
    std::size_t count = 0;
    for (const WordSounds& word : file.Words()) {
        const std::optional<WordSounds> found = file.Find(word.word);
        Require(found && found->word == word.word && found->rank == word.rank &&
                found->pronunciations.size() == word.pronunciations.size());
        ++count;
    }
    Require(count == file.WordCount());
}

// The least cost told from two rhymes' keys is never above their cost, or a
// search over the keys within a cost would miss rhymes.
void CheckRhymeKeys(const WordSounds& word, const SoundsFile& file) {
    for (const Pronunciation& ours : word.pronunciations) {
        const PhoneRun rhyme = RhymingPart(ours.phones);
        for (const WordSounds& other : file.Words()) {
            for (const Pronunciation& theirs : other.pronunciations) {
                const PhoneRun their = RhymingPart(theirs.phones);
                const std::optional<Match> match = CompareRhymes(rhyme, their, kNearMaxCost);
                Require(!match ||
                        LeastRhymeCost(KeyOfRhyme(rhyme), KeyOfRhyme(their)) <= match->cost);
            }
        }
    }
}

void CheckSearches(const SoundsFile& file) {
    std::size_t searched = 0;
    for (const WordSounds& word : file.Words()) {
        if (searched++ == kWordsSearched) break;
        CheckRhymeKeys(word, file);
        for (const Pronunciation& ours : word.pronunciations) {
            for (const NearRhyme& rhyme : FindNearRhymes(file, word, ours, {true, std::nullopt})) {
                Require(rhyme.word != word.word && rhyme.match.cost >= 0 &&
                        rhyme.match.cost <= kNearMaxCost);
            }
            for (const TwoWordRhyme& pair : FindTwoWordRhymes(file, word, ours)) {
                Require(IsListed(file, pair.first) && IsListed(file, pair.second) &&
                        pair.cost <= kTwoWordMaxCost);
            }
        }
    }
}

void CheckScheme(const SoundsFile& file, std::string_view text) {
    SchemeReader reader(file);
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const SchemeLine line = reader.Read(text.substr(start, end - start));
        Require(line.blank || line.lastWord.empty() == line.letter.empty());
        Require(line.rhyme == RhymeKind::None || !line.letter.empty());
        start = end + 1;
    }
}

}  // namespace
}  // namespace quol::sounds

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quol::sounds;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const SoundsFile file = SoundsFile::Parse(text, "input");
    Require(file.Error().empty() != (file.WordCount() == 0));
    CheckFind(file);
    CheckSearches(file);
    CheckScheme(file, text);
    return 0;
}
