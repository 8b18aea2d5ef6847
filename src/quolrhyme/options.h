// The command line of quolrhyme.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quol::rhyme_command {

struct Options {
    bool help = false;
    bool version = false;
    bool json = false;
    std::optional<std::string> rhymeType;  // "1", "2" or "3"
    std::optional<std::string> dataFolder;
    std::vector<std::string> words;
};

// The options, or the reason the command line is not usable.
struct ParsedOptions {
    Options options;
    std::string error;  // empty when the command line is usable
};

ParsedOptions ParseOptions(const std::vector<std::string>& arguments);

}  // namespace quol::rhyme_command
