/*
 * Turns a found group into readable text or one JSON object, and builds the message for a word
 * that was not found. GroupAsText puts WhereItIs above LinesAsText, while GroupAsJson cuts the
 * group's lines into sets with SetsOf. The group's words, letters and example stay in code page
 * 437 until Cp437ToUtf8 converts them near the end, and the typed word goes through PrintableText
 * instead. Converting a string twice would garble its non-ASCII letters, so it matters which
 * helpers take raw text.
 */
#include "quolrhyme/report.h"

#include <cstdio>
#include <string_view>

#include "rhymes/rhyme_index.h"
#include "terminal/glyphs.h"

namespace quol::rhyme_command {
namespace {

constexpr char kReplacement = '?';

bool IsControlCharacter(char32_t codePoint) {
    // The ranges are the C0 controls, then DEL with the C1 controls: U+009B is refused, U+00A0
    // passes.
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
}

// The length of the UTF-8 character that starts at the position, or 0 when
// the bytes there are not one (or encode a control character).
std::size_t PrintableCharacterLength(std::string_view text, std::size_t at) {
    const Utf8Character character = DecodeUtf8(text.substr(at));
    const bool printable =
        character.kind == Utf8Character::Kind::Valid && !IsControlCharacter(character.codePoint);
    return printable ? character.length : 0;
}

// The result is still in code page 437; the callers convert it.
std::string GroupName(const FoundGroup& group) {
    std::string name = "group " + group.letters;
    if (!group.example.empty()) name += " as in " + group.example;
    return name;
}

// ", parts 1-3 of 3" (an en dash) over the parts the file holds; nothing for a group of one part.
std::string PartsName(const FoundGroup& group) {
    if (group.parts.size() < 2) return {};
    std::vector<std::size_t> held;
    for (const GroupPart& part : group.parts) {
        if (!part.lines.empty()) held.push_back(part.number);
    }
    const std::string count = " of " + std::to_string(group.parts.size());
    // With fewer than two parts held there is no range to give, so the word's own part is named:
    // of two parts with only the second held, ", part 2 of 2". group.part is an index from 0,
    // number counts from 1.
    if (held.size() < 2) return ", part " + std::to_string(group.parts[group.part].number) + count;
    return ", parts " + std::to_string(held.front()) + "\u2013" + std::to_string(held.back()) +
           count;
}

// In UTF-8: the group's name and example come from the file, in code page 437.
std::string WhereItIs(const FoundGroup& group) {
    return std::string(RhymeTypeName(group.rhymeType)) + " rhyme (" +
           RhymeTypeDigit(group.rhymeType) + "), vowel " + group.vowelCode + ", " +
           Cp437ToUtf8(GroupName(group)) + PartsName(group) + ", file " + group.fileName;
}

// "rhymes:" and the word's own set, then the group's other lines.
std::string LinesAsText(const std::string& word, const FoundGroup& group) {
    std::string text;
    if (PerfectRhymes(group, word).empty()) {
        text += "rhymes: none; the lines below share its vowel and consonant\n";
    } else {
        // The set is one unbroken run of rows, so the loop can stop at the first row it does not
        // hold.
        for (std::size_t row = group.rhymes.first; group.rhymes.Holds(row); ++row) {
            const std::string lead = row == group.rhymes.first ? "rhymes: " : "";
            text += Cp437ToUtf8(lead + group.lines[row]) + '\n';
        }
    }
    // Rows of the word's own set are left out here in both cases, so after "rhymes: none" they are
    // not shown at all.
    for (std::size_t row = 0; row < group.lines.size(); ++row) {
        if (!group.rhymes.Holds(row)) text += Cp437ToUtf8(group.lines[row]) + '\n';
    }
    return text;
}

// Takes items in code page 437; text already in UTF-8 would be converted a second time.
std::string JsonList(const std::vector<std::string>& items) {
    std::string json = "[";
    for (const std::string& item : items) {
        // json holds just the bracket before the first item, so its size tells whether a comma is
        // due.
        if (json.size() > 1) json += ", ";
        json += JsonString(Cp437ToUtf8(item));
    }
    return json + "]";
}

std::string SeeAlsoLine(const FoundGroup& group) {
    std::string line = "Also, for many speakers: ";
    for (std::size_t i = 0; i < group.seeAlso.size(); ++i) {
        line += (i == 0 ? "" : ", ") + group.seeAlso[i];
    }
    return line;
}

// The words of the rows of one set.
std::vector<std::string> WordsOfSet(const FoundGroup& group, const LineSpan& set) {
    std::vector<std::string> words;
    for (std::size_t row = set.first; row < set.first + set.count; ++row) {
        const std::vector<std::string> ofRow = WordsOfLine(group.lines[row]);
        words.insert(words.end(), ofRow.begin(), ofRow.end());
    }
    return words;
}

}  // namespace

std::string PrintableText(const std::string& text) {
    std::string printable;
    for (std::size_t at = 0; at < text.size();) {
        // A refused byte is stepped over alone, so reading picks up again at the next good
        // character. U+0085, the bytes C2 85, becomes two '?': the first byte fails as the start
        // of a control character, the second as a stray byte.
        const std::size_t length = PrintableCharacterLength(text, at);
        printable += length == 0 ? std::string(1, kReplacement) : text.substr(at, length);
        at += length == 0 ? 1 : length;
    }
    return printable;
}

std::string GroupAsText(const std::string& word, const FoundGroup& group) {
    std::string text =
        PrintableText(word) + ": " + WhereItIs(group) + '\n' + LinesAsText(word, group);
    if (!group.seeAlso.empty()) text += Cp437ToUtf8(SeeAlsoLine(group)) + '\n';
    return text;
}

// Bytes from 0x80 up pass unchanged, so the text must already be UTF-8 for the JSON to be valid.
std::string JsonString(std::string_view text) {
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
    std::size_t line = 0;
    const std::vector<LineSpan> sets = SetsOf(group.lines);
    for (std::size_t i = 0; i < sets.size(); ++i) {
        // "line" is the index, from 0, of the set that starts where the word's own set does: with
        // sets starting at rows 0, 2 and 3 and rhymes.first at 2, it is 1. It stays 0 when no set
        // starts there.
        if (sets[i].first == group.rhymes.first) line = i;
        lines += (lines.empty() ? "" : ", ") + JsonList(WordsOfSet(group, sets[i]));
    }
    std::vector<std::string> parts;
    for (const GroupPart& part : group.parts) {
        // A part without lines is left out, so this list can be shorter than group.parts.
        if (!part.lines.empty()) parts.push_back(part.letters);
    }
    // Taken once, so that "rhymes" and "perfect" cannot disagree.
    const std::vector<std::string> rhymes = PerfectRhymes(group, word);
    return "{\"word\": " + JsonString(PrintableText(word)) +
           ", \"rhyme_type\": " + RhymeTypeDigit(group.rhymeType) +
           ", \"vowel\": " + JsonString(group.vowelCode) +
           ", \"file\": " + JsonString(group.fileName) +
           ", \"group\": " + JsonString(Cp437ToUtf8(group.letters)) +
           ", \"example\": " + JsonString(Cp437ToUtf8(group.example)) +
           ", \"parts\": " + JsonList(parts) + ", \"lines\": [" + lines +
           "], \"line\": " + std::to_string(line) + ", \"rhymes\": " + JsonList(rhymes) +
           ", \"perfect\": " + (rhymes.empty() ? "false" : "true") +
           ", \"see_also\": " + JsonList(group.seeAlso) + "}";
}

std::string NotFoundMessage(const std::string& word, const std::vector<FoundGroup>& otherTypes,
                            const std::vector<std::string>& closeSpellings) {
    std::string message = PrintableText(word) + ": ";
    if (!otherTypes.empty()) {
        // Only the first of the other places is named, and close spellings are not given, since
        // the word itself is in the lists.
        return message + "not of that rhyme type; it is a " + WhereItIs(otherTypes[0]);
    }
    message += "not in the word lists";
    for (std::size_t i = 0; i < closeSpellings.size(); ++i) {
        message += (i == 0 ? "; close spellings: " : ", ") + Cp437ToUtf8(closeSpellings[i]);
    }
    return message;
}

}  // namespace quol::rhyme_command
