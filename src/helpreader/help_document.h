// An open help document as the file says it: the help header, read once when
// the file is opened, and the topic loaded last, its header unpacked once and
// its tables read. What the viewer does with them is the viewer's own.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "helpreader/help_format.h"
#include "runtime/handle_files.h"

namespace quol {

// Status values of the reader; a positive Status is a file error number.
constexpr std::int16_t kStatusOk = 0;
constexpr std::int16_t kStatusNotHelpFile = -1;
constexpr std::int16_t kStatusTopicOutOfRange = -2;
constexpr std::int16_t kStatusBadTopicHeader = -4;

constexpr std::size_t kLineTableSize = kMaxLines + 2;
constexpr std::size_t kLinkArraySize = kMaxLinks + 2;

// Entry n (1 to LineCount + 1): 1-based position of line n's first stored byte
// in the topic's text, negative when the line is stored compressed. Entry
// LineCount + 1 is the end; later entries are 0; entry 0 is not used.
using LineTable = std::array<std::int16_t, kLineTableSize>;
// Entries 1 to LinkCount are the loaded topic's links; entry 0 is not used.
using LinkArray = std::array<LinkEntry, kLinkArraySize>;

struct HelpDocument {
    HelpHeader Header;
    Handle FileHandle = kNoHandle;
    bool operator==(const HelpDocument&) const = default;
};

struct TopicColours {
    std::int16_t frame = 0;
    std::int16_t text = 0;
    std::int16_t link = 0;
    std::int16_t focus = 0;
    bool operator==(const TopicColours&) const = default;
};

// The topic loaded last: its header as stored, which the accessors unpack,
// where its line text lies and that text, read once with the topic.
struct HelpTopic {
    std::int16_t Number = 0;  // the topic loaded: 1 for a number outside the document
    TopicHeader Header;
    std::int32_t TextBase = 0;  // file position of the topic's line text, minus 1
    // The line text as far as it arrived: shorter than the line table says
    // when the file ends early.
    std::string Text;

    // Where the file places the window; shadow: the frame style is negative.
    WindowBounds Window() const;
    int FrameStyle() const;
    TopicColours Colours() const;
    std::int16_t LineCount() const { return Setting(setting::kLineCount); }
    std::int16_t LinkCount() const { return Setting(setting::kLinkCount); }
    // Focused when the topic is entered afresh; 0 none.
    std::int16_t InitialLink() const { return Setting(setting::kInitialLink); }
    std::int16_t Overlay() const { return Setting(setting::kOverlay); }
    std::int16_t ContinuesToNext() const { return Setting(setting::kContinuesToNext); }
    std::int16_t HistoryMode() const { return Setting(setting::kHistoryMode); }
    bool operator==(const HelpTopic&) const = default;

private:
    std::int16_t Setting(std::size_t index) const { return Header.TopicSettings[index]; }
};

}  // namespace quol
