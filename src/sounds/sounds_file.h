// The sounds file beside the word lists: each word's pronunciations, syllable
// counts and commonness rank. Its bytes are mapped read-only, so that they stay
// clean pages shared with the page cache; the whole file is checked once when
// it is opened, and a line is parsed again each time it is read.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/mapped_file.h"
#include "sounds/fixed_list.h"
#include "sounds/phonemes.h"
#include "sounds/rhyme_cost.h"

namespace quol::sounds {

inline constexpr const char* kSoundsFileName = "SOUNDS.TXT";

// A line holds at most these many pronunciations: the generated file's hold
// far fewer, and a damaged one is refused.
inline constexpr std::size_t kMaxPronunciations = 8;

struct Pronunciation {
    PhoneList phones;
    int syllables = 0;
};

// A word as its line says. The word's text lies in the file's bytes, so it
// lasts as long as the file does.
struct WordSounds {
    std::string_view word;  // lower case a-z
    int rank = 0;           // 1 the most frequent word
    bool listed = false;    // in a word list, not only common
    FixedList<Pronunciation, kMaxPronunciations> pronunciations;
};

// A search's rhyme keys, a bit for each: a pass given them reads only the
// lines of words whose key is among them.
using RhymeKeys = std::bitset<kAnyRhyme + 1>;

// The file's words in its order (byte order of the words), or why it cannot be used.
class SoundsFile {
public:
    class WordIterator;
    struct WordRange;

    // Maps the file, or reads it where it cannot be mapped, and checks every
    // line; on any fault Error() says what, in a few words, and no word is kept.
    static SoundsFile Read(const std::filesystem::path& path);
    // The file's text, checked as Read checks it; where names the file in a fault.
    static SoundsFile Parse(std::string_view text, const std::string& where);

    const std::string& Error() const { return error_; }
    std::size_t WordCount() const { return wordCount_; }
    // Every word, each line parsed as the loop reaches it.
    WordRange Words() const;
    // The words whose rhymes' key is one of those given; the other lines are
    // passed over unparsed.
    WordRange Words(const RhymeKeys& keys) const;
    // The word's sounds, or nothing when the file does not hold it.
    std::optional<WordSounds> Find(std::string_view word) const;

private:
    void Check(const std::string& where);

    std::optional<MappedFile> mapped_;
    std::vector<char> copy_;  // the text given, or read where it could not be mapped
    std::string_view bytes_;  // the file's text; empty when it cannot be used
    // Where every kWordsAMark'th word's line starts, for Find's binary search.
    std::vector<std::uint32_t> marks_;
    // Each word's key: its pronunciations' rhymes', or kAnyRhyme where they differ.
    std::vector<RhymeKey> keys_;
    std::size_t wordCount_ = 0;
    std::string error_;
};

// Which words a pass reads: the file's text and its words' keys, and the keys
// wanted, or none for every word.
struct SoundsFile::WordRange {
    std::string_view text;
    std::span<const RhymeKey> keys;
    std::optional<RhymeKeys> wanted;

    WordIterator begin() const;
    std::default_sentinel_t end() const { return {}; }
};

// Reads one word line after another, as many as the file held when it was
// checked; it ends early at a line that no longer parses, should the file
// change under its mapping.
class SoundsFile::WordIterator {
public:
    using value_type = WordSounds;
    using difference_type = std::ptrdiff_t;

    explicit WordIterator(const WordRange& range) : range_(range), rest_(range.text) { ++*this; }
    const WordSounds& operator*() const { return word_; }
    WordIterator& operator++();
    void operator++(int) { ++*this; }
    bool operator==(std::default_sentinel_t) const { return ended_; }

private:
    WordRange range_;
    std::string_view rest_;
    std::size_t next_ = 0;  // the number of the next word line
    WordSounds word_;
    bool ended_ = false;
};

inline SoundsFile::WordIterator SoundsFile::WordRange::begin() const { return WordIterator(*this); }
inline SoundsFile::WordRange SoundsFile::Words() const { return {bytes_, keys_, std::nullopt}; }
inline SoundsFile::WordRange SoundsFile::Words(const RhymeKeys& keys) const {
    return {bytes_, keys_, keys};
}

// The text of a pronunciation, phonemes apart by blanks: "AO1 R AH0 N JH".
std::string PhonesText(PhoneRun phones);

// The word and one of its pronunciations, numbered where it has several:
// "read, pronunciation 1 of 2 (R EH1 D)", "orange (AO1 R AH0 N JH)".
std::string PronunciationName(const WordSounds& word, std::size_t variant);

}  // namespace quol::sounds
