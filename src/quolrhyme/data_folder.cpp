/*
 * Picks the data folder from up to four candidates. One named by option or environment ends the
 * search even when it is unusable, so its error reaches the user; the folders beside the program
 * are passed over silently.
 */
#include "quolrhyme/data_folder.h"

#include <system_error>

namespace quol::rhyme_command {
namespace {

bool IsFolder(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

DataFolder Named(const std::filesystem::path& path, const std::string& by) {
    if (IsFolder(path)) return {path, {}};
    return {path, "the data folder " + path.string() + " (" + by + ") is not a readable folder"};
}

}  // namespace

DataFolder FindDataFolder(const std::optional<std::string>& given, const char* environment,
                          const std::filesystem::path& programFolder) {
    if (given) return Named(*given, "--data");
    // An empty variable counts as unset, so the search goes on beside the program.
    if (environment != nullptr && *environment != '\0')
        return Named(environment, "QUOLVANTESSA_DATA");
    for (const std::filesystem::path& beside :
         {programFolder / QUOL_DATA_FROM_PROGRAM, programFolder / "data"}) {
        if (IsFolder(beside)) return {beside.lexically_normal(), {}};
    }
    return {{}, "no data folder found: give --data DIR or set QUOLVANTESSA_DATA"};
}

}  // namespace quol::rhyme_command
