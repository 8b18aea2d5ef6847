// What quolrhyme writes: a found group as text or as JSON, and the lines of a
// word not found. Every text from a word list goes out as the UTF-8 of its
// code page 437 glyphs, so no byte of a file reaches a terminal as a control.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rhymes/word_finder.h"

namespace quol::rhyme_command {

// Text from the command line or the system, fit for a terminal: valid UTF-8
// stays, control characters and bytes that are not UTF-8 become '?'.
std::string PrintableText(const std::string& text);

// "wait: single rhyme (1), vowel A, group -T as in wait, parts 1–3 of 3, file
// A.1", then "rhymes:" and the word's own set, then the other lines of every
// part.
std::string GroupAsText(const std::string& word, const FoundGroup& group);

// One JSON object of the group: word, rhyme_type, vowel, file, group, example,
// parts (the letters of each part), lines (each set of every part, a list of
// its words), line (the word's set), rhymes (that set without the word) and
// perfect (whether it has any).
std::string GroupAsJson(const std::string& word, const FoundGroup& group);

// The word between double quotes with JSON's escapes.
std::string JsonString(std::string_view text);

// Why a word gives no group: in no list (with close spellings), or, when a
// rhyme type was asked for, where the lists hold it instead.
std::string NotFoundMessage(const std::string& word, const std::vector<FoundGroup>& otherTypes,
                            const std::vector<std::string>& closeSpellings);

}  // namespace quol::rhyme_command
