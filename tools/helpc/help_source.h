// The help source read into topics, settings and pieces of text, before any
// limit of the help file is checked.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "helpc/diagnostics.h"

namespace quol::helpc {

enum class HistoryMode : std::uint8_t { Skip = 0, Record = 1, AsPrevious = 2 };

// initial-link: a link number from 1, or one of these.
constexpr int kInitialLinkNone = 0;
constexpr int kInitialLinkFirst = -1;

struct TopicSettings {
    int left = 3;
    int top = 2;
    int width = 74;
    int height = 20;
    int frameStyle = 2;  // |FrameStyle|: 1-4 a line style, else the frame character in the low byte
    bool shadow = true;
    std::uint8_t frameColor = 0x1F;  // white on blue
    std::uint8_t textColor = 0x17;   // light grey on blue
    std::uint8_t linkColor = 0x1E;   // yellow on blue
    std::uint8_t focusColor = 0x70;  // black on light grey
    int initialLink = kInitialLinkFirst;
    bool overlay = false;
    bool continues = false;
    HistoryMode history = HistoryMode::Record;
};

// Text of a line, in code page 437.
struct TextPiece {
    std::string text;
};

struct LinkPiece {
    std::string text;      // code page 437
    std::uint8_t key = 0;  // upper case
    std::string target;    // a topic name, "next" or "back", as written
};

using LinePiece = std::variant<TextPiece, LinkPiece>;

struct SourceLine {
    int line = 0;
    std::vector<LinePiece> pieces;
};

struct SourceTopic {
    std::string name;
    int line = 0;
    TopicSettings settings;
    std::vector<SourceLine> lines;
};

struct SourceDocument {
    std::vector<SourceTopic> topics;
};

// The whole source; what is wrong goes to errors, each error on its line.
SourceDocument ParseHelpSource(const std::string& source, Diagnostics& errors);

// Topic names compare without regard to case.
std::string NameKey(const std::string& name);

}  // namespace quol::helpc
