// What the help source's parsers share: their result type, and the words,
// and numbers they read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace quol::helpc {

// The message that says what is wrong with a stretch of the source.
struct SourceError {
    std::string message;
};

// What a parser read, or what was wrong.
template <class T>
class Parsed {
public:
    Parsed(T value) : result_(std::move(value)) {}
    Parsed(SourceError error) : result_(std::move(error)) {}

    bool Ok() const { return std::holds_alternative<T>(result_); }
    T& Value() { return std::get<T>(result_); }
    const SourceError& Error() const { return std::get<SourceError>(result_); }

private:
    std::variant<T, SourceError> result_;
};

// Without leading and trailing blanks and tabs.
std::string_view TrimView(std::string_view text);
// Without trailing blanks.
std::string_view TrimRightView(std::string_view text);

using WordList = std::vector<std::string_view>;
// The words between blanks and tabs.
WordList Words(std::string_view text);

// A decimal or 0x-prefixed hexadecimal number without sign, at most a million,
// so that no arithmetic on it can overflow.
std::optional<int> ParseNumber(std::string_view text);

bool IsAsciiAlphanumeric(std::uint8_t c);

}  // namespace quol::helpc
