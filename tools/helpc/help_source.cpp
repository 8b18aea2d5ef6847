#include "helpc/help_source.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <optional>
#include <string_view>

#include "helpc/hex_text.h"
#include "helpreader/help_format.h"
#include "terminal/glyphs.h"

namespace quol::helpc {
namespace {

constexpr std::string_view kTextStart = "---";
constexpr std::string_view kEscapable = "\\{}|[#";
// Frame characters 0-4 would read as line styles or lose the shadow's sign.
constexpr int kLowestPlainFrameCharacter = 5;
constexpr int kFrameCharacterFlag = 256;
// Larger numbers are refused before any arithmetic on them could overflow.
constexpr int kLargestNumber = 1'000'000;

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

std::vector<std::string_view> SplitLines(std::string_view source) {
    std::vector<std::string_view> lines;
    while (!source.empty()) {
        const auto end = source.find('\n');
        std::string_view line = source.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        source.remove_prefix(end + 1);
    }
    return lines;
}

using WordList = std::vector<std::string_view>;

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

// A decimal or 0x-prefixed hexadecimal number without sign.
std::optional<int> ParseNumber(std::string_view text) {
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < 0 ||
        value > kLargestNumber) {
        return std::nullopt;
    }
    return value;
}

struct DecodedCharacter {
    char32_t codePoint;
    std::size_t length;
};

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
    constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < kShortest[length] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return std::nullopt;
    }
    return DecodedCharacter{codePoint, length};
}

// ---- settings ----

std::optional<bool> ParseYesNo(std::string_view word) {
    if (word == "yes") return true;
    if (word == "no") return false;
    return std::nullopt;
}

std::optional<int> ColourNumber(std::string_view name) {
    static constexpr std::array<std::string_view, 16> kNames = {
        "black",    "blue",      "green",      "cyan",      "red",          "magenta",
        "brown",    "lightgray", "darkgray",   "lightblue", "lightgreen",   "lightcyan",
        "lightred", "lightmagenta", "yellow",  "white"};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<int>(i);
    }
    return std::nullopt;
}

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
    if (!foreground || !background || *background >= kBackgrounds) return std::nullopt;
    return static_cast<std::uint8_t>(*background << 4 | *foreground | (words.size() == 4 ? kBlink : 0));
}

std::optional<int> ParseFrameCharacter(std::string_view text) {
    if (const auto number = ParseNumber(text)) {
        if (*number > 255) return std::nullopt;
        return *number;
    }
    const auto decoded = DecodeUtf8(text);
    if (!decoded || decoded->length != text.size()) return std::nullopt;
    const auto code = UnicodeToCp437(decoded->codePoint);
    if (!code) return std::nullopt;
    return *code;
}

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
    return *character < kLowestPlainFrameCharacter ? *character + kFrameCharacterFlag : *character;
}

std::optional<int> ParseInitialLink(std::string_view word) {
    if (word == "first") return kInitialLinkFirst;
    if (word == "none") return kInitialLinkNone;
    const auto number = ParseNumber(word);
    if (!number || *number < 1) return std::nullopt;
    return number;
}

std::optional<HistoryMode> ParseHistory(std::string_view word) {
    if (word == "record") return HistoryMode::Record;
    if (word == "skip") return HistoryMode::Skip;
    if (word == "as-previous") return HistoryMode::AsPrevious;
    return std::nullopt;
}

// Stores a parsed value, or returns the message that says what was expected.
template <class Field, class Parsed>
std::string Assign(Field& field, const std::optional<Parsed>& parsed, const char* expected) {
    if (!parsed) return expected;
    field = *parsed;
    return {};
}

std::string_view SingleWord(const WordList& words) { return words.size() == 1 ? words[0] : ""; }

std::string ApplyWindow(const WordList& words, TopicSettings& settings) {
    constexpr const char* kForm = "window needs four numbers: LEFT TOP WIDTH HEIGHT";
    if (words.size() != 4) return kForm;
    std::array<int, 4> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto number = ParseNumber(words[i]);
        if (!number) return kForm;
        values[i] = *number;
    }
    settings.left = values[0];
    settings.top = values[1];
    settings.width = values[2];
    settings.height = values[3];
    return {};
}

constexpr const char* kColourForm =
    "a colour is FOREGROUND on BACKGROUND [blinking] or a number 0-255";

using SettingApplier = std::string (*)(const WordList&, TopicSettings&);

const std::map<std::string_view, SettingApplier>& SettingAppliers() {
    static const std::map<std::string_view, SettingApplier> kAppliers = {
        {"window", ApplyWindow},
        {"frame",
         [](const WordList& w, TopicSettings& s) {
             return Assign(s.frameStyle, ParseFrame(w),
                           "frame is single, double, double-horizontal, double-vertical or char C");
         }},
        {"shadow",
         [](const WordList& w, TopicSettings& s) {
             return Assign(s.shadow, ParseYesNo(SingleWord(w)), "shadow is yes or no");
         }},
        {"overlay",
         [](const WordList& w, TopicSettings& s) {
             return Assign(s.overlay, ParseYesNo(SingleWord(w)), "overlay is yes or no");
         }},
        {"continues",
         [](const WordList& w, TopicSettings& s) {
             return Assign(s.continues, ParseYesNo(SingleWord(w)), "continues is yes or no");
         }},
        {"frame-color",
         [](const WordList& w, TopicSettings& s) { return Assign(s.frameColor, ParseColour(w), kColourForm); }},
        {"text-color",
         [](const WordList& w, TopicSettings& s) { return Assign(s.textColor, ParseColour(w), kColourForm); }},
        {"link-color",
         [](const WordList& w, TopicSettings& s) { return Assign(s.linkColor, ParseColour(w), kColourForm); }},
        {"focus-color",
         [](const WordList& w, TopicSettings& s) { return Assign(s.focusColor, ParseColour(w), kColourForm); }},
        {"initial-link",
         [](const WordList& w, TopicSettings& s) {
             return Assign(s.initialLink, ParseInitialLink(SingleWord(w)),
                           "initial-link is a link number, first or none");
         }},
        {"history",
         [](const WordList& w, TopicSettings& s) {
             return Assign(s.history, ParseHistory(SingleWord(w)),
                           "history is record, skip or as-previous");
         }},
    };
    return kAppliers;
}

// Applies one setting; returns an error message, empty when the value was good.
std::string ApplySetting(std::string_view key, const WordList& words, TopicSettings& settings) {
    const auto applier = SettingAppliers().find(key);
    if (applier == SettingAppliers().end()) return "unknown setting '" + std::string(key) + "'";
    return applier->second(words, settings);
}

// ---- text lines ----

struct Token {
    enum class Kind { Byte, Open, Close, Bar, End };
    Kind kind = Kind::End;
    std::uint8_t byte = 0;
};

// Turns a text line into code page 437 bytes and the link syntax's delimiters.
class TokenReader {
public:
    explicit TokenReader(std::string_view text) : text_(text) {}

    // Returns an error message, empty when token holds the next token.
    std::string Next(Token& token) {
        token = {};
        if (at_ == text_.size()) return {};
        const char c = text_[at_];
        switch (c) {
            case '{': return Delimiter(Token::Kind::Open, token);
            case '}': return Delimiter(Token::Kind::Close, token);
            case '|': return Delimiter(Token::Kind::Bar, token);
            case '\\': return Escape(token);
            case '\t': return "tab character; use spaces";
            default: return Character(token);
        }
    }

private:
    std::string Delimiter(Token::Kind kind, Token& token) {
        token.kind = kind;
        ++at_;
        return {};
    }

    std::string Escape(Token& token) {
        if (at_ + 1 == text_.size()) return "a backslash at the end of a line escapes nothing";
        const char next = text_[at_ + 1];
        if (kEscapable.find(next) != std::string_view::npos) {
            at_ += 2;
            return Byte(static_cast<std::uint8_t>(next), token);
        }
        if (next != 'x') return "unknown escape '\\" + std::string(1, next) + "'";
        const std::string_view digits = text_.substr(at_ + 2, 2);
        int value = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
        if (digits.size() != 2 || error != std::errc{} || end != digits.data() + 2) {
            return "\\x needs two hexadecimal digits";
        }
        if (value == 0) return "\\x00 is the colour code byte and cannot be written";
        at_ += 4;
        return Byte(static_cast<std::uint8_t>(value), token);
    }

    std::string Character(Token& token) {
        const auto decoded = DecodeUtf8(text_.substr(at_));
        if (!decoded) return "the line is not valid UTF-8";
        const char32_t c = decoded->codePoint;
        if (c < 0x20 || c == 0x7F) {
            return "control character 0x" + Hex(c, 2) + " in the text";
        }
        const auto code = c < 0x7F ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(c))
                                   : UnicodeToCp437(c);
        if (!code) return "character U+" + Hex(c, 4) + " is not in code page 437";
        at_ += decoded->length;
        return Byte(*code, token);
    }

    static std::string Byte(std::uint8_t byte, Token& token) {
        token.kind = Token::Kind::Byte;
        token.byte = byte;
        return {};
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

bool IsAsciiAlphanumeric(std::uint8_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::uint8_t UpperCaseKey(std::uint8_t c) {
    return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}

std::string LinkKey(const std::vector<std::string>& fields, std::uint8_t& key) {
    if (fields.size() == 2) {
        const std::string& text = fields[0];
        const auto found = std::find_if(text.begin(), text.end(), [](char c) {
            return IsAsciiAlphanumeric(static_cast<std::uint8_t>(c));
        });
        if (found == text.end()) return "the link text has no letter or digit for a hot key; give one";
        key = UpperCaseKey(static_cast<std::uint8_t>(*found));
        return {};
    }
    const std::string_view written = TrimView(fields[1]);
    if (written.size() != 1) return "a hot key is one character";
    key = UpperCaseKey(static_cast<std::uint8_t>(written[0]));
    if (key < kLowestLinkKey || key > kHighestLinkKey) {
        return "hot key '" + std::string(written) + "' is not a letter, a digit or one of : ; < = > ? @";
    }
    return {};
}

std::string MakeLink(const std::vector<std::string>& fields, LinkPiece& link) {
    if (fields.size() < 2 || fields.size() > 3) return "a link is {text|target} or {text|K|target}";
    if (fields[0].empty()) return "a link needs some text";
    link.text = fields[0];
    link.target = std::string(TrimView(fields.back()));
    if (link.target.empty()) return "a link needs a target";
    return LinkKey(fields, link.key);
}

std::string ReadLink(TokenReader& reader, LinkPiece& link) {
    std::vector<std::string> fields(1);
    for (;;) {
        Token token;
        if (std::string error = reader.Next(token); !error.empty()) return error;
        switch (token.kind) {
            case Token::Kind::End: return "the link is not closed with '}'";
            case Token::Kind::Open: return "'{' inside a link; write \\{ for the character";
            case Token::Kind::Bar: fields.emplace_back(); break;
            case Token::Kind::Byte: fields.back() += static_cast<char>(token.byte); break;
            case Token::Kind::Close: return MakeLink(fields, link);
        }
    }
}

std::string ReadTextLine(std::string_view raw, SourceLine& line) {
    TokenReader reader(TrimRightView(raw));
    std::string text;
    const auto flushText = [&] {
        if (!text.empty()) line.pieces.emplace_back(TextPiece{std::move(text)});
        text.clear();
    };
    for (;;) {
        Token token;
        if (std::string error = reader.Next(token); !error.empty()) return error;
        switch (token.kind) {
            case Token::Kind::End: flushText(); return {};
            case Token::Kind::Byte: text += static_cast<char>(token.byte); break;
            case Token::Kind::Bar: text += '|'; break;
            case Token::Kind::Close: return "'}' outside a link; write \\} for the character";
            case Token::Kind::Open: {
                flushText();
                LinkPiece link;
                if (std::string error = ReadLink(reader, link); !error.empty()) return error;
                line.pieces.emplace_back(std::move(link));
                break;
            }
        }
    }
}

// ---- the file ----

bool IsNameCharacter(char c) {
    return IsAsciiAlphanumeric(static_cast<std::uint8_t>(c)) || c == '-' || c == '_' || c == '.';
}

class SourceReader {
public:
    explicit SourceReader(Diagnostics& errors) : errors_(errors) {}

    SourceDocument Read(std::string_view source) {
        const auto lines = SplitLines(source);
        for (std::size_t i = 0; i < lines.size(); ++i) ReadLine(static_cast<int>(i + 1), lines[i]);
        FinishTopic();
        return std::move(document_);
    }

private:
    enum class Part { Defaults, Settings, Text };

    void Error(int line, std::string message) { errors_.push_back({line, std::move(message)}); }

    void ReadLine(int number, std::string_view line) {
        if (line.starts_with('#')) return;
        if (line.starts_with('[')) return StartTopic(number, line);
        if (part_ == Part::Text) return AddTextLine(number, line);
        const std::string_view trimmed = TrimView(line);
        if (trimmed.empty()) return;
        if (trimmed == kTextStart && part_ == Part::Settings) {
            part_ = Part::Text;
            return;
        }
        if (trimmed.find('=') == std::string_view::npos) {
            return Error(number, part_ == Part::Defaults
                                     ? "expected 'key = value', a [topic] line or a comment"
                                     : "expected 'key = value' or '---'");
        }
        ReadSetting(number, trimmed);
    }

    void ReadSetting(int number, std::string_view line) {
        const auto equals = line.find('=');
        const std::string_view key = TrimView(line.substr(0, equals));
        const auto words = Words(line.substr(equals + 1));
        if (words.empty()) return Error(number, "setting '" + std::string(key) + "' has no value");
        TopicSettings& settings = part_ == Part::Defaults ? defaults_ : document_.topics.back().settings;
        if (std::string error = ApplySetting(key, words, settings); !error.empty()) {
            Error(number, std::move(error));
        }
    }

    void StartTopic(int number, std::string_view line) {
        FinishTopic();
        const std::string_view header = TrimView(line);
        SourceTopic topic;
        topic.line = number;
        topic.settings = defaults_;
        if (header.size() > 2 && header.ends_with(']')) topic.name = header.substr(1, header.size() - 2);
        CheckName(number, topic.name);
        document_.topics.push_back(std::move(topic));
        part_ = Part::Settings;
    }

    void CheckName(int number, const std::string& name) {
        if (name.empty() || !std::all_of(name.begin(), name.end(), IsNameCharacter)) {
            return Error(number, "a topic line is [name], the name made of letters, digits, - _ and .");
        }
        const std::string key = NameKey(name);
        if (key == "next" || key == "back") {
            return Error(number, "'" + name + "' is a link target, not a topic name");
        }
        const auto [first, added] = firstLineOfName_.emplace(key, number);
        if (!added) {
            Error(number, "topic '" + name + "' is already defined at line " +
                              std::to_string(first->second));
        }
    }

    void AddTextLine(int number, std::string_view raw) {
        SourceLine line;
        line.line = number;
        if (std::string error = ReadTextLine(raw, line); !error.empty()) Error(number, std::move(error));
        document_.topics.back().lines.push_back(std::move(line));
    }

    void FinishTopic() {
        if (document_.topics.empty()) return;
        SourceTopic& topic = document_.topics.back();
        if (part_ == Part::Settings) {
            Error(topic.line, "topic '" + topic.name + "' has no '---' line before its text");
        }
        while (!topic.lines.empty() && topic.lines.back().pieces.empty()) topic.lines.pop_back();
    }

    Diagnostics& errors_;
    SourceDocument document_;
    TopicSettings defaults_;
    Part part_ = Part::Defaults;
    std::map<std::string, int> firstLineOfName_;
};

}  // namespace

SourceDocument ParseHelpSource(const std::string& source, Diagnostics& errors) {
    return SourceReader(errors).Read(source);
}

std::string NameKey(const std::string& name) {
    std::string key = name;
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

}  // namespace quol::helpc
