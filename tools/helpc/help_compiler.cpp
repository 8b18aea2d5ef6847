/*
 * Turns parsed topics into the records of a help file: stored lines, link entries, topic headers
 * and one table of link targets shared by the whole document. Names are numbered first, then
 * topics are compiled in order; lines come before their topic's header, which needs their counts.
 * Links add to the shared target table as they are met, so it is taken out after the last topic.
 * An error is added to the caller's list and work goes on, so one run can report many; the result
 * is fit for use only if that list is empty.
 */
#include "helpc/help_compiler.h"

#include <algorithm>
#include <map>
#include <optional>

#include "helpc/hex_text.h"
#include "runtime/screen.h"

namespace quol::helpc {
namespace {

// A link is wrapped in two colour codes, one before and one after its text, and a code is two
// bytes: the marker and the colour.
constexpr int kLinkCodeBytes = 4;
// Links share target entries: one a topic, one for next and one for back.
static_assert(kMaxTopics + 2 <= kMaxLinkTargets);
// Every shown line fits its window, so no topic can pass its text limit.
static_assert(kMaxLines * (kScreenColumns - 2) + kMaxLinks * kLinkCodeBytes <= kMaxTopicTextBytes);

// Every distinct target once, numbered from 1 in order of first use.
class TargetTable {
public:
    // Gives the number of a target, adding it when new. Targets 5, 2, 5 give 1, 2, 1. Numbers
    // start at 1, which leaves 0 free for a link whose target was not found.
    std::int16_t IndexOf(std::int16_t target) {
        const auto [entry, added] =
            indexes_.emplace(target, static_cast<std::int16_t>(targets_.size() + 1));
        if (added) targets_.push_back(target);
        return entry->second;
    }
    const std::vector<std::int16_t>& Targets() const { return targets_; }

private:
    // The two members move together: the target with number n is targets_[n - 1].
    std::map<std::int16_t, std::int16_t> indexes_;
    std::vector<std::int16_t> targets_;
};

class Compiler {
public:
    // All names are numbered before any line is compiled, so a link may point to a later topic. Of
    // two equal names emplace keeps the first; the parser has already reported the second.
    Compiler(const SourceDocument& source, Diagnostics& errors) : source_(source), errors_(errors) {
        for (std::size_t i = 0; i < source.topics.size(); ++i) {
            topicNumbers_.emplace(NameKey(source.topics[i].name), static_cast<std::int16_t>(i + 1));
        }
    }

    CompiledDocument Compile() {
        CompiledDocument document;
        if (source_.topics.size() > static_cast<std::size_t>(kMaxTopics)) {
            // The error goes to the first topic past the limit. The topics are still compiled, to
            // find their other errors.
            Error(source_.topics[kMaxTopics].line,
                  "more than " + WithThousands(kMaxTopics) + " topics");
        }
        for (std::size_t i = 0; i < source_.topics.size(); ++i) {
            document.topics.push_back(CompileTopic(static_cast<int>(i + 1)));
        }
        // Compiling the topics fills the table, so this copy must come after the loop.
        document.targets = targets_.Targets();
        return document;
    }

private:
    void Error(int line, std::string message) { errors_.push_back({line, std::move(message)}); }

    // Topic numbers start at 1, as in the file, while the vector starts at 0.
    const SourceTopic& Topic(int number) const { return source_.topics[number - 1]; }
    bool IsLastTopic(int number) const { return number == static_cast<int>(source_.topics.size()); }

    CompiledTopic CompileTopic(int number) {
        const SourceTopic& topic = Topic(number);
        CompiledTopic compiled;
        for (const SourceLine& line : topic.lines) {
            const int lineNumber = static_cast<int>(compiled.lines.size() + 1);
            // Testing for equality reports the excess once per topic, at the first line too many,
            // and not again for the lines after it.
            if (lineNumber == kMaxLines + 1) {
                Error(line.line, "topic '" + topic.name + "' has more than " +
                                     std::to_string(kMaxLines) + " lines");
            }
            compiled.lines.push_back(CompileLine(number, line, lineNumber, compiled.links));
        }
        // Both steps need the finished lines: the check compares the initial link with the number
        // of links, and the header stores both counts.
        CheckTopicSettings(number, compiled.links.size());
        compiled.header = TopicHeaderOf(topic.settings, compiled);
        return compiled;
    }

    // Builds the bytes of one line and, beside them, the visible column. Colour codes add bytes
    // but no columns: for 'See {the end|end} <here>.' the link gets column 4, and the line ends at
    // 19 columns and 23 bytes.
    StoredLine CompileLine(int topicNumber, const SourceLine& line, int lineNumber,
                           std::vector<LinkEntry>& links) {
        const TopicSettings& settings = Topic(topicNumber).settings;
        std::string shown;
        int column = 0;
        for (const auto& piece : line.pieces) {
            if (const auto* text = std::get_if<TextPiece>(&piece)) {
                shown += text->text;
                column += static_cast<int>(text->text.size());
                continue;
            }
            const auto& link = std::get<LinkPiece>(piece);
            // The column is still that of the link's first character here; it moves on after the
            // link has been recorded. Columns count from 0, lines from 1.
            AddLink(
                topicNumber, line.line,
                LinkEntry{static_cast<std::int16_t>(lineNumber), static_cast<std::int16_t>(column),
                          TargetIndex(topicNumber, line.line, link.target),
                          static_cast<std::uint8_t>(link.text.size()), link.key},
                links);
            // The second code goes back to the text colour, or the rest of the line would show in
            // the link colour.
            shown += std::string{kColourCode, static_cast<char>(settings.linkColor)} + link.text +
                     std::string{kColourCode, static_cast<char>(settings.textColor)};
            column += static_cast<int>(link.text.size());
        }
        if (column > settings.width) {
            Error(line.line, "the line is " + std::to_string(column) +
                                 " columns wide; the window has " + std::to_string(settings.width));
        }
        return StoreLine(line.line, shown);
    }

    void AddLink(int topicNumber, int sourceLine, const LinkEntry& link,
                 std::vector<LinkEntry>& links) {
        // The link is added even when there are too many, so the size passes the limit and the
        // error comes once per topic.
        if (links.size() == static_cast<std::size_t>(kMaxLinks)) {
            Error(sourceLine, "topic '" + Topic(topicNumber).name + "' has more than " +
                                  std::to_string(kMaxLinks) + " links");
        }
        links.push_back(link);
    }

    // Keeps the compressed form only if it is strictly shorter; on a tie the plain bytes are
    // stored. The length limit applies to the form chosen, not to the shown text.
    StoredLine StoreLine(int sourceLine, const std::string& shown) {
        std::string compressed = CompressLine(shown);
        StoredLine stored = compressed.size() < shown.size()
                                ? StoredLine{std::move(compressed), true}
                                : StoredLine{shown, false};
        if (stored.bytes.size() > static_cast<std::size_t>(kMaxStoredLineLength)) {
            Error(sourceLine, "the line takes " + std::to_string(stored.bytes.size()) +
                                  " bytes stored; at most " + std::to_string(kMaxStoredLineLength));
        }
        return stored;
    }

    std::int16_t TargetIndex(int topicNumber, int sourceLine, const std::string& target) {
        const auto value = TargetValue(topicNumber, sourceLine, target);
        // 0 marks a target that could not be resolved; TargetValue has already reported it.
        return value ? targets_.IndexOf(*value) : 0;
    }

    // Compares without regard to ASCII case, so END finds [end]. The words back and next are
    // tested first, and the parser refuses them as topic names, so they cannot hide a topic.
    std::optional<std::int16_t> TargetValue(int topicNumber, int sourceLine,
                                            const std::string& target) {
        const std::string key = NameKey(target);
        if (key == "back") return kTargetBack;
        if (key == "next") {
            if (IsLastTopic(topicNumber))
                Error(sourceLine, "'next' in the last topic has no topic to go to");
            return kTargetNextTopic;
        }
        const auto found = topicNumbers_.find(key);
        if (found == topicNumbers_.end()) {
            Error(sourceLine, "no topic named '" + target + "'");
            return std::nullopt;
        }
        return found->second;
    }

    // Holds the checks that a single setting line cannot settle: they need the whole window, the
    // number of links or the topic's place in the document.
    void CheckTopicSettings(int number, std::size_t linkCount) {
        const SourceTopic& topic = Topic(number);
        const TopicSettings& s = topic.settings;
        // WindowBounds takes top before left and height before width, the same order as Pack is
        // given below.
        if (!FitsScreen(WindowBounds{s.top, s.left, s.height, s.width, s.shadow})) {
            Error(topic.line, "the window of topic '" + topic.name + "' does not fit the " +
                                  std::to_string(kScreenColumns) + " x " +
                                  std::to_string(kScreenRows) + " screen with its frame" +
                                  (s.shadow ? " and shadow" : ""));
        }
        if (s.initialLink > static_cast<int>(linkCount)) {
            Error(topic.line, "initial-link " + std::to_string(s.initialLink) + " but topic '" +
                                  topic.name + "' has " + std::to_string(linkCount) + " links");
        }
        // Continuing needs a following topic, just as as-previous needs an earlier one.
        if (s.continues && IsLastTopic(number)) {
            Error(topic.line, "topic '" + topic.name + "' continues but is the last topic");
        }
        if (s.history == HistoryMode::AsPrevious && number == 1) {
            Error(topic.line, "history = as-previous in the first topic");
        }
    }

    // Puts two values into one 16-bit field, the vertical one in the high byte: top 5 and left 10
    // give 050A, height 6 and width 30 give 061E.
    static std::int16_t Pack(int high, int low) {
        return static_cast<std::int16_t>((high & 0xFF) << 8 | (low & 0xFF));
    }

    static TopicHeader TopicHeaderOf(const TopicSettings& s, const CompiledTopic& compiled) {
        TopicHeader header;
        header.WindowOrigin = Pack(s.top, s.left);
        header.WindowSize = Pack(s.height, s.width);
        // The sign carries the shadow: style 2 is stored as -2 with a shadow and as 2 without.
        header.FrameStyle = static_cast<std::int16_t>(s.shadow ? -s.frameStyle : s.frameStyle);
        auto& bytes = header.TopicSettings;
        bytes[setting::kFrameColor] = s.frameColor;
        bytes[setting::kTextColor] = s.textColor;
        bytes[setting::kLinkColor] = s.linkColor;
        bytes[setting::kFocusColor] = s.focusColor;
        bytes[setting::kLineCount] = static_cast<std::uint8_t>(compiled.lines.size());
        bytes[setting::kLinkCount] = static_cast<std::uint8_t>(compiled.links.size());
        // The 'first link' setting becomes 1 if the topic has links and 0 if it has none; an
        // explicit number is stored as given.
        bytes[setting::kInitialLink] = static_cast<std::uint8_t>(
            s.initialLink == kInitialLinkFirst ? std::min<std::size_t>(compiled.links.size(), 1)
                                               : static_cast<std::size_t>(s.initialLink));
        bytes[setting::kOverlay] = s.overlay ? 1 : 0;
        bytes[setting::kContinuesToNext] = s.continues ? 1 : 0;
        bytes[setting::kHistoryMode] = static_cast<std::uint8_t>(s.history);
        return header;
    }

    // Both are references to the caller's objects, which must outlive the compiler.
    const SourceDocument& source_;
    Diagnostics& errors_;
    std::map<std::string, std::int16_t> topicNumbers_;
    TargetTable targets_;
};

}  // namespace

CompiledDocument CompileHelp(const SourceDocument& source, Diagnostics& errors) {
    return Compiler(source, errors).Compile();
}

// Parse errors and compile errors go to the same list, parse errors first. A source with parse
// errors is compiled all the same.
CompiledDocument CompileHelpSource(const std::string& source, Diagnostics& errors) {
    return CompileHelp(ParseHelpSource(source, errors), errors);
}

}  // namespace quol::helpc
