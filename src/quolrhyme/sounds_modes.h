// The modes of quolrhyme that read the sounds file: near rhymes, two-word
// rhymes, a lyric's scheme, and the syllable and commonness filters of a group.
#pragma once

#include "quolrhyme/options.h"
#include "quolrhyme/output.h"
#include "rhymes/word_finder.h"
#include "sounds/sounds_file.h"

namespace quol::rhyme_command {

// Each returns the exit status.
int WriteNearRhymes(const sounds::SoundsFile& file, const Options& options, Output& out);
int WriteTwoWordRhymes(const sounds::SoundsFile& file, const Options& options, Output& out);
int WriteScheme(const sounds::SoundsFile& file, const Options& options, Output& out);

// The group with only the words of the syllables and commonness asked for,
// the typed word kept; lines left empty go.
FoundGroup FilteredGroup(const std::string& typed, const FoundGroup& group,
                         const sounds::SoundsFile& file, const Options& options);

// The one line that says a mode cannot work without the sounds file.
std::string NoSoundsMessage(const std::string& error);

}  // namespace quol::rhyme_command
