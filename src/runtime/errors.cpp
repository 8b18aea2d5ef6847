/*
 * Raises numbered errors as exceptions, supplies their messages and works out which module an
 * error came from. RaiseError packs the number with the caller's file and line; ModuleName later
 * turns that file into a name, using the folders registered through NameModule. The list of
 * folders is shared by the whole program, so naming has to come before the lookup that should see
 * it.
 */
#include "runtime/errors.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

namespace quol {
namespace {

constexpr std::size_t kModuleNameLength = 8;

struct NamedModule {
    std::string folder;  // with its closing '/'
    std::string name;
};

// Named once at start-up by the layers that are one module.
std::vector<NamedModule>& NamedModules() {
    static std::vector<NamedModule> modules;
    return modules;
}

std::string_view FileStem(std::string_view path) {
    // Without a '/' the search gives npos, and npos + 1 is 0, so the whole path is kept. The cut
    // is at the first dot: "src/menu.main.cpp" gives "menu".
    const std::string_view stem = path.substr(path.find_last_of('/') + 1);
    return stem.substr(0, stem.find('.'));
}

}  // namespace

RuntimeError::RuntimeError(int number, RaisedAt where) : number_(number), where_(where) {}

const char* RuntimeError::what() const noexcept { return ErrorMessage(number_); }

void RaiseError(int number, const char* file, unsigned line) {
    throw RuntimeError(number, RaisedAt{file, line});
}

const char* ErrorMessage(int number) {
    switch (number) {
        case error::kIllegalFunctionCall: return "Illegal function call";
        case error::kOutOfMemory: return "Out of memory";
        case error::kSubscriptOutOfRange: return "Subscript out of range";
        case error::kDuplicateDefinition: return "Duplicate definition";
        case error::kOutOfStringSpace: return "Out of string space";
        case error::kBadFileNameOrNumber: return "Bad file name or number";
        case error::kFileNotFound: return "File not found";
        case error::kFileAlreadyOpen: return "File already open";
        case error::kDeviceIoError: return "Device I/O error";
        case error::kInputPastEndOfFile: return "Input past end of file";
        case error::kBadFileName: return "Bad file name";
        case error::kTooManyFiles: return "Too many files";
        case error::kDeviceUnavailable: return "Device unavailable";
        case error::kPermissionDenied: return "Permission denied";
        case error::kDiskNotReady: return "Disk not ready";
        case error::kDiskMediaError: return "Disk-media error";
        case error::kPathFileAccessError: return "Path/File access error";
        case error::kPathNotFound: return "Path not found";
        default: return "Unprintable error";
    }
}

void NameModule(const std::string& sourceFolder, const std::string& name) {
    // The closing '/' makes the prefix test in ModuleName stop at a folder boundary: "src/help/"
    // does not match "src/helper/a.cpp".
    const std::string folder = sourceFolder.ends_with('/') ? sourceFolder : sourceFolder + '/';
    std::vector<NamedModule>& modules = NamedModules();
    const auto named = std::ranges::find(modules, folder, &NamedModule::folder);
    if (named != modules.end()) {
        named->name = name;
    } else {
        modules.push_back({folder, name});
    }
}

std::string ModuleName(const RaisedAt& where) {
    const std::string_view path = where.file;
    std::string_view stem = FileStem(path);
    for (const NamedModule& module : NamedModules()) {
        // The loop does not stop at a match, so among nested folders the one named last wins, not
        // the longest.
        if (path.starts_with(module.folder)) stem = module.name;
    }
    std::string name;
    for (char c : stem) {
        if (std::isalnum(static_cast<unsigned char>(c))) name += static_cast<char>(std::toupper(c));
    }
    // Cuts long names and pads short ones with spaces: "key_map.cpp" loses its underscore and
    // becomes "KEYMAP" and two spaces.
    name.resize(kModuleNameLength, ' ');
    return name;
}

void ErrorTrapState::SetErrorTrap() {
    state_ = State::Idle;
    number_ = 0;
}

void ErrorTrapState::Enter(int number) noexcept {
    state_ = State::Running;
    number_ = number;
}

void ErrorTrapState::ResumeAt() noexcept {
    // Back to Idle rather than NoHandler, so the trap stays installed for the next error.
    state_ = State::Idle;
    number_ = 0;
}

}  // namespace quol
