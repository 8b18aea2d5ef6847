/*
 * Splits source text into trimmed words and reads numbers from it, without copying characters. The
 * views returned point into the caller's text, which must outlive them.
 */
#include "helpc/source_text.h"

#include <charconv>

namespace quol::helpc {
namespace {

constexpr int kLargestNumber = 1'000'000;

}  // namespace

std::string_view TrimView(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string_view TrimRightView(std::string_view text) {
    const auto last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

WordList Words(std::string_view text) {
    WordList words;
    for (text = TrimView(text); !text.empty(); text = TrimView(text)) {
        const auto end = text.find_first_of(" \t");
        words.push_back(text.substr(0, end));
        // Without this break the last word would reach remove_prefix with npos, which is
        // undefined.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end);
    }
    return words;
}

std::optional<int> ParseNumber(std::string_view text) {
    int base = 10;
    // The prefix is removed by hand because from_chars does not accept one. "0x1F" gives 31, and
    // "010" is decimal 10.
    if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Comparing the end refuses trailing characters, as in "12a"; a value too large for int comes
    // back as an error from from_chars.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < 0 ||
        value > kLargestNumber) {
        return std::nullopt;
    }
    return value;
}

// Fixed ASCII ranges, independent of the locale: bytes from 0x80 up, accented letters among them,
// give false.
bool IsAsciiAlphanumeric(std::uint8_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace quol::helpc
