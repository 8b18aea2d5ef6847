/*
 * Splits and decodes the small parts of a source line: words, numbers and UTF-8 characters. The
 * views returned point into the text passed in and stay valid only as long as it does. Numbers and
 * characters that are not well formed come back as nullopt.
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

// Removes spaces only; a tab at the end stays, unlike in TrimView.
std::string_view TrimRightView(std::string_view text) {
    const auto last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

WordList Words(std::string_view text) {
    WordList words;
    for (text = TrimView(text); !text.empty(); text = TrimView(text)) {
        const auto end = text.find_first_of(" \t");
        words.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end);
    }
    return words;
}

std::optional<int> ParseNumber(std::string_view text) {
    int base = 10;
    // Only 0x selects another base, so 010 is ten. A bare 0x leaves nothing to parse and is
    // refused.
    if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // from_chars accepts a minus sign and stops at the first bad character, hence the tests on the
    // sign and on the end: -5 and 12a both fail.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < 0 ||
        value > kLargestNumber) {
        return std::nullopt;
    }
    return value;
}

// The text must not be empty, as its first byte is read without a test.
std::optional<DecodedCharacter> DecodeUtf8(std::string_view text) {
    const auto lead = static_cast<std::uint8_t>(text[0]);
    std::size_t length = 0;
    char32_t codePoint = 0;
    if (lead < 0x80) return DecodedCharacter{lead, 1};
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (text.size() < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(text[i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        codePoint = codePoint << 6 | (next & 0x3F);
    }
    // Indexed by length: the bytes E0 80 80 give 0, below the 0x800 where three-byte forms start,
    // and are refused as overlong.
    constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < kShortest[length] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return std::nullopt;
    }
    return DecodedCharacter{codePoint, length};
}

// Unlike std::isalnum, the result does not depend on the locale.
bool IsAsciiAlphanumeric(std::uint8_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace quol::helpc
