// Numbered errors, the program-wide error trap and the ways the program ends.
#pragma once

#include <exception>
#include <string>

#include "runtime/exit_status.h"

namespace quol {

// The numbers of the errors the services raise.
namespace error {
inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kSubscriptOutOfRange = 9;
inline constexpr int kDuplicateDefinition = 10;
inline constexpr int kOutOfStringSpace = 14;
inline constexpr int kBadFileNameOrNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kInputPastEndOfFile = 62;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kDiskMediaError = 72;
inline constexpr int kPathFileAccessError = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace error

// Where an error was raised.
struct RaisedAt {
    const char* file = "";
    unsigned line = 0;
};

// A numbered error raised by the console, string, text-file and array services.
// It never returns to the raiser: it unwinds to the one trap in the main flow.
class RuntimeError : public std::exception {
public:
    RuntimeError(int number, RaisedAt where);
    int Number() const noexcept { return number_; }
    const RaisedAt& Where() const noexcept { return where_; }
    const char* what() const noexcept override;

private:
    int number_;
    RaisedAt where_;
};

// The caller's file and line come from compiler builtins, which every compiler
// we build with has (std::source_location is missing in one of them).
[[noreturn]] void RaiseError(int number, const char* file = __builtin_FILE(),
                             unsigned line = __builtin_LINE());

// Ends the program with an exit status (exit_status.h). Thrown, never trapped, so that every
// scope between the raiser and main() releases what it holds on the way out.
struct ProgramEnd {
    int status;
};

// The message of an error number, "Unprintable error" for numbers without one.
const char* ErrorMessage(int number);

// A layer that is one module names it for its source folder, as the compiler
// was given the folder's files: errors raised in them are reported in it.
// Naming a folder again renames it.
void NameModule(const std::string& sourceFolder, const std::string& name);
// Eight-character name of the module an error was raised in: the one named
// for its file's folder, else the file's stem in capitals.
std::string ModuleName(const RaisedAt& where);

// State of the one error trap: no handler, installed and idle, or running.
class ErrorTrapState {
public:
    void SetErrorTrap();
    bool Running() const noexcept { return state_ == State::Running; }
    // The number of the error being handled; 0 when none.
    int ErrorNumber() const noexcept { return number_; }
    // A trapped error: stores its number and marks the handler running.
    void Enter(int number) noexcept;
    // Leaves the handler: the error number becomes 0, the running mark is cleared.
    void ResumeAt() noexcept;

private:
    enum class State { NoHandler, Idle, Running };
    State state_ = State::NoHandler;
    int number_ = 0;
};

}  // namespace quol
