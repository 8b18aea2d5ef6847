// Where quolrhyme finds the 45 word lists.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quol::rhyme_command {

struct DataFolder {
    std::filesystem::path path;
    std::string error;  // empty when the folder is there
};

// The folder given with --data; else the environment's QUOLVANTESSA_DATA; else
// the installed data folder beside the program's own; else, in the build tree,
// the run folder beside the program.
DataFolder FindDataFolder(const std::optional<std::string>& given, const char* environment,
                          const std::filesystem::path& programFolder);

}  // namespace quol::rhyme_command
