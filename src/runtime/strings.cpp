/*
 * Changes, searches, builds and compares byte strings, counting positions from 1 where a caller
 * passes or receives one. Arguments out of range go through the small checks at the top, which all
 * raise the same error, while a count reaching past the end of a string is cut to what is there.
 * Only the functions that build a string from a count or from two strings check the length limit.
 */
#include "runtime/strings.h"

#include <algorithm>

#include "runtime/errors.h"

namespace quol {
namespace {

void RequireNotNegative(int n) {
    if (n < 0) RaiseError(error::kIllegalFunctionCall);
}

void RequireStringLength(std::size_t length) {
    if (length > kMaxStringLength) RaiseError(error::kIllegalFunctionCall);
}

void RequireCharacterCode(int code) {
    if (code < 0 || code > 255) RaiseError(error::kIllegalFunctionCall);
}

}  // namespace

// Only a to z change; bytes from 128 up, accented letters included, stay as they are.
std::string UpperCase(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

std::string LowerCase(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

std::string TrimRight(std::string s) {
    // With nothing but spaces the search gives npos, and adding 1 wraps to 0, so the whole string
    // is erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

std::string TrimLeft(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

std::string LeftPart(const std::string& s, int n) {
    // A negative count would turn into a huge size in the cast and return the whole string.
    RequireNotNegative(n);
    return s.substr(0, static_cast<std::size_t>(n));
}

std::string Substring(const std::string& s, int start, int n) {
    if (start < 1) RaiseError(error::kIllegalFunctionCall);
    RequireNotNegative(n);
    auto from = static_cast<std::size_t>(start - 1);
    // substr throws when its start lies past the end, so such a start yields an empty string here.
    if (from >= s.size()) return {};
    return s.substr(from, static_cast<std::size_t>(n));
}

int FindText(int start, const std::string& s, const std::string& t) {
    if (start < 1) RaiseError(error::kIllegalFunctionCall);
    auto from = static_cast<std::size_t>(start - 1);
    if (s.empty() || from >= s.size()) return 0;
    // Empty text is found at the start position itself, but only after the check above has put
    // that position inside s.
    if (t.empty()) return start;
    std::size_t found = s.find(t, from);
    return found == std::string::npos ? 0 : static_cast<int>(found) + 1;
}

int FindText(const std::string& s, const std::string& t) { return FindText(1, s, t); }

std::string CharFromCode(int code) {
    RequireCharacterCode(code);
    return std::string(1, static_cast<char>(code));
}

std::int16_t FirstCharCode(const std::string& text) {
    if (text.empty()) return -1;
    // Going through an unsigned byte keeps codes 128 to 255 positive, so 255 cannot be mistaken
    // for the -1 of an empty string.
    return static_cast<std::uint8_t>(text.front());
}

std::string Spaces(int n) { return RepeatChar(n, ' '); }

std::string RepeatChar(int n, int code) {
    RequireNotNegative(n);
    RequireCharacterCode(code);
    RequireStringLength(static_cast<std::size_t>(n));
    return std::string(static_cast<std::size_t>(n), static_cast<char>(code));
}

int CompareText(const std::string& a, const std::string& b) {
    // char_traits<char>::compare orders bytes as unsigned values.
    int order = a.compare(b);
    return (order > 0) - (order < 0);
}

void OverwriteSubstring(std::string& d, int start, int n, const std::string& s) {
    if (start < 1 || static_cast<std::size_t>(start) > d.size())
        RaiseError(error::kIllegalFunctionCall);
    RequireNotNegative(n);
    auto from = static_cast<std::size_t>(start - 1);
    // The length of d never changes: with d "ABCDE", start 4, n 5 and s "xyz", the count is min(5,
    // 3, 2) = 2 and d becomes "ABCxy".
    std::size_t count = std::min({static_cast<std::size_t>(n), s.size(), d.size() - from});
    d.replace(from, count, s, 0, count);
}

// The current length of d is the field width: longer text is cut to it, shorter text padded with
// spaces.
void StoreLeftJustified(std::string& d, const std::string& s) {
    std::string stored = s.substr(0, d.size());
    stored.resize(d.size(), ' ');
    d = std::move(stored);
}

std::string Concat(const std::string& a, const std::string& b) {
    RequireStringLength(a.size() + b.size());
    return a + b;
}

}  // namespace quol
