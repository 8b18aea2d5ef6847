// The help file format, for the reader, the viewer and the tools that write and
// dump it: the records as stored (every number little-endian, every position an
// absolute byte offset from the start of the whole file), the line codec, the
// colour code, the link target table and the bounds of a topic window.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "runtime/handle_files.h"

namespace quol {

// The trailer: the last 188 bytes of a file whose help data follow other data.
constexpr std::size_t kTrailerSize = 188;
constexpr std::uint16_t kTrailerSignature = 0xFCFB;
constexpr std::uint16_t kHelpSignature = 0xFDFC;
// The version written, and the lowest one read.
constexpr std::int32_t kFormatVersion = 200;

// One-byte counts and 16-bit line positions bound what a topic holds.
constexpr int kMaxLines = 255;
constexpr int kMaxLinks = 255;
constexpr int kMaxStoredLineLength = 255;
constexpr int kMaxTopicTextBytes = 32766;
// The offsets (t - 1) x 10 and (i - 1) x 8 stay below 32,768.
constexpr int kMaxTopics = 3277;
constexpr int kMaxLinkTargets = 4096;
// The lowest and highest key code a link's hot key may have: digits, the
// characters 58-64 and the letters A-Z; the viewer takes the same range as hot keys.
constexpr int kLowestLinkKey = 48;
constexpr int kHighestLinkKey = 90;

// A line entry: the stored length, then the flag that is 1 for a compressed line.
constexpr std::size_t kLineEntrySize = 2;
constexpr std::uint8_t kCompressedLine = 1;

// Codes of a compressed line; bytes below kFirstSpacePair stand for themselves.
namespace line_code {
constexpr std::uint8_t kFirstSpacePair = 0x80;  // 0x80-0xFB: a space, then the byte - 0x80
constexpr std::uint8_t kLiteral = 0xFC;         // the next byte as it is
constexpr std::uint8_t kRun = 0xFD;             // 0xFD or 0xFE, count, byte: count copies
constexpr std::uint8_t kSpaceRun = 0xFF;        // count spaces
}  // namespace line_code

// Decodes one compressed line. On input that no valid file holds, a run count
// of 0 adds nothing and a code whose operands are missing ends the output; the
// result never exceeds kMaxStringLength bytes.
std::string ExpandLine(std::string_view stored);
// Shown bytes in their compressed form, the shortest code for each stretch;
// ExpandLine gives them back.
std::string CompressLine(const std::string& shown);

// In shown text this byte and the attribute byte after it are a colour code,
// which takes no column.
constexpr char kColourCode = '\0';

// Link targets other than a topic number; kNoTarget is what a link whose
// target cannot be read leads to: nothing.
constexpr std::int16_t kTargetNextTopic = -1;
constexpr std::int16_t kTargetBack = -2;
constexpr std::int16_t kNoTarget = 0;

template <std::size_t N>
using RecordBytes = std::array<std::uint8_t, N>;

std::uint16_t LoadUint16(std::span<const std::uint8_t> bytes, std::size_t offset);
std::int16_t LoadInt16(std::span<const std::uint8_t> bytes, std::size_t offset);
std::int32_t LoadInt32(std::span<const std::uint8_t> bytes, std::size_t offset);
void StoreUint16(std::span<std::uint8_t> bytes, std::size_t offset, std::uint16_t value);
void StoreInt16(std::span<std::uint8_t> bytes, std::size_t offset, std::int16_t value);
void StoreInt32(std::span<std::uint8_t> bytes, std::size_t offset, std::int32_t value);

// base + offset in the file's 32-bit position arithmetic, wrapping as it does.
std::int32_t OffsetPosition(std::int32_t base, std::int64_t offset);
// Position of entry index (from 1) of a table of entrySize-byte entries.
std::int32_t EntryPosition(std::int32_t tablePosition, int index, int entrySize);

struct HelpHeader {
    static constexpr std::size_t kSize = 68;
    std::array<std::uint8_t, 44> HeaderPrefix{};
    std::int32_t FormatVersion = 0;
    std::uint16_t Signature = 0;
    std::int16_t TopicCount = 0;
    std::array<std::uint8_t, 6> HeaderSpare1{};
    std::int32_t TopicTablePos = 0;
    std::int32_t LinkTargetTablePos = 0;
    std::array<std::uint8_t, 2> HeaderSpare2{};

    RecordBytes<kSize> Encode() const;
    static HelpHeader Decode(const RecordBytes<kSize>& bytes);
    bool operator==(const HelpHeader&) const = default;
};

// Indexes of the packed TopicSettings bytes.
namespace setting {
enum : std::size_t {
    kFrameColor,
    kTextColor,
    kLinkColor,
    kFocusColor,
    kLineCount,
    kLinkCount,
    kInitialLink,
    kOverlay,
    kContinuesToNext,
    kHistoryMode,
};
}  // namespace setting

struct TopicHeader {
    static constexpr std::size_t kSize = 18;
    std::int16_t WindowOrigin = 0;  // high byte top row, low byte left column
    std::int16_t WindowSize = 0;    // high byte text rows, low byte text columns
    std::int16_t FrameStyle = 0;    // |value| the frame style; negative: with shadow
    std::array<std::uint8_t, 10> TopicSettings{};
    std::array<std::uint8_t, 2> TopicSpare{};

    RecordBytes<kSize> Encode() const;
    static TopicHeader Decode(const RecordBytes<kSize>& bytes);
    bool operator==(const TopicHeader&) const = default;
};

struct LinkEntry {
    static constexpr std::size_t kSize = 8;
    std::int16_t LinkLine = 0;    // topic line, from 1
    std::int16_t LinkColumn = 0;  // the link starts on text column LinkColumn + 1
    std::int16_t LinkTarget = 0;  // entry of the link target table, from 1
    std::uint8_t LinkLength = 0;
    std::uint8_t LinkKey = 0;

    RecordBytes<kSize> Encode() const;
    static LinkEntry Decode(const RecordBytes<kSize>& bytes);
    bool operator==(const LinkEntry&) const = default;
};

// Only the fields the reader and viewer use; the rest of each entry is not interpreted.
struct TopicTableEntry {
    static constexpr std::size_t kSize = 10;
    std::int32_t BlockPos = 0;

    RecordBytes<kSize> Encode() const;
    static TopicTableEntry Decode(const RecordBytes<kSize>& bytes);
};

struct LinkTargetEntry {
    static constexpr std::size_t kSize = 8;
    std::int16_t TargetTopic = 0;

    RecordBytes<kSize> Encode() const;
    static LinkTargetEntry Decode(const RecordBytes<kSize>& bytes);
};

struct Trailer {
    static constexpr std::size_t kSize = kTrailerSize;
    std::int32_t HeaderPos = 0;

    RecordBytes<kSize> Encode() const;
};

// The target of entry `index` (from 1) of the link target table at the file
// position; kNoTarget when the entry cannot be positioned or read whole.
std::int16_t ReadLinkTarget(Handle handle, std::int32_t tablePosition, std::int16_t index);

// A topic window: the frame's top-left corner and the text rows and columns
// inside it. The frame takes a row or column more on each side, a shadow one
// more row below it and two more columns to its right.
struct WindowBounds {
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
    bool shadow = false;

    int BottomRow() const { return top + height + 1; }
    int RightColumn() const { return left + width + 1; }
    // The last row and column that the frame and its shadow take.
    int LowestRow() const { return BottomRow() + (shadow ? 1 : 0); }
    int RightmostColumn() const { return RightColumn() + (shadow ? 2 : 0); }
};

// The window has text rows and columns, and the frame and its shadow lie on the screen.
bool FitsScreen(const WindowBounds& window);
// The window moved up and left as far as its frame and shadow need to end on
// the screen.
WindowBounds PulledOntoScreen(WindowBounds window);

// Whether the bytes read at L - 188 start with the trailer signature, and the
// help header position they then hold. Both need at least 6 bytes.
bool HasTrailerSignature(std::span<const std::uint8_t> trailerStart);
std::int32_t TrailerHeaderPosition(std::span<const std::uint8_t> trailerStart);

}  // namespace quol
