#include "quolrhyme/report.h"

#include <cstdio>
#include <string_view>

#include "rhymes/rhyme_index.h"
#include "terminal/glyphs.h"

namespace quol::rhyme_command {
namespace {

constexpr char kReplacement = '?';

// The length of the UTF-8 character that starts at the position, or 0 when
// the bytes there are not one (or encode a control character).
std::size_t PrintableCharacterLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return lead >= 0x20 && lead != 0x7F ? 1 : 0;
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
    }
    const auto second = static_cast<unsigned char>(text[at + 1]);
    const bool c1Control = lead == 0xC2 && second < 0xA0;
    const bool overlong = (lead == 0xE0 && second < 0xA0) || (lead == 0xF0 && second < 0x90);
    const bool surrogateOrTooHigh =
        (lead == 0xED && second >= 0xA0) || (lead == 0xF4 && second >= 0x90);
    return c1Control || overlong || surrogateOrTooHigh ? 0 : length;
}

std::string Glyphs(const std::string& bytes, std::optional<std::size_t> width) {
    return Cp437ToUtf8(width ? bytes.substr(0, *width) : bytes);
}

// Cut to the width in characters; every character of PrintableText takes one cell here.
std::string CutPrintable(const std::string& text, std::optional<std::size_t> width) {
    if (!width) return text;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const bool starts = (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
        if (starts && characters++ == *width) return text.substr(0, at);
    }
    return text;
}

std::string GroupName(const FoundGroup& group) {
    std::string name = "group " + group.letters;
    if (!group.example.empty()) name += " as in " + group.example;
    return name;
}

std::string WhereItIs(const FoundGroup& group) {
    return std::string(RhymeTypeName(group.rhymeType)) + " rhyme (" + group.rhymeType +
           "), vowel " + group.vowelCode + ", " + GroupName(group) + ", file " + group.fileName;
}

std::string JsonStrings(const std::vector<std::string>& texts) {
    std::string json;
    for (const std::string& text : texts) {
        json += (json.empty() ? "" : ", ") + JsonString(Cp437ToUtf8(text));
    }
    return "[" + json + "]";
}

std::string JsonWordsOfLine(const std::string& line) { return JsonStrings(WordsOfLine(line)); }

std::string SeeAlsoLine(const FoundGroup& group) {
    std::string line = "Also, for many speakers: ";
    for (std::size_t i = 0; i < group.seeAlso.size(); ++i) {
        line += (i == 0 ? "" : ", ") + group.seeAlso[i];
    }
    return line;
}

}  // namespace

std::string PrintableText(const std::string& text) {
    std::string printable;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = PrintableCharacterLength(text, at);
        printable += length == 0 ? std::string(1, kReplacement) : text.substr(at, length);
        at += length == 0 ? 1 : length;
    }
    return printable;
}

std::string GroupAsText(const std::string& word, const FoundGroup& group,
                        std::optional<std::size_t> width) {
    std::string text =
        CutPrintable(PrintableText(word) + ": " + Cp437ToUtf8(WhereItIs(group)), width);
    text += '\n';
    for (const std::string& line : group.lines) text += Glyphs(line, width) + '\n';
    if (!group.seeAlso.empty()) text += Glyphs(SeeAlsoLine(group), width) + '\n';
    return text;
}

std::string JsonString(const std::string& text) {
    std::string json = "\"";
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (code < 0x20 || code == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", code);
            json += escape;
        } else {
            json += c;
        }
    }
    return json + "\"";
}

std::string GroupAsJson(const std::string& word, const FoundGroup& group) {
    std::string lines;  // one list of words a set, its continuing lines joined
    for (const std::string& set : SetsOfLines(group.lines)) {
        lines += (lines.empty() ? "" : ", ") + JsonWordsOfLine(set);
    }
    return "{\"word\": " + JsonString(PrintableText(word)) +
           ", \"rhyme_type\": " + group.rhymeType + ", \"vowel\": " + JsonString(group.vowelCode) +
           ", \"file\": " + JsonString(group.fileName) +
           ", \"group\": " + JsonString(Cp437ToUtf8(group.letters)) +
           ", \"example\": " + JsonString(Cp437ToUtf8(group.example)) + ", \"lines\": [" + lines +
           "], \"line\": " + std::to_string(group.set) +
           ", \"see_also\": " + JsonStrings(group.seeAlso) + "}";
}

std::string NotFoundMessage(const std::string& word, const std::vector<FoundGroup>& otherTypes,
                            const std::vector<std::string>& closeSpellings) {
    std::string message = PrintableText(word) + ": ";
    if (!otherTypes.empty()) {
        return message + "not of that rhyme type; it is a " + Cp437ToUtf8(WhereItIs(otherTypes[0]));
    }
    message += "not in the word lists";
    for (std::size_t i = 0; i < closeSpellings.size(); ++i) {
        message += (i == 0 ? "; close spellings: " : ", ") + Cp437ToUtf8(closeSpellings[i]);
    }
    return message;
}

}  // namespace quol::rhyme_command
