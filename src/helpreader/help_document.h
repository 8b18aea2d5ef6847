// One open help document as the reader holds it: the file's help header, the
// loaded topic's header unpacked, the reader's result and where the topic's text lies.
#pragma once

#include <array>
#include <cstdint>

#include "helpreader/help_format.h"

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
    TopicHeader Topic;

    std::int16_t FileHandle = 0;
    std::int16_t Status = 0;
    std::int16_t TopicNumber = 0;
    std::int32_t TextBase = 0;  // file position of the topic's line text, minus 1

    // The loaded topic's header, unpacked.
    std::int16_t WindowTop = 0;
    std::int16_t WindowLeft = 0;
    std::int16_t WindowWidth = 0;
    std::int16_t WindowHeight = 0;
    std::int16_t FrameValue = 0;
    std::int16_t FrameColor = 0;
    std::int16_t TextColor = 0;
    std::int16_t LinkColor = 0;
    std::int16_t FocusColor = 0;
    std::int16_t LineCount = 0;
    std::int16_t LinkCount = 0;
    std::int16_t InitialLink = 0;  // focused when the topic is entered afresh; 0 none
    std::int16_t Overlay = 0;
    std::int16_t ContinuesToNext = 0;
    std::int16_t HistoryMode = 0;

    // The loaded topic's window, where the viewer shows it.
    WindowBounds Window() const {
        return {WindowTop, WindowLeft, WindowHeight, WindowWidth, FrameValue < 0};
    }

    bool operator==(const HelpDocument&) const = default;
};

}  // namespace quol
