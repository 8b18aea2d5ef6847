/*
 * Turns the words of one setting into a changed copy of a topic's settings, or into a message
 * saying what was expected. ApplySetting finds the key in a table of functions, and the function
 * found reads the words with a small parser for its kind of value. Those parsers return nullopt
 * for whatever they do not accept; Assign turns that into the setting's message or stores the
 * value through a member pointer. Settings travel by value throughout, so a failed line cannot
 * leave a topic half changed.
 */
#include "helpc/setting_parser.h"

#include <array>
#include <map>
#include <optional>
#include <string>

#include "terminal/glyphs.h"

namespace quol::helpc {
namespace {

// Frame characters 0-4 would read as line styles or lose the shadow's sign.
constexpr int kLowestPlainFrameCharacter = 5;
// Lies just above the low byte: character 3 becomes 256 + 3 = 259, which is no line style, while
// its low byte is still 3.
constexpr int kFrameCharacterFlag = 256;

std::optional<bool> ParseYesNo(std::string_view word) {
    if (word == "yes") return true;
    if (word == "no") return false;
    return std::nullopt;
}

// A name's position in the list is its colour number, so the order must stay: blue is 1, yellow
// 14, white 15. Names match in lower case only.
std::optional<int> ColourNumber(std::string_view name) {
    static constexpr std::array<std::string_view, 16> kNames = {
        "black",    "blue",         "green",    "cyan",      "red",        "magenta",
        "brown",    "lightgray",    "darkgray", "lightblue", "lightgreen", "lightcyan",
        "lightred", "lightmagenta", "yellow",   "white"};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<int>(i);
    }
    return std::nullopt;
}

// Gives a text attribute: foreground in bits 0-3, background in bits 4-6, blinking in bit 7.
// "yellow on blue" is 1 << 4 | 14 = 0x1E, and with "blinking" 0x9E. A single word must be a
// number, which is taken as the whole attribute, so "blue" alone is refused.
std::optional<std::uint8_t> ParseColour(const WordList& words) {
    if (words.size() == 1) {
        const auto number = ParseNumber(words[0]);
        if (!number || *number > 255) return std::nullopt;
        return static_cast<std::uint8_t>(*number);
    }
    constexpr int kBackgrounds = 8;
    constexpr int kBlink = 0x80;
    if (words.size() < 3 || words.size() > 4 || words[1] != "on") return std::nullopt;
    if (words.size() == 4 && words[3] != "blinking") return std::nullopt;
    const auto foreground = ColourNumber(words[0]);
    const auto background = ColourNumber(words[2]);
    // Only colours 0-7 fit the three background bits; a bright one such as yellow, 14, would spill
    // into the blink bit.
    if (!foreground || !background || *background >= kBackgrounds) return std::nullopt;
    return static_cast<std::uint8_t>(*background << 4 | *foreground |
                                     (words.size() == 4 ? kBlink : 0));
}

// Gives a code page 437 code from 0 to 255. A number is tried first, so "5" means code 5 and not
// the digit; the digit is written as its code, 53 or 0x35.
std::optional<int> ParseFrameCharacter(std::string_view text) {
    if (const auto number = ParseNumber(text)) {
        // A number that is too large ends here and does not go on to be read as a character.
        if (*number > 255) return std::nullopt;
        return *number;
    }
    const Utf8Character decoded = DecodeUtf8(text);
    // The length check demands exactly one character, so "ab" is refused although its first
    // character decodes.
    if (decoded.kind != Utf8Character::Kind::Valid || decoded.length != text.size())
        return std::nullopt;
    const auto code = UnicodeToCp437(decoded.codePoint);
    if (!code) return std::nullopt;
    return *code;
}

// One word names a line style; a plain character needs "char" before it, as in "char 0xDB", so the
// two forms cannot be confused.
std::optional<int> ParseFrame(const WordList& words) {
    static const std::map<std::string_view, int> kStyles = {
        {"single", 1}, {"double", 2}, {"double-horizontal", 3}, {"double-vertical", 4}};
    if (words.size() == 1) {
        const auto style = kStyles.find(words[0]);
        if (style == kStyles.end()) return std::nullopt;
        return style->second;
    }
    if (words.size() != 2 || words[0] != "char") return std::nullopt;
    const auto character = ParseFrameCharacter(words[1]);
    if (!character) return std::nullopt;
    // Codes 0-4 are moved out of the line styles' range: "char 2" gives 258, while "double" gives
    // 2. Codes from 5 up stay as they are.
    return *character < kLowestPlainFrameCharacter ? *character + kFrameCharacterFlag : *character;
}

std::optional<int> ParseInitialLink(std::string_view word) {
    if (word == "first") return kInitialLinkFirst;
    if (word == "none") return kInitialLinkNone;
    const auto number = ParseNumber(word);
    // Refusing 0 keeps the number form apart from kInitialLinkNone, which has to be asked for by
    // name.
    if (!number || *number < 1) return std::nullopt;
    return number;
}

std::optional<HistoryMode> ParseHistory(std::string_view word) {
    if (word == "record") return HistoryMode::Record;
    if (word == "skip") return HistoryMode::Skip;
    if (word == "as-previous") return HistoryMode::AsPrevious;
    return std::nullopt;
}

// The settings with the field set to the parsed value, or the message that
// says what was expected.
template <class Field, class Value>
Parsed<TopicSettings> Assign(TopicSettings settings, Field TopicSettings::*field,
                             const std::optional<Value>& parsed, const char* expected) {
    // The caller's settings are untouched on failure, since this function works on its own copy.
    if (!parsed) return SourceError{expected};
    settings.*field = *parsed;
    return settings;
}

// No word or several words give an empty view, which none of the parsers used with it accept, so
// "shadow = yes no" ends in the setting's usual message.
std::string_view SingleWord(const WordList& words) { return words.size() == 1 ? words[0] : ""; }

// All four numbers are read before any is stored. Each may be anything ParseNumber accepts, from 0
// to 1,000,000; whether the window fits a screen is not looked at here.
Parsed<TopicSettings> ApplyWindow(const WordList& words, TopicSettings settings) {
    constexpr const char* kForm = "window needs four numbers: LEFT TOP WIDTH HEIGHT";
    if (words.size() != 4) return SourceError{kForm};
    std::array<int, 4> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto number = ParseNumber(words[i]);
        if (!number) return SourceError{kForm};
        values[i] = *number;
    }
    settings.left = values[0];
    settings.top = values[1];
    settings.width = values[2];
    settings.height = values[3];
    return settings;
}

constexpr const char* kColourForm =
    "a colour is FOREGROUND on BACKGROUND [blinking] or a number 0-255";

using SettingApplier = Parsed<TopicSettings> (*)(const WordList&, TopicSettings);

// The table is built on the first call and kept. Its keys are views of string literals, which live
// as long as the program. The lambdas must stay free of captures, or they would not convert to the
// plain function pointer in SettingApplier. A new setting needs an entry here and a field in
// TopicSettings.
const std::map<std::string_view, SettingApplier>& SettingAppliers() {
    using S = TopicSettings;
    static const std::map<std::string_view, SettingApplier> kAppliers = {
        {"window", ApplyWindow},
        {"frame",
         [](const WordList& w, S s) {
             return Assign(s, &S::frameStyle, ParseFrame(w),
                           "frame is single, double, double-horizontal, double-vertical or char C");
         }},
        {"shadow",
         [](const WordList& w, S s) {
             return Assign(s, &S::shadow, ParseYesNo(SingleWord(w)), "shadow is yes or no");
         }},
        {"overlay",
         [](const WordList& w, S s) {
             return Assign(s, &S::overlay, ParseYesNo(SingleWord(w)), "overlay is yes or no");
         }},
        {"continues",
         [](const WordList& w, S s) {
             return Assign(s, &S::continues, ParseYesNo(SingleWord(w)), "continues is yes or no");
         }},
        {"frame-color", [](const WordList& w,
                           S s) { return Assign(s, &S::frameColor, ParseColour(w), kColourForm); }},
        {"text-color", [](const WordList& w,
                          S s) { return Assign(s, &S::textColor, ParseColour(w), kColourForm); }},
        {"link-color", [](const WordList& w,
                          S s) { return Assign(s, &S::linkColor, ParseColour(w), kColourForm); }},
        {"focus-color", [](const WordList& w,
                           S s) { return Assign(s, &S::focusColor, ParseColour(w), kColourForm); }},
        {"initial-link",
         [](const WordList& w, S s) {
             return Assign(s, &S::initialLink, ParseInitialLink(SingleWord(w)),
                           "initial-link is a link number, first or none");
         }},
        {"history",
         [](const WordList& w, S s) {
             return Assign(s, &S::history, ParseHistory(SingleWord(w)),
                           "history is record, skip or as-previous");
         }},
    };
    return kAppliers;
}

}  // namespace

Parsed<TopicSettings> ApplySetting(std::string_view key, const WordList& words,
                                   TopicSettings settings) {
    // The key must match exactly, case included, and without blanks around it.
    const auto applier = SettingAppliers().find(key);
    if (applier == SettingAppliers().end()) {
        return SourceError{"unknown setting '" + std::string(key) + "'"};
    }
    return applier->second(words, settings);
}

}  // namespace quol::helpc
