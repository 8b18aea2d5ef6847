// The PC's file names know no case; the host's do. A name stands for the entry
// of just that name, else of its upper-case form, else for the first entry, in
// order, that differs from it in case only. The text files and the handle files
// both find files so.
#pragma once

#include <filesystem>
#include <string>

namespace quol {

// The entry of the folder that the name stands for; with none, the upper-case
// name in the folder.
std::filesystem::path MatchEntry(const std::filesystem::path& folder, const std::string& name);

// A host path of '/'-separated parts, from the current folder or from the root,
// with each part matched in the folder before it.
std::filesystem::path MatchPath(const std::string& path);

}  // namespace quol
