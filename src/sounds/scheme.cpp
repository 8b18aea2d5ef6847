/*
 * Turns a lyric into letters, a line at a time. Read splits a line into words, adds up their
 * syllables from the sounds file or from spelling, and sets the last word's ending against the
 * endings kept in stanza_, taking over a rhyming line's letter or the next unused one. Lines must
 * therefore reach one reader in order. A blank line empties stanza_ but lettersUsed_ runs on, so a
 * later stanza starts with fresh letters.
 */
#include "sounds/scheme.h"

#include <algorithm>

#include "sounds/rhyme_cost.h"

namespace quol::sounds {
namespace {

constexpr std::size_t kLetters = 26;

bool IsVowelLetter(char c) { return std::string_view("aeiouy").find(c) != std::string_view::npos; }

char LowerLetter(char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    return c >= 'a' && c <= 'z' ? c : '\0';
}

bool IsBlank(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
    });
}

// From the last group of vowel letters on, a silent final e aside: "ight" of night, "ime" of time.
std::string SpelledEnding(const std::string& word) {
    const bool silentE = word.size() > 2 && word.back() == 'e';
    // With a silent e the search starts on the letter before it: "time" finds the i and gives
    // "ime", while "the" finds no vowel and comes back whole.
    const std::size_t last =
        word.find_last_of("aeiouy", silentE ? word.size() - 2 : std::string::npos);
    if (last == std::string::npos) return word;
    std::size_t start = last;
    while (start > 0 && IsVowelLetter(word[start - 1])) --start;
    return word.substr(start);
}

}  // namespace

std::vector<std::string> WordsOf(std::string_view line) {
    // The last entry is the word being built and the only one that may be empty, so a run of
    // separators adds no empty words.
    std::vector<std::string> words(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char letter = LowerLetter(line[i]);
        const bool innerApostrophe = line[i] == '\'' && !words.back().empty() &&
                                     i + 1 < line.size() && LowerLetter(line[i + 1]) != '\0';
        if (letter != '\0') {
            words.back() += letter;
        } else if (!innerApostrophe && !words.back().empty()) {
            words.emplace_back();
        }
    }
    if (words.back().empty()) words.pop_back();
    return words;
}

int GuessSyllables(std::string_view word) {
    int groups = 0;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (IsVowelLetter(word[i]) && (i == 0 || !IsVowelLetter(word[i - 1]))) ++groups;
    }
    // An e after another vowel shares its group, and the e of "le" is taken as sounded: "table"
    // keeps 2, "time" drops from 2 to 1.
    const bool silentE = word.size() > 2 && word.back() == 'e' &&
                         !IsVowelLetter(word[word.size() - 2]) && !word.ends_with("le");
    if (silentE && groups > 1) --groups;
    return std::max(groups, 1);
}

std::string SchemeLetter(std::size_t number) {
    std::string letters;
    // There is no zero digit, hence the one taken off at each step: 26 starts as 27, gives A and
    // leaves 1, which gives the second A.
    for (std::size_t left = number + 1; left > 0; left = (left - 1) / kLetters) {
        letters.insert(letters.begin(), static_cast<char>('A' + (left - 1) % kLetters));
    }
    return letters;
}

SchemeReader::Ending SchemeReader::EndingOf(const std::string& word,
                                            const std::optional<WordSounds>& sounds) const {
    Ending ending;
    if (sounds) {
        for (const Pronunciation& p : sounds->pronunciations) {
            const PhoneRun rhyme = RhymingPart(p.phones);
            // The rhyme is only a view of the pronunciation, so its phonemes are copied for an
            // ending that outlives this lookup.
            ending.rhymes.emplace_back(rhyme.begin(), rhyme.end());
        }
    }
    ending.spelled = SpelledEnding(word);
    return ending;
}

// Perfect when any two pronunciations' rhymes are alike, near within the
// threshold; a word of no sounds rhymes by its spelled ending.
RhymeKind SchemeReader::Match(const Ending& ours, const Ending& theirs) const {
    // One word without sounds is enough to compare both by spelling, and that never gives Near.
    if (ours.rhymes.empty() || theirs.rhymes.empty()) {
        return ours.spelled == theirs.spelled ? RhymeKind::Perfect : RhymeKind::None;
    }
    RhymeKind best = RhymeKind::None;
    for (const PhoneRun a : ours.rhymes) {
        for (const PhoneRun b : theirs.rhymes) {
            const std::optional<sounds::Match> match = CompareRhymes(a, b, kSchemeNearCost);
            if (match && match->cost == 0) return RhymeKind::Perfect;
            // The search goes on, since a later pair may be perfect. AY M against AY N costs 2 for
            // place, so it is near.
            if (match) best = RhymeKind::Near;
        }
    }
    return best;
}

SchemeLine SchemeReader::Read(std::string_view line) {
    SchemeLine read;
    if (IsBlank(line)) {
        stanza_.clear();
        read.blank = true;
        return read;
    }
    const std::vector<std::string> words = WordsOf(line);
    std::optional<WordSounds> sounds;
    for (const std::string& word : words) {
        // After the loop this holds the last word's lookup, which EndingOf needs below.
        sounds = file_.Find(word);
        read.syllables += sounds ? sounds->pronunciations.front().syllables : GuessSyllables(word);
        read.guessed = read.guessed || !sounds;
    }
    // A line of digits or punctuation alone gets no letter and leaves the stanza as it was.
    if (words.empty()) return read;
    read.lastWord = words.back();
    Ending ending = EndingOf(read.lastWord, sounds);
    // The latest line that rhymes gives its letter; a perfect rhyme wins over a near one.
    for (RhymeKind wanted : {RhymeKind::Perfect, RhymeKind::Near}) {
        // Each pass runs from the newest line back through the whole window, so a distant perfect
        // rhyme beats a near one just above.
        const auto earlier = std::find_if(stanza_.rbegin(), stanza_.rend(), [&](const Ending& e) {
            return Match(ending, e) == wanted;
        });
        if (earlier == stanza_.rend()) continue;
        read.letter = earlier->letter;
        read.rhyme = wanted;
        break;
    }
    if (read.letter.empty()) read.letter = SchemeLetter(lettersUsed_++);
    ending.letter = read.letter;
    // Stored only after the search, so a line is never matched with itself.
    stanza_.push_back(std::move(ending));
    if (stanza_.size() > kSchemeWindow) stanza_.pop_front();
    return read;
}

}  // namespace quol::sounds
