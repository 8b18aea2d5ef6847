// The command line of quolrhyme.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "rhymes/rhyme_type.h"
#include "sounds/near_rhymes.h"

namespace quol::rhyme_command {

struct Options {
    bool help = false;
    bool version = false;
    bool json = false;
    std::optional<RhymeType> rhymeType;
    std::optional<std::string> dataFolder;
    std::vector<std::string> words;
    // The modes that read the sounds file; at most one of them.
    bool near = false;
    bool mosaic = false;
    bool scheme = false;  // words then holds the file, if any
    bool all = false;     // --near: perfect rhymes too
    std::optional<sounds::SyllableRange> syllables;
    std::optional<std::size_t> common;

    bool NeedsSounds() const { return near || mosaic || scheme || syllables || common; }
};

// The options, or the reason the command line is not usable.
struct ParsedOptions {
    Options options;
    std::string error;  // empty when the command line is usable
};

ParsedOptions ParseOptions(const std::vector<std::string>& arguments);

}  // namespace quol::rhyme_command
