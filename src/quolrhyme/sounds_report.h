// What the sounds modes of quolrhyme write: near rhymes, two-word rhymes and
// a lyric's scheme, as text or as JSON.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "sounds/near_rhymes.h"
#include "sounds/scheme.h"

namespace quol::rhyme_command {

// Which of the word's pronunciations a result is for: "orange" alone, or
// "read, pronunciation 2 of 2", with its phonemes.
struct Heading {
    const sounds::WordSounds* word = nullptr;
    std::size_t variant = 0;  // the index of the pronunciation
};

// "orange (AO1 R AH0 N JH): near rhymes", then a line a cost: "cost 3: porridge, storage".
std::string NearAsText(const Heading& heading, const std::vector<sounds::NearRhyme>& found);
// {"word", "pronunciation", "variant", "near": [{"word", "cost", "syllables",
// "pronunciation", "differences": [{"ours", "theirs", "cost"}]}]}
std::string NearAsJson(const Heading& heading, const std::vector<sounds::NearRhyme>& found);

std::string TwoWordAsText(const Heading& heading, const std::vector<sounds::TwoWordRhyme>& found);
// {"word", "pronunciation", "variant", "mosaic": [{"words", "cost", "differences"}]}
std::string TwoWordAsJson(const Heading& heading, const std::vector<sounds::TwoWordRhyme>& found);

// "A    7  night  I walk alone into the night": the letter (~ when a near rhyme),
// the syllables (? when guessed), the last word and the line.
std::string SchemeAsText(const sounds::SchemeLine& line, const std::string& text);
// {"line", "text", "last_word", "syllables", "syllables_guessed", "scheme", "rhyme"}
std::string SchemeAsJson(std::size_t number, const sounds::SchemeLine& line,
                         const std::string& text);

}  // namespace quol::rhyme_command
