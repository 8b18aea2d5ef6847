/*
 * Resolves a path against the disk one part at a time, looking each part up in the folder the
 * previous one settled on. The exact and the upper-case name are probed first; the folder is
 * scanned when both miss.
 */
#include "runtime/host_names.h"

#include <optional>
#include <system_error>

#include "runtime/strings.h"

namespace quol {

namespace {

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    // The link itself is examined, so one with a missing target still counts; a failed query reads
    // as absent.
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

}  // namespace

std::filesystem::path MatchEntry(const std::filesystem::path& folder, const std::string& name) {
    if (Exists(folder / name)) return folder / name;
    const std::string upperName = UpperCase(name);
    std::filesystem::path upper = folder / upperName;
    if (Exists(upper)) return upper;
    std::error_code error;
    std::optional<std::filesystem::path> match;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::filesystem::path& candidate = entry.path();
        // Directory order is unspecified, so the smallest path wins and the result is repeatable.
        if (UpperCase(candidate.filename().string()) == upperName &&
            (!match || candidate < *match)) {
            match = candidate;
        }
    }
    return match.value_or(upper);
}

std::filesystem::path MatchPath(const std::string& path) {
    const std::filesystem::path given(path);
    std::filesystem::path matched = given.root_path();
    for (const std::filesystem::path& part : given.relative_path()) {
        const std::string name = part.string();
        // The current and the parent folder are no entries to look for.
        if (name == "." || name == ".." || name.empty()) {
            matched /= part;
        } else {
            // A relative path starts with nothing matched yet, so its first named part is sought
            // in ".".
            matched = MatchEntry(matched.empty() ? "." : matched, name);
        }
    }
    return matched;
}

}  // namespace quol
