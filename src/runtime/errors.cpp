#include "runtime/errors.h"

#include <cctype>
#include <string_view>

namespace quol {

RuntimeError::RuntimeError(int number, RaisedAt where)
    : number_(number), where_(where) {}

const char* RuntimeError::what() const noexcept { return ErrorMessage(number_); }

void RaiseError(int number, const char* file, unsigned line) {
    throw RuntimeError(number, RaisedAt{file, line});
}

const char* ErrorMessage(int number) {
    switch (number) {
        case 5: return "Illegal function call";
        case 7: return "Out of memory";
        case 9: return "Subscript out of range";
        case 10: return "Duplicate definition";
        case 14: return "Out of string space";
        case 52: return "Bad file name or number";
        case 53: return "File not found";
        case 55: return "File already open";
        case 57: return "Device I/O error";
        case 62: return "Input past end of file";
        case 64: return "Bad file name";
        case 67: return "Too many files";
        case 68: return "Device unavailable";
        case 70: return "Permission denied";
        case 71: return "Disk not ready";
        case 72: return "Disk-media error";
        case 75: return "Path/File access error";
        case 76: return "Path not found";
        default: return "Unprintable error";
    }
}

std::string ModuleName(const RaisedAt& where) {
    std::string_view path = where.file;
    // The application layer is the one main module.
    if (path.find("/app/") != std::string_view::npos) return "QUOLVANT";
    std::string_view stem = path.substr(path.find_last_of('/') + 1);
    stem = stem.substr(0, stem.find('.'));
    std::string name;
    for (char c : stem) {
        if (std::isalnum(static_cast<unsigned char>(c))) name += static_cast<char>(std::toupper(c));
    }
    name.resize(8, ' ');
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
    state_ = State::Idle;
    number_ = 0;
}

}  // namespace quol
