// The sounds file beside the word lists: each word's pronunciations, syllable
// counts and commonness rank, read whole into memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "sounds/phonemes.h"

namespace quol::sounds {

inline constexpr const char* kSoundsFileName = "SOUNDS.TXT";

using Phones = std::vector<Phone>;
// A stretch of a pronunciation, such as its rhyme, where the file keeps it.
using PhoneRun = std::span<const Phone>;

struct Pronunciation {
    Phones phones;
    int syllables = 0;
};

struct WordSounds {
    std::string word;     // lower case a-z
    int rank = 0;         // 1 the most frequent word
    bool listed = false;  // in a word list, not only common
    std::vector<Pronunciation> pronunciations;
};

// The file's words in its order (byte order of the words), or why it cannot be used.
class SoundsFile {
public:
    // Reads the file; on any fault Error() says what, in a few words, and no word is kept.
    static SoundsFile Read(const std::filesystem::path& path);
    // Reads the file's text, as Read does; where names the file in a fault.
    static SoundsFile Parse(const std::string& text, const std::string& where);

    const std::string& Error() const { return error_; }
    const std::vector<WordSounds>& Words() const { return words_; }
    // The word's sounds, or nullptr when the file does not hold it.
    const WordSounds* Find(const std::string& word) const;

private:
    std::vector<WordSounds> words_;
    std::string error_;
};

// The text of a pronunciation, phonemes apart by blanks: "AO1 R AH0 N JH".
std::string PhonesText(PhoneRun phones);

// The word and one of its pronunciations, numbered where it has several:
// "read, pronunciation 1 of 2 (R EH1 D)", "orange (AO1 R AH0 N JH)".
std::string PronunciationName(const WordSounds& word, std::size_t variant);

}  // namespace quol::sounds
