#include "quolrhyme/report.h"

#include <cstdio>
#include <string_view>

#include "rhymes/rhyme_index.h"
#include "terminal/glyphs.h"

namespace quol::rhyme_command {
namespace {

constexpr char kReplacement = '?';

bool IsControlCharacter(char32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
}

// The length of the UTF-8 character that starts at the position, or 0 when
// the bytes there are not one (or encode a control character).
std::size_t PrintableCharacterLength(std::string_view text, std::size_t at) {
    const Utf8Character character = DecodeUtf8(text.substr(at));
    const bool printable = character.kind == Utf8Character::Kind::Valid &&
                           !IsControlCharacter(character.codePoint);
    return printable ? character.length : 0;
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

std::string JsonWordsOfLine(const std::string& line) {
    std::string json = "[";
    for (const std::string& word : WordsOfLine(line)) {
        if (json.size() > 1) json += ", ";
        json += JsonString(Cp437ToUtf8(word));
    }
    return json + "]";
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
    std::string lines;
    for (const std::string& line : group.lines) {
        lines += (lines.empty() ? "" : ", ") + JsonWordsOfLine(line);
    }
    return "{\"word\": " + JsonString(PrintableText(word)) +
           ", \"rhyme_type\": " + group.rhymeType + ", \"vowel\": " + JsonString(group.vowelCode) +
           ", \"file\": " + JsonString(group.fileName) +
           ", \"group\": " + JsonString(Cp437ToUtf8(group.letters)) +
           ", \"example\": " + JsonString(Cp437ToUtf8(group.example)) + ", \"lines\": [" + lines +
           "], \"line\": " + std::to_string(group.line) + "}";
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
