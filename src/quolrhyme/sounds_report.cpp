/*
 * Formats what the sounds searches and the scheme reader found, as plain text or JSON, and returns
 * strings without writing them. The text forms of the searches start with HeadingText and group
 * results with ByCost. Their JSON forms start with HeadingJson, which leaves its object open, then
 * add a list from ListJson and close the object. The scheme functions handle one line a call and
 * keep nothing between calls. JsonString escapes but does not convert, so the strings given to it
 * must be UTF-8.
 */
#include "quolrhyme/sounds_report.h"

#include <cstdio>

#include "quolrhyme/report.h"

namespace quol::rhyme_command {
namespace {

using sounds::Difference;
using sounds::Phone;

// heading.word must point to a living word, and variant must be below the number of its
// pronunciations.
const sounds::Pronunciation& Own(const Heading& heading) {
    return heading.word->pronunciations[heading.variant];
}

std::string HeadingText(const Heading& heading, const std::string& what) {
    return sounds::PronunciationName(*heading.word, heading.variant) + ": " + what + "\n";
}

// The index counts from 0 but "variant" from 1, so the first pronunciation is written as 1. The
// caller must add the closing brace.
std::string HeadingJson(const Heading& heading) {
    return "{\"word\": " + JsonString(heading.word->word) +
           ", \"pronunciation\": " + JsonString(sounds::PhonesText(Own(heading).phones)) +
           ", \"variant\": " + std::to_string(heading.variant + 1);
}

// Results by cost, a line each: "cost 2: a, b, c".
template <typename Found, typename CostOf, typename NameOf>
std::string ByCost(const std::vector<Found>& found, CostOf costOf, NameOf nameOf) {
    std::string text;
    for (std::size_t i = 0; i < found.size(); ++i) {
        // Only neighbours are compared, so results of equal cost must stand together, or one cost
        // opens several lines. Costs 1, 1 and 3 for a, b and c give "cost 1: a, b" and "cost 3:
        // c".
        const bool opens = i == 0 || costOf(found[i]) != costOf(found[i - 1]);
        if (opens)
            text += (i == 0 ? "" : "\n") + ("cost " + std::to_string(costOf(found[i]))) + ":";
        // The first name follows the colon of its line, so it needs a blank and no comma.
        text += (opens ? " " : ", ") + nameOf(found[i]);
    }
    // A line feed is put before each cost but the first, so the last line is closed here. No
    // results give no line at all.
    return found.empty() ? text : text + "\n";
}

// A difference can have a phone on one side only; the other side is then null, without quotes.
std::string PhoneJson(const std::optional<Phone>& phone) {
    return phone ? JsonString(sounds::PhoneText(*phone)) : "null";
}

std::string DifferencesJson(const std::vector<Difference>& differences) {
    std::string json = "[";
    for (const Difference& d : differences) {
        if (json.size() > 1) json += ", ";
        json += "{\"ours\": " + PhoneJson(d.ours) + ", \"theirs\": " + PhoneJson(d.theirs) +
                ", \"cost\": " + std::to_string(d.cost) + "}";
    }
    return json + "]";
}

template <typename Found, typename ItemJson>
std::string ListJson(const std::vector<Found>& found, ItemJson itemJson) {
    std::string json = "[";
    // Until the first item is added json is just the bracket, which decides whether a comma is
    // due. Each item starts on a line of its own.
    for (const Found& each : found) json += (json.size() > 1 ? ",\n  " : "\n  ") + itemJson(each);
    // An empty list stays on one line as "[]".
    return json + (found.empty() ? "]" : "\n]");
}

// For fields where an empty string means that there is no value.
std::string NullOr(const std::string& text) { return text.empty() ? "null" : JsonString(text); }

std::string RhymeName(sounds::RhymeKind kind) {
    switch (kind) {
        case sounds::RhymeKind::Perfect: return "perfect";
        case sounds::RhymeKind::Near: return "near";
        case sounds::RhymeKind::None: break;
    }
    // None gives an empty name, which NullOr then writes as null.
    return {};
}

}  // namespace

std::string NearAsText(const Heading& heading, const std::vector<sounds::NearRhyme>& found) {
    // With nothing found ByCost adds nothing, so the heading alone gives the answer.
    return HeadingText(heading, found.empty() ? "no near rhyme" : "near rhymes") +
           ByCost(
               found, [](const sounds::NearRhyme& rhyme) { return rhyme.match.cost; },
               [](const sounds::NearRhyme& rhyme) { return std::string(rhyme.word); });
}

std::string NearAsJson(const Heading& heading, const std::vector<sounds::NearRhyme>& found) {
    return HeadingJson(heading) + ", \"near\": " +
           ListJson(found,
                    [](const sounds::NearRhyme& rhyme) {
                        return "{\"word\": " + JsonString(rhyme.word) +
                               ", \"cost\": " + std::to_string(rhyme.match.cost) +
                               ", \"syllables\": " + std::to_string(rhyme.pronunciation.syllables) +
                               ", \"pronunciation\": " +
                               JsonString(sounds::PhonesText(rhyme.pronunciation.phones)) +
                               ", \"differences\": " + DifferencesJson(rhyme.match.differences) +
                               "}";
                    }) +
           "}";
}

std::string TwoWordAsText(const Heading& heading, const std::vector<sounds::TwoWordRhyme>& found) {
    const std::string text =
        HeadingText(heading, found.empty() ? "no two-word rhyme" : "two-word rhymes");
    return text + ByCost(
                      found, [](const sounds::TwoWordRhyme& pair) { return pair.cost; },
                      [](const sounds::TwoWordRhyme& pair) {
                          return std::string(pair.first) + " " + std::string(pair.second);
                      });
}

// The list's key is "mosaic", like the field in Options, although the text form speaks of two-word
// rhymes.
std::string TwoWordAsJson(const Heading& heading, const std::vector<sounds::TwoWordRhyme>& found) {
    return HeadingJson(heading) + ", \"mosaic\": " +
           ListJson(found,
                    [](const sounds::TwoWordRhyme& pair) {
                        return "{\"words\": [" + JsonString(pair.first) + ", " +
                               JsonString(pair.second) +
                               "], \"cost\": " + std::to_string(pair.cost) +
                               ", \"differences\": " + DifferencesJson(pair.differences) + "}";
                    }) +
           "}";
}

std::string SchemeAsText(const sounds::SchemeLine& line, const std::string& text) {
    // A blank line stays blank, so the gaps between stanzas are kept. SchemeAsJson has no such
    // case and writes an object for a blank line too.
    if (line.blank) return "\n";
    // "-" stands for a line without a letter; "~" is added only to a letter.
    const std::string letter =
        line.letter.empty() ? "-"
                            : line.letter + (line.rhyme == sounds::RhymeKind::Near ? "~" : "");
    char counts[64];
    // The letter, the count and the mark take at least 4, 3 and 1 columns, so that lines align: B~
    // with 12 guessed syllables gives "B~    12?  ". snprintf stops at 63 characters, so a long
    // letter cannot overrun counts.
    std::snprintf(counts, sizeof counts, "%-4s %3d%c  ", letter.c_str(), line.syllables,
                  line.guessed ? '?' : ' ');
    return counts + (line.lastWord.empty() ? std::string("-") : line.lastWord) + "  " +
           PrintableText(text) + "\n";
}

std::string SchemeAsJson(std::size_t number, const sounds::SchemeLine& line,
                         const std::string& text) {
    // The letter goes out without "~"; "rhyme" tells a near rhyme from a perfect one instead.
    return "{\"line\": " + std::to_string(number) +
           ", \"text\": " + JsonString(PrintableText(text)) +
           ", \"last_word\": " + NullOr(line.lastWord) +
           ", \"syllables\": " + std::to_string(line.syllables) +
           ", \"syllables_guessed\": " + (line.guessed ? "true" : "false") +
           ", \"scheme\": " + NullOr(line.letter) +
           ", \"rhyme\": " + NullOr(RhymeName(line.rhyme)) + "}";
}

}  // namespace quol::rhyme_command
