// A lyric's rhyme scheme, a line at a time: each line's last word, its
// syllable count and a letter shared by the lines of a stanza that rhyme.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "sounds/sounds_file.h"

namespace quol::sounds {

// Two last words within this cost rhyme, as near rhymes.
constexpr int kSchemeNearCost = 3;
// A line's last word is set against those of the stanza's last this many lines,
// which bounds the time and memory of a long lyric.
constexpr std::size_t kSchemeWindow = 64;

enum class RhymeKind { None, Perfect, Near };

struct SchemeLine {
    bool blank = false;    // a stanza break
    std::string lastWord;  // lower case, empty when the line has no word
    int syllables = 0;
    bool guessed = false;               // a word of the line is not in the sounds file
    std::string letter;                 // "A" ... "Z", "AA" ...; empty when no word
    RhymeKind rhyme = RhymeKind::None;  // with an earlier line of the stanza
};

// The words of a line: runs of letters a-z in lower case, apostrophes inside
// dropped (don't gives dont); any other byte parts them.
std::vector<std::string> WordsOf(std::string_view line);
// A word's syllables from its spelling: groups of vowel letters, less a silent final e.
int GuessSyllables(std::string_view word);
// "A" for 0 ... "Z" for 25, "AA" for 26, as spreadsheet columns run.
std::string SchemeLetter(std::size_t number);

class SchemeReader {
public:
    explicit SchemeReader(const SoundsFile& file) : file_(file) {}
    SchemeLine Read(std::string_view line);

private:
    struct Ending {
        std::string letter;
        std::vector<Phones> rhymes;  // empty for a word the file does not know
        std::string spelled;         // from its last vowel letters on
    };

    // The word's ending, from its sounds where the file has them.
    Ending EndingOf(const std::string& word, const std::optional<WordSounds>& sounds) const;
    RhymeKind Match(const Ending& ours, const Ending& theirs) const;

    const SoundsFile& file_;
    std::deque<Ending> stanza_;
    std::size_t lettersUsed_ = 0;
};

}  // namespace quol::sounds
