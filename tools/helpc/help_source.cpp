/*
 * Reads a help source line by line into topics with settings, links and text. A small state
 * decides what a line means: settings before the first topic become defaults, a [name] line starts
 * a topic with a copy of them, and '---' switches that topic from settings to text. Errors are
 * recorded with their line number and reading goes on, so the document may be incomplete when
 * there are any. Name rules and the folding of case are here too, and the compiler uses the same
 * folding to match links to topics.
 */
#include "helpc/help_source.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "helpc/setting_parser.h"
#include "helpc/source_text.h"
#include "helpc/text_line_parser.h"

namespace quol::helpc {
namespace {

constexpr std::string_view kTextStart = "---";

// The lines are views into the source, which must outlive them. Blank lines are kept, so index + 1
// is the line number; a final newline adds no empty line. 'a\r\nb\n' gives a and b.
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

bool IsNameCharacter(char c) {
    return IsAsciiAlphanumeric(static_cast<std::uint8_t>(c)) || c == '-' || c == '_' || c == '.';
}

class SourceReader {
public:
    explicit SourceReader(Diagnostics& errors) : errors_(errors) {}

    SourceDocument Read(std::string_view source) {
        const auto lines = SplitLines(source);
        for (std::size_t i = 0; i < lines.size(); ++i) ReadLine(static_cast<int>(i + 1), lines[i]);
        // No header line follows the last topic, so it is finished here.
        FinishTopic();
        return std::move(document_);
    }

private:
    enum class Part { Defaults, Settings, Text };

    void Error(int line, std::string message) { errors_.push_back({line, std::move(message)}); }

    void ReadLine(int number, std::string_view line) {
        // The order of these tests matters. # and [ in the first column win even inside text, and
        // text is passed on before trimming, so its leading blanks survive.
        if (line.starts_with('#')) return;
        if (line.starts_with('[')) return StartTopic(number, line);
        if (part_ == Part::Text) return AddTextLine(number, line);
        const std::string_view trimmed = TrimView(line);
        if (trimmed.empty()) return;
        // Before the first topic '---' is not accepted and falls through to the error below;
        // inside text it is ordinary text.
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
        // Splits at the first '=', so later ones belong to the value. ReadLine has made sure that
        // there is one.
        const auto equals = line.find('=');
        const std::string_view key = TrimView(line.substr(0, equals));
        const auto words = Words(line.substr(equals + 1));
        if (words.empty()) return Error(number, "setting '" + std::string(key) + "' has no value");
        // Outside the defaults a topic has already been started, so back() is there to use.
        TopicSettings& settings =
            part_ == Part::Defaults ? defaults_ : document_.topics.back().settings;
        Parsed<TopicSettings> applied = ApplySetting(key, words, settings);
        // A refused setting is not assigned; its error is recorded and the next line is read.
        if (applied.Ok()) {
            settings = applied.Value();
        } else {
            Error(number, applied.Error().message);
        }
    }

    void StartTopic(int number, std::string_view line) {
        // Must come before the new topic is added and part_ is changed, because it looks at the
        // last topic and the current part.
        FinishTopic();
        const std::string_view header = TrimView(line);
        SourceTopic topic;
        topic.line = number;
        topic.settings = defaults_;
        // '[]' or a missing ']' leaves the name empty, which CheckName reports. The topic is added
        // anyway, so that the lines after it have a place to go.
        if (header.size() > 2 && header.ends_with(']'))
            topic.name = header.substr(1, header.size() - 2);
        CheckName(number, topic.name);
        document_.topics.push_back(std::move(topic));
        part_ = Part::Settings;
    }

    void CheckName(int number, const std::string& name) {
        if (name.empty() || !std::all_of(name.begin(), name.end(), IsNameCharacter)) {
            return Error(number,
                         "a topic line is [name], the name made of letters, digits, - _ and .");
        }
        const std::string key = NameKey(name);
        if (key == "next" || key == "back") {
            return Error(number, "'" + name + "' is a link target, not a topic name");
        }
        // The map keeps the first line of a name, so a third definition is also reported against
        // the first.
        const auto [first, added] = firstLineOfName_.emplace(key, number);
        if (!added) {
            Error(number, "topic '" + name + "' is already defined at line " +
                              std::to_string(first->second));
        }
    }

    void AddTextLine(int number, std::string_view raw) {
        ParsedLine parsed = ParseTextLine(raw);
        if (parsed.error) Error(number, parsed.error->message);
        // The pieces are kept even after an error, so the line still counts in its topic.
        document_.topics.back().lines.push_back(SourceLine{number, std::move(parsed.pieces)});
    }

    void FinishTopic() {
        if (document_.topics.empty()) return;
        SourceTopic& topic = document_.topics.back();
        // Still being in the settings part means that no '---' was seen. After that check,
        // trailing lines without pieces are dropped, such as blank lines before the next header;
        // those between text lines stay.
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
        // Changes ASCII letters only, whatever the locale: 'End' and 'END' both give 'end'.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

}  // namespace quol::helpc
